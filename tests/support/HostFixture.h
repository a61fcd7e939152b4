// HostFixture.h: a fresh sandbox host per test, the balance checks every
// piece of work on frames must pass, and short ways to build, read and trace
// a layout.
//
// SetUp resets the host and registers the add-on into AddOnID. TearDown checks
// that the host is left balanced: no open lock, drawing resumed, busy indicator
// off, no host string outstanding, every lightweight walk ended, no audit
// error, and the module's busy depth back at 0. Tests check the active frame
// themselves, since what it should be differs by operation.
#pragma once

#include <gtest/gtest.h>
#include <qvx_control.h>

#include <charconv>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AddOnID.h"
#include "BusyScope.h"
#include "HostGuards.h"
#include "support/HostAudit.h"

// A frame no frame of any layout has: its identifier is below the host's first.
inline constexpr QvxUniqueID kUnknownFrame = 0x7777777777ull;

// A fresh host with the add-on registered.
inline void ResetTestHost() {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
}

class HostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTestHost();
    ASSERT_NE(AddOnID, nullptr);
  }

  void TearDown() override {
    qvx::ClearFaults();
    ExpectBalanced();
  }

  static void ExpectBalanced() {
    ExpectHostAuditClean();
    EXPECT_EQ(BusyScope::Depth(), 0);
    EXPECT_FALSE(qvx::DrawingSuspended());
    EXPECT_FALSE(qvx::BusyShown());
  }

  // A frame in front of the others, made active, with its items.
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

  // The frame's rectangle as "x y width height", in the shortest exact form.
  static std::string RectOf(QvxUniqueID id) {
    const qvx::Frame frame = Get(id);
    return Text(frame.x) + " " + Text(frame.y) + " " + Text(frame.width) + " " +
           Text(frame.height);
  }

  // Calls of op since the last ClearTrace.
  static int Calls(const std::string& op) { return qvx::TraceCount(op); }

  // The writes since the last ClearTrace, in order, each as
  //   "rect X Y W H"        a frame's rectangle (FrameSetPosAndSize)
  //   "ITEM=TEXT"           an auxiliary item of the frame written
  //   "OP ARGS"             any other write, as the trace gives it.
  static std::vector<std::string> Writes();

  // Whether a line of the host's log holds the text.
  static bool Logged(const std::string& text) {
    for (const std::string& line : qvx::LogLines()) {
      if (line.find(text) != std::string::npos) return true;
    }
    return false;
  }

  static std::string Text(double value);
};

inline std::string HostFixture::Text(double value) {
  // The trace's form of a double: the shortest text that reads back the same.
  char text[64];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

inline std::vector<std::string> HostFixture::Writes() {
  std::set<std::string> writes;
  for (const qvx::CallCount& count : qvx::CallCounts()) {
    if (count.kind == qvx::CallKind::Write) writes.insert(count.op);
  }
  // The texts of an argument list "A, "B", "C", D": what stands between the
  // first quotes, then between the next.
  const auto quoted = [](const std::string& args, size_t& at) {
    const size_t open = args.find('"', at);
    const size_t close = open == std::string::npos ? open : args.find('"', open + 1);
    if (close == std::string::npos) return std::string("?");
    at = close + 1;
    return args.substr(open + 1, close - open - 1);
  };
  std::vector<std::string> lines;
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (!writes.contains(entry.op)) continue;
    if (entry.op == "FrameSetPosAndSize") {
      std::string args = entry.args;
      for (size_t comma; (comma = args.find(", ")) != std::string::npos;) {
        args.replace(comma, 2, " ");
      }
      lines.push_back("rect " + args);
    } else if (entry.op == "AuxDataSetStrItem") {
      size_t at = 0;
      const std::string name = quoted(entry.args, at);
      lines.push_back(name + "=" + quoted(entry.args, at));
    } else {
      lines.push_back(entry.op + (entry.args.empty() ? "" : " " + entry.args));
    }
  }
  return lines;
}
