/*
 * A test body that writes through a volatile null pointer.
 */
#include <gtest/gtest.h>

TEST(Launcher, CrashesMidRun) {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
}
