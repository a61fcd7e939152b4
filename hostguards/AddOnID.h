// AddOnID.h: the add-on's registration handle, shared by the whole module.
//
// The entry stores what QvxUtilAddOnRegister returned; every lock start and
// finish of the add-on passes it. It stays null until the entry has run, and
// tests set it from their own registration.
#pragma once

#include <qvx.h>

extern QvxAddOnID AddOnID;
