// HostAudit.h: the check every fixture makes after a test: the add-on gave the
// host back everything it took.
#pragma once

#include <qvx_control.h>

#include <gtest/gtest.h>

#include <string>

// No lock open, drawing on, the busy indicator off, no host string, argument
// list or lightweight walk left over, and no audit error.
inline void ExpectHostAuditClean() {
  const qvx::Audit audit = qvx::GetAudit();
  EXPECT_EQ(audit.locks, 0) << "a host lock was left open";
  EXPECT_EQ(audit.drawingSuspended, 0) << "drawing was left suspended";
  EXPECT_EQ(audit.busy, 0) << "the busy indicator was left on";
  EXPECT_EQ(audit.strings, 0) << "a host string was not released";
  EXPECT_EQ(audit.argLists, 0) << "an argument list was not released";
  EXPECT_EQ(audit.walks, 0) << "a lightweight walk was not ended";
  for (const std::string& error : audit.errors) ADD_FAILURE() << "host audit: " << error;
}
