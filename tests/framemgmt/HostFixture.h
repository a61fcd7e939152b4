// HostFixture.h: a fresh sandbox host per test, and the balance checks every
// frame operation must pass.
//
// SetUp resets the host and registers the add-on into AddOnID. TearDown checks
// that the host is left balanced: no open lock, drawing resumed, busy indicator
// off, no host string outstanding, every lightweight walk ended, no audit
// error, and the module's busy depth back at 0. Tests check the active frame themselves, since what it should be
// differs by operation.
#pragma once

#include <gtest/gtest.h>
#include <qvx_control.h>

#include <optional>
#include <string>
#include <vector>

#include "AddOnID.h"
#include "BusyScope.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "support/HostAudit.h"

// The pre-draw upkeep's work, as at the next redraw: a walk that fits every
// frame flagged maximized to the work area again.
inline void PreDrawUpkeep() {
  CQXFrameMgmt frames;
  GuardedWalk([&frames] {
    CountedWalk([&frames](QvxUniqueID id, int) {
      if (frames.IsFrameMaximized(id)) frames.MaximizeFrame(id);
    });
  });
}

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
    ASSERT_NE(AddOnID, nullptr);
  }

  void TearDown() override { ExpectBalanced(); }

  static void ExpectBalanced() {
    ExpectHostAuditClean();
    EXPECT_EQ(BusyScope::Depth(), 0);
    EXPECT_FALSE(qvx::DrawingSuspended());
    EXPECT_FALSE(qvx::BusyShown());
  }

  static QvxUniqueID Add(const std::string& name, double x = 1, double y = 1, double width = 2,
                         double height = 2, std::vector<qvx::AuxItem> aux = {}) {
    qvx::Frame frame;
    frame.name = name;
    frame.x = x;
    frame.y = y;
    frame.width = width;
    frame.height = height;
    frame.aux = std::move(aux);
    const QvxUniqueID id = qvx::AddFrame(frame);
    EXPECT_NE(id, 0u) << "could not add frame " << name;
    return id;
  }

  static qvx::Frame Get(QvxUniqueID id) {
    const std::optional<qvx::Frame> frame = qvx::FindFrame(id);
    EXPECT_TRUE(frame.has_value()) << "no frame " << id;
    return frame.value_or(qvx::Frame{});
  }

  static std::optional<std::string> Aux(QvxUniqueID id, const std::string& name) {
    for (const qvx::AuxItem& item : Get(id).aux) {
      if (item.name == name) return item.value;
    }
    return std::nullopt;
  }

  static void SetAux(QvxUniqueID id, const std::string& name, const std::string& value) {
    qvx::AuxItem item;
    item.name = name;
    item.value = value;
    ASSERT_TRUE(qvx::SetFrameAux(id, item));
  }

  // Calls of op since the last ClearTrace.
  static int Calls(const std::string& op) { return qvx::TraceCount(op); }
};
