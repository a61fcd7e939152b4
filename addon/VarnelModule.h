// VarnelModule.h: the module-wide objects of varnel.dll and the callbacks the
// host calls.
//
// Every callback runs on the host's user-interface thread and enters through
// AtHostEntry (HostEntry.h): the module's state is current, and no exception
// gets out: a failure is reported through QvxUtilLogError, and the scoped
// guards on the way out leave the host's locks and drawing balanced.
#pragma once

#include <qvx.h>

#include "HostEntry.h"

class CVarnelAddOnApp;

// The application object, made when the module loads (VarnelAddOnApp.h). It
// owns the dialog and the state the callbacks below share.
extern CVarnelAddOnApp theApp;

// Refresh scheduling (RefreshSchedule.cpp, over theApp's RefreshSchedule).
// Changes heard while the pre-draw upkeep works are the upkeep's own and
// dropped.
void StateChangeCallback(int code);
void IdleRefreshCallback(QvxArbParam clientData);
bool PreDrawCallback(QvxArbParam clientData);

// A release the host refused twice is owed (ReleaseNoThrow.h): the add-on's
// next lock makes it again. The recovery makes sure one comes at once and then
// every second until nothing is owed, rebuilds the tree while the host keeps
// what it was given back (the state changes a lock left open holds back do
// not arrive), and tells the user once.
void OnReleaseOwed() noexcept;

void ShowDialogCallback(QvxArbParam clientData);
bool MacroCommandCallback(const char* command, char** errorMessage);

extern "C" __declspec(dllexport) void InitQvxAddOn113();
