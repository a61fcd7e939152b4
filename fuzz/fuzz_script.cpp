// libFuzzer target: the bytes as script lines for the lexer (see properties.h).
#include "properties.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto failure = varnel::fuzz::CheckScriptLines(std::string(reinterpret_cast<const char*>(data), size))) {
    std::fprintf(stderr, "script property failed: %s\n", failure->c_str());
    std::abort();
  }
  return 0;
}
