// Linked into every executable of the win64 build. An unhandled exception prints
// its code and ends the process with that code: Wine's default crash path can end
// a crashed process with exit code 0, which would let a crashing test pass.
#include <windows.h>

#include <cstdio>

namespace {

LONG WINAPI ReportAndExit(EXCEPTION_POINTERS* info) noexcept {
  const DWORD code = info && info->ExceptionRecord ? info->ExceptionRecord->ExceptionCode : 1;
  std::fprintf(stderr, "Unhandled exception 0x%08lX, process ended\n", static_cast<unsigned long>(code));
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), code ? code : 1);
  return EXCEPTION_EXECUTE_HANDLER;
}

const bool installed = [] {
  SetUnhandledExceptionFilter(ReportAndExit);
  SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
  return true;
}();

}  // namespace
