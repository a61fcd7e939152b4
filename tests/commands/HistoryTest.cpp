// Undo and redo of every command that changes frames, on a layout with shown,
// hidden, maximized and off-paper frames: undo gives back the layout as it was
// before the command, redo the one the command left, each all or nothing when
// the host refuses or throws; and what the history forgets when the layout
// changed under it.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "History.h"
#include "Messages.h"
#include "UndoLayout.h"

namespace {

using namespace undo_layout;
using commands::History;

class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    history.Clear();
    frames = MakeLayout();
    qvx::SetResponder(&responder);
  }
  void TearDown() override {
    qvx::SetResponder(nullptr);
    qvx::ClearFaults();
    ExpectHostAuditClean();
    history.Clear();
  }

  // Runs a command as the dialog does: kept in the history under `name`.
  std::string Do(const CommandCase& command, const char* name = "Command") {
    if (command.answer) responder.AnswerText(command.answer);
    const Ran ran = command.run(frames);
    history.Add(name, ran.before);
    return ran.message;
  }
  std::string Do(const char* which) {
    for (const CommandCase& c : kCommands) {
      if (std::string(c.name) == which) return Do(c, which);
    }
    ADD_FAILURE() << "no command " << which;
    return {};
  }

  History& history = History::Instance();
  qvx::ScriptedResponder responder;
  Frames frames;
};

class EveryCommandTest : public HistoryTest, public ::testing::WithParamInterface<CommandCase> {};

// Undo, redo and undo again, each through the host as the commands write.
TEST_P(EveryCommandTest, UndoGivesBackTheLayoutAndRedoTheCommandsResult) {
  const Layout before = Layout::Now();
  ASSERT_EQ(Do(GetParam(), "It"), "");
  const Layout done = Layout::Now();
  if (done.IsAsItWas(before)) {
    // Fit only changes the view: nothing to undo.
    EXPECT_EQ(history.UndoName(), std::nullopt);
    return;
  }
  ASSERT_EQ(history.UndoName(), "It");
  EXPECT_EQ(history.RedoName(), std::nullopt);
  const QvxUniqueID active = qvx::ActiveFrame();
  EXPECT_EQ(history.Undo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(before)) << Layout::Now().Text() << "\nwas " << before.Text();
  EXPECT_EQ(qvx::ActiveFrame(), active) << "the user's frame stays active";
  EXPECT_EQ(history.UndoName(), std::nullopt);
  ASSERT_EQ(history.RedoName(), "It");
  EXPECT_EQ(history.Redo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(done)) << Layout::Now().Text() << "\ndone " << done.Text();
  EXPECT_EQ(history.Undo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(before));
}

// Keeping a command reads back only what the command cannot tell from its
// writes: a command that moved frames in the drawing order tells the order it
// left, and one that wrote a frame's geometry that geometry, so no walk of the
// layout and no frame's rectangle is read again; the entry is still offered,
// what the command told being what the host has.
TEST_P(EveryCommandTest, KeepingTheCommandReadsBackOnlyWhatItCannotTell) {
  if (GetParam().answer) responder.AnswerText(GetParam().answer);
  const Ran ran = GetParam().run(frames);
  ASSERT_EQ(ran.message, "");
  qvx::ClearTrace();
  history.Add("It", ran.before);
  EXPECT_EQ(qvx::TraceCount("FrameLightweightPopStart"), 0);
  EXPECT_EQ(qvx::TraceCount("FrameGetPosAndSize"), 0);
  if (!ran.before.Empty()) {
    EXPECT_EQ(history.UndoName(), "It");
  }
}

// The geometry a command left is worked out from what it wrote, as the host
// gives it back: a frame hidden from a place with more than six decimals
// keeps its saved rectangle to six, and the entry is still offered, then
// undone and redone exactly.
TEST_F(HistoryTest, ASavedRectangleIsKeptAsItsItemsRead) {
  ASSERT_TRUE(qvx::MoveFrame(frames['A'], 1.23456789, 2.0000004));
  const Layout before = Layout::Now();
  const commands::CommandResult hidden = commands::HideFrames(Ids{frames['A']}, Subject::Frame);
  ASSERT_EQ(hidden.message, "");
  const Layout done = Layout::Now();
  qvx::ClearTrace();
  history.Add("It", hidden.before);
  EXPECT_EQ(qvx::TraceCount("FrameGetPosAndSize"), 0) << "the frame is not read again";
  ASSERT_EQ(history.UndoName(), "It");
  EXPECT_EQ(history.Undo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(before)) << Layout::Now().Text() << "\nwas " << before.Text();
  ASSERT_EQ(history.RedoName(), "It");
  EXPECT_EQ(history.Redo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(done)) << Layout::Now().Text() << "\ndone " << done.Text();
}

// The host refuses, or throws from, any write of an undo or a redo, or
// throws from a read after its first write: the layout stays as it was before
// the undo or redo, the same entry is offered again, the user is told, and
// once the host takes it the undo or redo goes through. (A read made again
// after the failed one, as the active frame's at the end, lets it go through
// at once.) Struck from then on, putting back may fail too: then the user is
// told the layout may be partly changed, and the history is forgotten.
TEST_P(EveryCommandTest, AnUndoOrARedoTheHostRefusesChangesNothingAndSaysSo) {
  const Layout before = Layout::Now();
  ASSERT_EQ(Do(GetParam(), "It"), "");
  const Layout done = Layout::Now();
  if (done.IsAsItWas(before)) return;  // nothing kept
  const auto apply = [&](bool undo) { return (undo ? history.Undo() : history.Redo()).message; };
  const auto offered = [&](bool undo) { return undo ? history.UndoName() : history.RedoName(); };
  std::map<bool, std::vector<Strike>> calls;  // of the undo and of the redo
  // Each starts where the one before ended: the undo from the layout the
  // command left, the redo from the one it found.
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo" : "redo");
    const Layout& from = undo ? done : before;
    const Layout& to = undo ? before : done;
    // Which calls it makes: once without a fault, then back again.
    qvx::ClearTrace();
    ASSERT_EQ(apply(undo), "");
    calls[undo] = StrikesOf();
    ASSERT_FALSE(calls[undo].empty());
    ASSERT_EQ(apply(!undo), "");
    for (const Strike& strike : calls[undo]) {
      for (const bool refuse : {false, true}) {
        if (refuse && (strike.read || !RefusalOf(strike.op))) continue;
        SCOPED_TRACE(Text(strike) + (refuse ? " refused" : " throws"));
        Arm(strike, refuse, 1);
        const std::string message = apply(undo);
        qvx::ClearFaults();
        ExpectHostAuditClean();
        if (Layout::Now().IsAsItWas(to)) {
          // A read struck after the last write, and made again: it went through.
          EXPECT_TRUE(strike.read) << "a write refused or thrown from, and still done";
          EXPECT_EQ(message, "");
          EXPECT_EQ(offered(!undo), "It");
          ASSERT_EQ(apply(!undo), "");
          continue;
        }
        EXPECT_EQ(message, undo ? Message::NotUndone : Message::NotRedone);
        EXPECT_TRUE(Layout::Now().IsAsItWas(from)) << Layout::Now().Text() << "\nwas " << from.Text();
        EXPECT_EQ(offered(undo), "It");
      }
    }
    EXPECT_EQ(apply(undo), "") << "the host takes it now";
    EXPECT_TRUE(Layout::Now().IsAsItWas(to)) << Layout::Now().Text() << "\nto " << to.Text();
  }

  // The first write struck from then on.
  for (const bool undo : {true, false}) {
    SCOPED_TRACE(undo ? "undo struck from then on" : "redo struck from then on");
    const Layout& from = undo ? done : before;
    const auto first = std::find_if(calls[undo].begin(), calls[undo].end(),
                                    [](const Strike& strike) { return !strike.read; });
    ASSERT_NE(first, calls[undo].end());
    Arm(*first, false, -1);
    const std::string message = apply(undo);
    qvx::ClearFaults();
    ExpectHostAuditClean();
    if (message.find(Message::LayoutPartlyChanged) != std::string::npos) {
      EXPECT_TRUE(Logged("could not be put back as it was"));
      EXPECT_EQ(history.UndoName(), std::nullopt) << "a layout partly changed is not undone further";
      EXPECT_EQ(history.RedoName(), std::nullopt);
      return;
    }
    // Putting back needed no call of that operation.
    EXPECT_EQ(message, undo ? Message::NotUndone : Message::NotRedone);
    EXPECT_TRUE(Layout::Now().IsAsItWas(from)) << Layout::Now().Text() << "\nwas " << from.Text();
    EXPECT_EQ(offered(undo), "It");
    ASSERT_EQ(apply(undo), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Commands, EveryCommandTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

// Several commands undo in the reverse order, and redo forward; a new command
// forgets what could be redone.
TEST_F(HistoryTest, UndoesInReverseOrderAndANewCommandForgetsTheRedo) {
  const Layout start = Layout::Now();
  ASSERT_EQ(Do("HideGroup"), "");
  const Layout hidden = Layout::Now();
  ASSERT_EQ(Do("PopGroup"), "");
  ASSERT_EQ(Do("ShowOnly"), "");
  EXPECT_EQ(history.UndoName(), "ShowOnly");
  history.Undo();
  EXPECT_EQ(history.UndoName(), "PopGroup");
  history.Undo();
  EXPECT_TRUE(Layout::Now().IsAsItWas(hidden));
  history.Undo();
  EXPECT_TRUE(Layout::Now().IsAsItWas(start));
  EXPECT_EQ(history.RedoName(), "HideGroup");
  history.Redo();
  EXPECT_TRUE(Layout::Now().IsAsItWas(hidden));
  EXPECT_EQ(history.RedoName(), "PopGroup");
  ASSERT_EQ(Do("ShowGroup"), "");
  EXPECT_EQ(history.RedoName(), std::nullopt);
  EXPECT_EQ(history.UndoName(), "ShowGroup");
  EXPECT_EQ(history.UndoCount(), 2u);
}

// The history keeps the last fifty commands.
TEST_F(HistoryTest, KeepsTheLastFiftyCommands) {
  for (int i = 0; i < 60; ++i) {
    const Ids c{frames['C']};
    const commands::CommandResult result =
        i % 2 == 0 ? commands::HideFrames(c, Subject::Frame) : commands::ShowFrames(c);
    ASSERT_EQ(result.message, "");
    history.Add(i % 2 == 0 ? "Hide Frame" : "Show Frame", result.before);
  }
  EXPECT_EQ(history.UndoCount(), History::kCapacity);
  int undone = 0;
  while (history.UndoName()) {
    ASSERT_EQ(history.Undo().message, "");
    ++undone;
  }
  EXPECT_EQ(undone, 50);
  EXPECT_EQ(RectOf(frames['C']), "4 1 3 2") << "as the tenth command left it: shown";
}

// A frame the command changed was changed again in Quorvix: undoing would
// overwrite that, so the entry is forgotten, and every older one with it.
// Changes the entry would not overwrite keep it.
TEST_F(HistoryTest, AChangeInQuorvixForgetsWhatUndoWouldOverwrite) {
  ASSERT_EQ(Do("MaximizeShown"), "");
  ASSERT_EQ(Do("HideFrame"), "");  // C
  ASSERT_TRUE(qvx::MoveFrame(frames['A'], 2, 2));  // not C: the last entry stands
  EXPECT_EQ(history.UndoName(), "HideFrame");
  ASSERT_TRUE(qvx::MoveFrame(frames['C'], 3, 3));
  EXPECT_EQ(history.UndoName(), std::nullopt) << "C moved since it was hidden";
  EXPECT_EQ(history.UndoCount(), 0u);
  EXPECT_EQ(history.Undo().message, "");
  EXPECT_EQ(RectOf(frames['C']), "3 3 3 2") << "nothing written";
}

// The same for redo: after an undo, a change of what the redo would write
// forgets it.
TEST_F(HistoryTest, AChangeInQuorvixForgetsWhatRedoWouldOverwrite) {
  ASSERT_EQ(Do("PopFrame"), "");
  history.Undo();
  ASSERT_EQ(history.RedoName(), "PopFrame");
  ASSERT_TRUE(qvx::SetFrameLinkGroup(frames['A'], 3));  // not in the record: kept
  EXPECT_EQ(history.RedoName(), "PopFrame");
  QvxUtilLockStart(AddOnID);
  QvxUtilFramePopByUniqueID(frames['B']);
  QvxUtilLockFinish(AddOnID);
  EXPECT_EQ(history.RedoName(), std::nullopt) << "the order changed since the undo";
}

// A caller that hears every state change (the add-on) has both names of a
// menu for one check: the second reads nothing until a change is told, and
// then the change counts. Without it each name checks, and a change no one
// told is seen all the same.
TEST_F(HistoryTest, FollowingChangesBothNamesCostOneCheckUntilAChangeIsTold) {
  struct Following {
    History& history;
    ~Following() { history.FollowChanges(false); }
  } following{history};
  for (const bool follow : {true, false}) {
    SCOPED_TRACE(follow ? "following" : "not following");
    history.Clear();
    history.FollowChanges(follow);
    ASSERT_EQ(Do("HideFrame"), "");  // C
    qvx::ClearTrace();
    ASSERT_EQ(history.UndoName(), "HideFrame");
    EXPECT_GT(qvx::TotalCalls(), 0) << "the first name checks";
    qvx::ClearTrace();
    EXPECT_EQ(history.RedoName(), std::nullopt);
    EXPECT_EQ(qvx::TotalCalls() == 0, follow);
    ASSERT_TRUE(qvx::MoveFrame(frames['C'], 3, 3));
    if (follow) history.LayoutChanged();
    EXPECT_EQ(history.UndoName(), std::nullopt) << "C moved since it was hidden";
    EXPECT_EQ(history.UndoCount(), 0u);
  }
}

// Frames deleted since: the others are restored, and the user told; an entry
// whose every frame is gone is forgotten, and a new layout empties the history.
TEST_F(HistoryTest, FramesGoneAreSkippedAndANewLayoutEmptiesTheHistory) {
  ASSERT_EQ(Do("HideGroup"), "");  // A, C, D, E
  ASSERT_TRUE(qvx::DeleteFrame(frames['D']));
  EXPECT_EQ(history.UndoName(), "HideGroup");
  EXPECT_EQ(history.Undo().message, Message::SomeFramesGone);
  EXPECT_EQ(RectOf(frames['A']), "1 1 2 2");
  EXPECT_EQ(RectOf(frames['E']), "5 4 2 2");
  ASSERT_EQ(history.RedoName(), "HideGroup");

  ASSERT_EQ(Do("ShowFrame"), "");  // B
  ASSERT_EQ(Do("HideFrame"), "");  // C
  ASSERT_TRUE(qvx::DeleteFrame(frames['C']));
  EXPECT_EQ(history.UndoName(), "ShowFrame") << "the entry of C alone is forgotten";
  ASSERT_TRUE(qvx::NewLayout());
  EXPECT_EQ(history.UndoName(), std::nullopt);
  EXPECT_EQ(history.RedoName(), std::nullopt);
  EXPECT_EQ(history.UndoCount(), 0u);
}

// One fault each: a refused write, a throw from a write, a throw while the
// lock is taken.
struct OneFault {
  qvx::Fault fault;
  const char* op;
  int after;
};
constexpr OneFault kOneFaults[] = {{qvx::Fault::AuxWriteRefused, "", 1},
                                   {qvx::Fault::ThrowFromCall, "FrameSetPosAndSize", 2},
                                   {qvx::Fault::ThrowFromCall, "LockStart", 0}};

// The host refuses, or throws, during an undo: the layout stays as the
// command left it, the entry stays to be undone, and the user is told.
TEST_F(HistoryTest, AnUndoTheHostRefusesChangesNothing) {
  ASSERT_EQ(Do("HideGroup"), "");
  const Layout done = Layout::Now();
  for (const OneFault& f : kOneFaults) {
    SCOPED_TRACE(f.op);
    qvx::InjectFault(f.fault, 1, f.op, f.after);
    EXPECT_EQ(history.Undo().message, Message::NotUndone);
    qvx::ClearFaults();
    EXPECT_TRUE(Layout::Now().IsAsItWas(done)) << Layout::Now().Text();
    EXPECT_EQ(history.UndoName(), "HideGroup");
    ExpectHostAuditClean();
  }
  // Refused from then on: putting back fails too.
  qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, "FrameSetPosAndSize", 1);
  const std::string message = history.Undo().message;
  qvx::ClearFaults();
  EXPECT_NE(message.find(Message::LayoutPartlyChanged), std::string::npos) << message;
  EXPECT_TRUE(Logged("could not be put back as it was"));
  EXPECT_EQ(history.UndoName(), std::nullopt) << "a layout partly changed is not undone further";
}

// The same for a redo, as the guide has it: the layout stays as the undo left
// it, the entry stays to be redone, and the user is told; also when taking
// the lock throws.
TEST_F(HistoryTest, ARedoTheHostRefusesChangesNothing) {
  ASSERT_EQ(Do("HideGroup"), "");
  const Layout done = Layout::Now();
  ASSERT_EQ(history.Undo().message, "");
  const Layout undone = Layout::Now();
  for (const OneFault& f : kOneFaults) {
    SCOPED_TRACE(f.op);
    qvx::InjectFault(f.fault, 1, f.op, f.after);
    EXPECT_EQ(history.Redo().message, Message::NotRedone);
    qvx::ClearFaults();
    EXPECT_TRUE(Layout::Now().IsAsItWas(undone)) << Layout::Now().Text();
    EXPECT_EQ(history.RedoName(), "HideGroup");
    EXPECT_EQ(history.UndoName(), std::nullopt);
    ExpectHostAuditClean();
  }
  EXPECT_EQ(history.Redo().message, "");
  EXPECT_TRUE(Layout::Now().IsAsItWas(done)) << Layout::Now().Text();
  ASSERT_EQ(history.Undo().message, "");
  // Refused from then on: putting back fails too.
  qvx::InjectFault(qvx::Fault::ThrowFromCall, -1, "FrameSetPosAndSize", 1);
  const std::string message = history.Redo().message;
  qvx::ClearFaults();
  EXPECT_NE(message.find(Message::NotRedone), std::string::npos) << message;
  EXPECT_NE(message.find(Message::LayoutPartlyChanged), std::string::npos) << message;
  EXPECT_TRUE(Logged("could not be put back as it was"));
  EXPECT_EQ(history.RedoName(), std::nullopt) << "a layout partly changed is not redone further";
  EXPECT_EQ(history.UndoName(), std::nullopt);
}

// Nothing kept: a command that changed nothing, and a deletion.
TEST_F(HistoryTest, WhatChangesNothingIsNotKept) {
  ASSERT_EQ(Do("ShowFrame"), "");
  history.Clear();
  ASSERT_EQ(Do("ShowFrame"), "") << "B is shown already";
  EXPECT_EQ(history.UndoName(), std::nullopt);
  ASSERT_EQ(Do("HideFrame"), "");
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{frames['A']}, Subject::Frame).message, "");
  EXPECT_EQ(history.UndoName(), "HideFrame") << "a deletion clears nothing";
}

}  // namespace
