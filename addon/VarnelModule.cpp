// VarnelModule.cpp: the one application object of varnel.dll.
#include "VarnelModule.h"

#include "VarnelApp.h"

CVarnelApp theApp;
