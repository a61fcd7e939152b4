// Writing a geometry edit to its frame: the writes in their order, nothing
// for nothing to write, and what a refusal puts back, with the host refusing
// writes on purpose.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <optional>
#include <string>
#include <vector>

#include "QXFrameMgmt.h"
#include "support/HostFixture.h"
#include "support/RectPrinting.h"

namespace {

using Lines = std::vector<std::string>;

class ApplyEditTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A", 6, 5, 3, 2);
    b = Add("B", 2, 2, 2, 2);
    ASSERT_TRUE(qvx::ActivateFrame(b));
  }

  static FrameState Read(QvxUniqueID id) {
    FrameScope scope;
    const std::vector<FrameState> states = CQXFrameMgmt::ReadFrames(scope.Lock(), {&id, 1});
    EXPECT_EQ(states.size(), 1u);
    return states.empty() ? FrameState{} : states.front();
  }

  static Rect Maximized() {
    HostLock lock;
    return CQXFrameMgmt::GetMaximizedRect(lock).value();
  }

  // Applies the edit under a FrameScope, as the commands do, with the trace
  // cleared first.
  static Outcome Apply(const GeometryEdit& edit) {
    FrameScope scope;
    qvx::ClearTrace();
    return CQXFrameMgmt::ApplyEdit(scope.Lock(), edit);
  }

  // Everything the add-on keeps of a frame, and where it stands.
  static std::string Kept(QvxUniqueID id) {
    std::string text = RectOf(id);
    for (const char* item : {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height",
                             "FramePos.IsMaximized"}) {
      text += std::string(" ") + item + "=" + Aux(id, item).value_or("-");
    }
    return text;
  }

  // A saved rectangle of 1.5, 1.25, 2, 2 in the form the add-on writes.
  static void SetSavedItems(QvxUniqueID id) {
    SetAux(id, "FramePos.X", "1.500000");
    SetAux(id, "FramePos.Y", "1.250000");
    SetAux(id, "FramePos.Width", "2.000000");
    SetAux(id, "FramePos.Height", "2.000000");
  }

  QvxUniqueID a = 0, b = 0;
};

TEST_F(ApplyEditTest, NothingToWriteCallsTheHostForNothing) {
  const GeometryEdit edit = CQXFrameMgmt::ShowEdit(Read(a));  // shown already
  ASSERT_TRUE(edit.Empty());
  HostLock lock;
  qvx::ClearTrace();
  EXPECT_EQ(CQXFrameMgmt::ApplyEdit(lock, edit), Outcome::Done);
  EXPECT_EQ(qvx::TotalCalls(), 0);
}

// The saved rectangle, the rectangle, then the flag.
TEST_F(ApplyEditTest, TheWritesComeSavedRectangleRectangleFlag) {
  const Rect m = Maximized();
  EXPECT_EQ(Apply(CQXFrameMgmt::MaximizeEdit(Read(a), m)), Outcome::Done);
  EXPECT_EQ(Writes(), (Lines{"FramePos.X=6.000000", "FramePos.Y=5.000000",
                             "FramePos.Width=3.000000", "FramePos.Height=2.000000",
                             "rect " + Text(m.x) + " " + Text(m.y) + " " + Text(m.width) + " " +
                                 Text(m.height),
                             "FramePos.IsMaximized=TRUE"}));
  EXPECT_EQ(Get(a).x, m.x);
  EXPECT_EQ(qvx::ActiveFrame(), b) << "the scope gives the user's frame back";
}

TEST_F(ApplyEditTest, AFrameThatIsGoneIsNotWritten) {
  const GeometryEdit edit = CQXFrameMgmt::HideEdit(Read(a), {11, 8.5});
  ASSERT_TRUE(qvx::DeleteFrame(a));
  EXPECT_EQ(Apply(edit), Outcome::NoSuchFrame);
  EXPECT_EQ(Writes(), Lines{});
}

// ---- Refusals ------------------------------------------------------------------

struct RefusalCase {
  const char* name;
  bool hadSavedRect;
  int after;  // auxiliary writes that pass: 0 to 3 the saved items, 4 the flag
  int times;  // then refused (-1: all that follow)
  Outcome outcome;
};

class RefusedEditTest : public ApplyEditTest, public ::testing::WithParamInterface<RefusalCase> {};

// Maximizing A: its way back is saved, it moves, it is flagged. Any refused
// write leaves it as it was: what the edit wrote before it is put back. Only
// when putting back is refused too does something stay changed.
TEST_P(RefusedEditTest, TheFrameStaysAsItWas) {
  const RefusalCase& c = GetParam();
  if (c.hadSavedRect) {
    SetSavedItems(a);
  }
  const std::string before = Kept(a);
  const GeometryEdit edit = CQXFrameMgmt::MaximizeEdit(Read(a), Maximized());
  ASSERT_TRUE(edit.saved && edit.rect && edit.maximized);
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, c.times, {}, c.after);
  EXPECT_EQ(Apply(edit), c.outcome);
  qvx::ClearFaults();
  if (c.outcome == Outcome::Refused && c.hadSavedRect) {
    EXPECT_EQ(Kept(a), before);
  } else if (c.outcome == Outcome::Refused) {
    // A saved rectangle that was absent cannot be removed again: it holds
    // the rectangle the frame still has.
    EXPECT_EQ(RectOf(a), "6 5 3 2");
    EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
    if (c.after == 4) {
      EXPECT_EQ(Kept(a), "6 5 3 2 FramePos.X=6.000000 FramePos.Y=5.000000 "
                         "FramePos.Width=3.000000 FramePos.Height=2.000000 FramePos.IsMaximized=-");
    }
  } else {
    // The flag refused and the old saved rectangle refused too: the frame
    // is back where it stood, unflagged, with the new way back.
    EXPECT_EQ(RectOf(a), "6 5 3 2");
    EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), std::nullopt);
    EXPECT_EQ(Aux(a, "FramePos.X"), "6.000000");
  }
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

INSTANTIATE_TEST_SUITE_P(
    Writes, RefusedEditTest,
    ::testing::Values(RefusalCase{"savedXOld", true, 0, 1, Outcome::Refused},
                      RefusalCase{"savedHeightOld", true, 3, 1, Outcome::Refused},
                      RefusalCase{"savedWidthNone", false, 2, 1, Outcome::Refused},
                      RefusalCase{"everySavedItemNone", false, 0, -1, Outcome::Refused},
                      RefusalCase{"flagOld", true, 4, 1, Outcome::Refused},
                      RefusalCase{"flagNone", false, 4, 1, Outcome::Refused},
                      RefusalCase{"flagAndPuttingBackOld", true, 4, -1, Outcome::PartlyChanged}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

// The host refuses a rectangle it cannot give a frame (here a saved one of no
// width): the saved rectangle written before it is put back.
TEST_F(ApplyEditTest, ARefusedRectanglePutsBackTheSavedRectangle) {
  SetSavedItems(a);
  const std::string before = Kept(a);
  GeometryEdit edit;
  edit.before = Read(a);
  edit.saved = Rect{6, 5, 3, 2};
  edit.rect = Rect{1, 1, 0, 2};
  edit.maximized = true;
  EXPECT_EQ(Apply(edit), Outcome::Refused);
  EXPECT_EQ(Kept(a), before);
  EXPECT_EQ(Writes(), (Lines{"FramePos.X=6.000000", "FramePos.Y=5.000000", "FramePos.Width=3.000000",
                             "FramePos.Height=2.000000", "rect 1 1 0 2", "FramePos.X=1.500000",
                             "FramePos.Y=1.250000", "FramePos.Width=2.000000",
                             "FramePos.Height=2.000000"}));
}

// Hiding a maximized frame writes its flag off and its hidden rectangle only;
// the flag refused, the frame stays maximized where it is.
TEST_F(ApplyEditTest, AHideWhoseFlagIsRefusedLeavesTheFrameMaximized) {
  const Rect m = Maximized();
  ASSERT_EQ(Apply(CQXFrameMgmt::MaximizeEdit(Read(a), m)), Outcome::Done);
  const std::string before = Kept(a);
  const GeometryEdit hide = CQXFrameMgmt::HideEdit(Read(a), {11, 8.5});
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1);
  EXPECT_EQ(Apply(hide), Outcome::Refused);
  EXPECT_EQ(Kept(a), before);
  EXPECT_EQ(Writes(), (Lines{"rect -100 -100 3 2", "FramePos.IsMaximized=FALSE",
                             "rect " + Text(m.x) + " " + Text(m.y) + " " + Text(m.width) + " " +
                                 Text(m.height)}));
  EXPECT_TRUE(Logged("Varnel: saving the maximized state of frame \"A\" failed"));
}

}  // namespace
