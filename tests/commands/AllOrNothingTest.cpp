// Every command and drop is all or nothing: with the host refusing, or
// throwing from, the n-th call of any write operation the command makes, the
// layout ends either as the command would leave it or exactly as it was, and
// a command not done tells the user once. Where putting back fails too, the
// user is told the layout may be partly changed, and the log names what.
//
// The writes of each command are found by running it once without a fault;
// then every write call is struck in turn, once (the put back succeeds) and
// from then on (the put back is struck too). So is every read call made after
// the command's first write: the host throws from it.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Drop.h"
#include "DropRules.h"
#include "Messages.h"
#include "support/HostFixture.h"
#include "UndoLayout.h"

namespace {

using namespace undo_layout;

std::string NameOf(QvxUniqueID id) {
  const std::optional<qvx::Frame> frame = qvx::FindFrame(id);
  return frame ? frame->name : "(none)";
}

class AllOrNothingTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  void SetUp() override {
    before = (MakeLayout(), Layout::Now());
    ASSERT_EQ(Run(frames, nullptr), "") << "without a fault the command is done";
    done = Layout::Now();
    doneActive = NameOf(qvx::ActiveFrame());
    changes = !done.IsAsItWas(before);
    strikes = StrikesOf();
  }
  void TearDown() override {
    qvx::SetResponder(nullptr);
    qvx::ClearFaults();
  }

  // Runs the command on a fresh layout, with the fault armed when given.
  std::string Run(Frames& frames, const std::function<void()>& arm) {
    frames = MakeLayout();
    responder = qvx::ScriptedResponder();
    if (GetParam().answer) responder.AnswerText(GetParam().answer);
    qvx::SetResponder(&responder);
    qvx::ClearTrace();
    if (arm) arm();
    std::string message;
    EXPECT_NO_THROW(message = GetParam().run(frames).message);
    qvx::ClearFaults();
    return message;
  }

  // Runs the command with the call struck, once (the put back is not) or
  // from then on (the put back is struck too), and checks how it ended.
  void RunStruck(const Strike& strike, bool refuse, int times) {
    SCOPED_TRACE(Text(strike) + (refuse ? " refused" : " throws") +
                 (times < 0 ? " from then on" : " once"));
    const std::string message = Run(frames, [&] { Arm(strike, refuse, times); });
    const Layout after = Layout::Now();
    ExpectHostAuditClean();
    const bool whole = after.IsAsItWas(done);
    const bool asItWas = after.IsAsItWas(before);
    const bool partly = message.find(Message::LayoutPartlyChanged) != std::string::npos;
    // Done, the command leaves active what it leaves without a fault (a
    // cascade its first frame); not done, the user's frame.
    if (whole && message.empty()) {
      EXPECT_EQ(NameOf(qvx::ActiveFrame()), doneActive) << "the frame the command leaves active";
    } else {
      EXPECT_EQ(qvx::ActiveFrame(), frames['B']) << "the user's frame is given back";
    }
    if (times == 1) {
      EXPECT_TRUE(whole || asItWas) << after.Text() << "\nwas " << before.Text();
      EXPECT_FALSE(partly) << message;
    } else {
      EXPECT_TRUE(whole || asItWas || partly) << after.Text() << "\n" << message;
    }
    if (partly) {
      EXPECT_TRUE(Logged("could not be put back as it was"));
    }
    if (asItWas && changes) {
      EXPECT_NE(message, "") << "a command not done tells the user";
    } else if (whole && changes && !(strike.read && partly)) {
      // A read struck from then on may also fail the reads that would tell
      // whether putting back is needed: the user is warned, the layout whole.
      EXPECT_EQ(message, "");
    }
  }

  qvx::ScriptedResponder responder;
  Frames frames;
  Layout before, done;
  std::string doneActive;  // the name of the frame left active
  bool changes = false;
  std::vector<Strike> strikes;  // of the run without a fault
};

TEST_P(AllOrNothingTest, AFaultAtAnyWriteLeavesTheLayoutWholeOrAsItWas) {
  int struck = 0;
  for (const Strike& strike : strikes) {
    if (strike.read) continue;
    for (const bool refuse : {false, true}) {
      if (refuse && !RefusalOf(strike.op)) continue;
      for (const int times : {1, -1}) {
        RunStruck(strike, refuse, times);
        ++struck;
      }
    }
  }
  EXPECT_GT(struck, 0);
}

// A read that throws once the command has begun writing (the drawing order or
// a frame's count read between two moves, a frame's group read for the
// record, the active frame asked at the end): the command still ends done or
// as it was, and one not done tells the user.
TEST_P(AllOrNothingTest, AFaultAtAReadAfterTheFirstWriteLeavesTheLayoutWholeOrAsItWas) {
  int struck = 0;
  for (const Strike& strike : strikes) {
    if (!strike.read) continue;
    for (const int times : {1, -1}) RunStruck(strike, false, times);
    ++struck;
  }
  EXPECT_GT(struck, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, AllOrNothingTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
