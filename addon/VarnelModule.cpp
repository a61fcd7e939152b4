// VarnelModule.cpp: the one application object of varnel.dll, and the report
// of failures caught at the host's callbacks.
#include "VarnelModule.h"

#include "VarnelApp.h"

#include <string>

CVarnelApp theApp;

void ReportCallbackFailure(const char* callback, const char* what) noexcept {
  try {
    const std::string text = std::string("Varnel: ") + callback + " failed: " + what;
    QvxUtilLogError(text.c_str());
  } catch (...) {
    // Nothing left to report with.
  }
}
