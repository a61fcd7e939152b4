// modulestate.h: one state per module (EXE or DLL) and the switch between them.
//
// A module state names the module whose resources (dialog templates, menus,
// bitmaps) classlib loads from, and the module's application object. Each
// module has its own, made by the inline AfxGetStaticModuleState(): its
// function-local static is compiled into every module that calls it and
// records that module's own HINSTANCE through the linker's __ImageBase.
//
// Code called from outside (the host's callbacks into an add-on) switches to
// its module's state for the scope of the call:
//
//     void CALLBACK ShowDialogCallback() {
//       AFX_MANAGE_STATE(AfxGetStaticModuleState());
//       ...   // AfxGetApp(), CMenu::LoadMenu, CDialog::Create see this module
//     }
//
// Windows created or subclassed by classlib remember the state that was
// current then, and their messages are handled with that state current.
// Without any switch the current state is the EXE's.
#pragma once

#include "classlib_api.h"

#include <windows.h>

class CWinApp;

// Receives a failure classlib caught on its own (an exception that a window's
// handler let out, "window procedure", with its text).
using AFX_REPORT_HOOK = void (*)(const char* where, const char* what) noexcept;

class CLASSLIB_API AFX_MODULE_STATE {
 public:
  explicit AFX_MODULE_STATE(HINSTANCE module) noexcept;
  ~AFX_MODULE_STATE();
  AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
  AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

  HINSTANCE m_hCurrentInstanceHandle;  // the module itself
  HINSTANCE m_hCurrentResourceHandle;  // where its resources are looked up
  CWinApp* m_pCurrentWinApp = nullptr; // set by the module's CWinApp
  // Where a failure caught while this state is current is reported; null:
  // to OutputDebugString and standard error. A window's messages run with
  // the state of the module that made the window, so a module that sets it
  // hears of every failure in its own windows' handlers.
  AFX_REPORT_HOOK m_pfnReportFailure = nullptr;
};

// Inline on purpose: each module gets its own copy and so its own state.
extern "C" IMAGE_DOS_HEADER __ImageBase;
inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
  static AFX_MODULE_STATE state(reinterpret_cast<HINSTANCE>(&__ImageBase));
  return &state;
}

// The current state (never null).
CLASSLIB_API AFX_MODULE_STATE* AfxGetModuleState() noexcept;
// Makes state current (null: back to the EXE's); returns the previous one.
// Prefer the scoped AFX_MANAGE_STATE.
CLASSLIB_API AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) noexcept;

// Of the current state.
CLASSLIB_API HINSTANCE AfxGetResourceHandle() noexcept;
CLASSLIB_API HINSTANCE AfxGetInstanceHandle() noexcept;
CLASSLIB_API CWinApp* AfxGetApp() noexcept;

// Makes a state current for a scope and restores the previous one on every
// way out.
class AFX_MAINTAIN_STATE {
 public:
  explicit AFX_MAINTAIN_STATE(AFX_MODULE_STATE* state) noexcept
      : previous_(AfxSetModuleState(state)) {}
  ~AFX_MAINTAIN_STATE() { AfxSetModuleState(previous_); }
  AFX_MAINTAIN_STATE(const AFX_MAINTAIN_STATE&) = delete;
  AFX_MAINTAIN_STATE& operator=(const AFX_MAINTAIN_STATE&) = delete;

 private:
  AFX_MODULE_STATE* previous_;
};

#define AFX_MANAGE_STATE(p) AFX_MAINTAIN_STATE afxManageStateGuard_(p)
