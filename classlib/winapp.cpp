// winapp.cpp: the application object registers itself with its module state.
#include "winapp.h"

#include "cstring.h"
#include "internal.h"

namespace {

// "C:\\x\\varnel.dll" -> "varnel".
std::string ModuleBaseName(HINSTANCE module) {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return std::string();
    if (n < path.size()) { path.resize(n); break; }
    path.resize(path.size() * 2);  // truncated: try a larger buffer
  }
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) name.resize(dot);
  return WideToUtf8(name);
}

}  // namespace

CWinApp::CWinApp(const char* appName, AFX_MODULE_STATE* moduleState)
    : moduleState_(moduleState ? moduleState : AfxGetModuleState()) {
  m_hInstance = moduleState_->m_hCurrentInstanceHandle;
  appName_ = appName ? appName : ModuleBaseName(m_hInstance);
  m_pszAppName = appName_.c_str();
  if (moduleState_->m_pCurrentWinApp) {
    // The first one stays the module's application; this one is a mistake.
    classlib_internal::Report("CWinApp", "a second application object in one module is ignored");
  } else {
    moduleState_->m_pCurrentWinApp = this;
  }
}

CWinApp::~CWinApp() {
  if (moduleState_->m_pCurrentWinApp == this) moduleState_->m_pCurrentWinApp = nullptr;
}

BEGIN_MESSAGE_MAP(CWinApp, CCmdTarget)
END_MESSAGE_MAP()
