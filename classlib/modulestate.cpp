// modulestate.cpp: the current module state of each thread, and the EXE's.
#include "modulestate.h"

#include "winapp.h"

namespace {

thread_local AFX_MODULE_STATE* t_current = nullptr;
AFX_MODULE_STATE* g_exeState = nullptr;  // the EXE's own, once it made one

// Used while the EXE has made no state of its own (it has no CWinApp).
// Never destroyed: windows may ask for it while modules unload.
AFX_MODULE_STATE* Fallback() {
  static AFX_MODULE_STATE* state = new AFX_MODULE_STATE(::GetModuleHandleW(nullptr));
  return state;
}

}  // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE module) noexcept
    : m_hCurrentInstanceHandle(module), m_hCurrentResourceHandle(module) {
  if (module == ::GetModuleHandleW(nullptr)) g_exeState = this;
}

AFX_MODULE_STATE::~AFX_MODULE_STATE() {
  if (g_exeState == this) g_exeState = nullptr;
  if (t_current == this) t_current = nullptr;
}

AFX_MODULE_STATE* AfxGetModuleState() noexcept {
  if (t_current) return t_current;
  if (g_exeState) return g_exeState;
  return Fallback();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) noexcept {
  AFX_MODULE_STATE* previous = t_current;
  t_current = state;
  return previous;
}

HINSTANCE AfxGetResourceHandle() noexcept { return AfxGetModuleState()->m_hCurrentResourceHandle; }
HINSTANCE AfxGetInstanceHandle() noexcept { return AfxGetModuleState()->m_hCurrentInstanceHandle; }
CWinApp* AfxGetApp() noexcept { return AfxGetModuleState()->m_pCurrentWinApp; }
