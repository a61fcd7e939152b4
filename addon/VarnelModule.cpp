// VarnelModule.cpp: the one application object of varnel.dll.
#include "VarnelModule.h"

#include "VarnelAddOnApp.h"

CVarnelAddOnApp theApp;
