// log_caught.h: what the host application's window procedures do with an
// exception they catch.
#pragma once

// Writes "qvxhost: WHERE: REASON" for the exception being handled to the
// host's log (QvxUtilLogError, read back by LogLines) and to standard error.
// Call it only inside a catch block.
void LogCaught(const char* where) noexcept;
