// classlib.h: everything the class library offers, in one include.
#pragma once

#include "classlib_api.h"
#include "geometry.h"
#include "cstring.h"
#include "ptrarray.h"
#include "modulestate.h"
#include "msgmap.h"
#include "winapp.h"
#include "wnd.h"
#include "dialog.h"
#include "button.h"
#include "treectrl.h"
#include "imagelist.h"
#include "menu.h"
#include "dc.h"
#include "modal.h"
