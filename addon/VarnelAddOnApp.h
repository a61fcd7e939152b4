// VarnelAddOnApp.h: the module's application object, theApp
// (VarnelModule.cpp): the dialog's application (CVarnelApp, which owns the one
// dialog) with the state the host callbacks share.
//
// The callbacks reach that state through theApp alone; it is made when
// varnel.dll loads and destroyed when it unloads, with the application.
#pragma once

#include "RefreshSchedule.h"
#include "VarnelApp.h"

// The callbacks' state, as a base of its own so that it is made before the
// application's dialog and destroyed after it: the dialog's last messages at
// unload, and the guards they end, may still reach it.
struct AddOnCallbackState {
  RefreshSchedule refresh;
  ReleaseRecovery recovery;
};

class CVarnelAddOnApp final : private AddOnCallbackState, public CVarnelApp {
 public:
  RefreshSchedule& Refresh() { return refresh; }
  ReleaseRecovery& Recovery() { return recovery; }
};
