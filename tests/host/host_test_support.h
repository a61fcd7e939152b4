// host_test_support.h: a fresh host per test, frames made by name, and a
// recorder of the state changes the host delivers to an add-on callback.
#pragma once

#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

namespace host_test {

// Codes delivered to the registered mode-2 callback, in delivery order.
inline std::vector<int>& Delivered() {
  static std::vector<int> codes;
  return codes;
}
inline void RecordCode(int code) { Delivered().push_back(code); }

// An add-on id for the locks, registered the way an add-on would.
inline QvxAddOnID TestAddOn() {
  return QvxUtilAddOnRegister(100, "HostTest", "1.0", "Tests");
}

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qvx::ResetHost();
    Delivered().clear();
    addOn_ = TestAddOn();
  }
  void TearDown() override { qvx::ResetHost(); }

  // Registers RecordCode as a state-change callback (mode 2) and clears it.
  void RecordStateChanges() {
    QvxArgList list = QvxUtilArgListAlloc();
    QvxUtilArgListAppendFunction(list, QVX_KEY_CALLBACKFUNCTION,
                                 reinterpret_cast<QvxFunction>(&RecordCode));
    QvxUtilArgListAppendInt(list, QVX_KEY_STATECHANGEMODE, 2);
    ASSERT_TRUE(QvxUtilStateChangeAddCallbackX(list));
    QvxUtilArgListDealloc(&list);
    Delivered().clear();
  }

  // Frames made back to front: the last name is the front frame (and active).
  std::vector<QvxUniqueID> MakeFrames(const std::vector<std::string>& names) {
    std::vector<QvxUniqueID> ids;
    double x = 0.5;
    for (const std::string& name : names) {
      qvx::Frame frame;
      frame.name = name;
      frame.x = x;
      frame.y = x;
      frame.width = 2;
      frame.height = 1.5;
      x += 0.25;
      ids.push_back(qvx::AddFrame(frame));
    }
    return ids;
  }

  // Frame names in the drawing order, back to front.
  static std::vector<std::string> OrderNames() {
    std::vector<std::string> names;
    for (QvxUniqueID id : qvx::DrawingOrder()) names.push_back(qvx::FindFrame(id)->name);
    return names;
  }

  static std::string ActiveName() {
    auto frame = qvx::FindFrame(qvx::ActiveFrame());
    return frame ? frame->name : std::string("(none)");
  }

  // The active frame's name read through the C interface, as an add-on would.
  static std::string ActiveNameViaApi() {
    char* name = nullptr;
    if (!QvxUtilFrameGetName(&name)) return "(none)";
    std::string text = name;
    QvxUtilStringDealloc(&name);
    return text;
  }

  QvxAddOnID addOn_ = nullptr;
};

}  // namespace host_test
