// Every command and drop is all or nothing: with the host refusing, or
// throwing from, the n-th call of any write operation the command makes, the
// layout ends either as the command would leave it or exactly as it was, and
// a command not done tells the user once. Where putting back fails too, the
// user is told the layout may be partly changed, and the log names what.
//
// The writes of each command are found by running it once without a fault;
// then every write call is struck in turn, once (the put back succeeds) and
// from then on (the put back is struck too).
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

// The write operations whose refusal the host can be asked for.
std::optional<qvx::Fault> RefusalOf(const std::string& op) {
  if (op == "AuxDataSetStrItem") return qvx::Fault::AuxWriteRefused;
  if (op == "LinkingSetValue") return qvx::Fault::LinkGroupChangeRefused;
  if (op == "FrameSetPlotType") return qvx::Fault::PlotTypeChangeRefused;
  return std::nullopt;
}

class AllOrNothingTest : public ::testing::TestWithParam<CommandCase> {
 protected:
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

  qvx::ScriptedResponder responder;
};

TEST_P(AllOrNothingTest, AFaultAtAnyWriteLeavesTheLayoutWholeOrAsItWas) {
  Frames frames;
  const Layout before = (MakeLayout(), Layout::Now());
  ASSERT_EQ(Run(frames, nullptr), "") << "without a fault the command is done";
  const Layout done = Layout::Now();
  std::map<std::string, long long> writes;
  for (const qvx::CallCount& count : qvx::CallCounts()) {
    if (count.kind == qvx::CallKind::Write) writes[count.op] = count.count;
  }
  ASSERT_FALSE(writes.empty());
  const bool changes = !done.IsAsItWas(before);
  int struck = 0;
  for (const auto& [op, count] : writes) {
    for (int n = 0; n < count; ++n) {
      for (const bool refuse : {false, true}) {
        const std::optional<qvx::Fault> refusal = RefusalOf(op);
        if (refuse && !refusal) continue;
        for (const int times : {1, -1}) {
          SCOPED_TRACE(op + " call " + std::to_string(n + 1) + (refuse ? " refused" : " throws") +
                       (times < 0 ? " from then on" : " once"));
          const std::string message = Run(frames, [&, op = op, n] {
            if (refuse) {
              qvx::InjectFault(*refusal, times, {}, n);
            } else {
              qvx::InjectFault(qvx::Fault::ThrowFromCall, times, op, n);
            }
          });
          ++struck;
          const Layout after = Layout::Now();
          ExpectHostAuditClean();
          EXPECT_EQ(qvx::ActiveFrame(), frames['B']) << "the user's frame is given back";
          const bool whole = after.IsAsItWas(done);
          const bool asItWas = after.IsAsItWas(before);
          const bool partly = message.find(Message::LayoutPartlyChanged) != std::string::npos;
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
          } else if (whole && changes) {
            EXPECT_EQ(message, "");
          }
        }
      }
    }
  }
  EXPECT_GT(struck, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, AllOrNothingTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
