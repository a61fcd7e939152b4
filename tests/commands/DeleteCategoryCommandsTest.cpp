// Delete Frame, Delete Group and Edit Category as plans over frame lists,
// against the real host library with its question and prompt scripted.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <string>
#include <vector>

#include "Commands.h"
#include "Messages.h"
#include "support/HostFixture.h"

namespace {

using commands::Subject;
using Ids = std::vector<QvxUniqueID>;

class DeleteCategoryCommandsTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    previous = qvx::SetResponder(&responder);
    a = Add("A");
    b = Add("B");
    c = Add("C");
    ASSERT_TRUE(qvx::ActivateFrame(b));
    qvx::ClearTrace();
  }
  void TearDown() override {
    qvx::SetResponder(previous);
    EXPECT_FALSE(responder.HadUnexpected()) << "a question or prompt nobody expected";
    EXPECT_EQ(responder.PendingAnswers(), 0u) << "an answer armed and never asked for";
    HostFixture::TearDown();
  }
  // The questions and prompts, "kind: text [default] -> answer".
  std::vector<std::string> Asked() const {
    std::vector<std::string> asked;
    for (const qvx::ScriptedResponder::Request& r : responder.Requests()) {
      asked.push_back(r.kind + ": " + r.text + (r.kind == "prompt" ? " [" + r.defaultText + "]" : "") +
                      " -> " + r.answer);
    }
    return asked;
  }

  qvx::ScriptedResponder responder;
  qvx::Responder* previous = nullptr;
  QvxUniqueID a = 0, b = 0, c = 0;
};

// ---- Delete -----------------------------------------------------------------

TEST_F(DeleteCategoryCommandsTest, DeleteFrameAnsweredYesDeletesThatFrame) {
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{a}, Subject::Frame).message, "");
  EXPECT_EQ(Asked(), std::vector<std::string>{"message: " + std::string(Question::DeleteFrame) + " -> yes"});
  EXPECT_EQ(qvx::DrawingOrder(), (Ids{b, c}));
  EXPECT_EQ(Calls("DrawGraphics"), 0) << "one frame: no drawing bracket";
}

TEST_F(DeleteCategoryCommandsTest, AnsweredNoNothingIsDeleted) {
  responder.AnswerNo();
  responder.AnswerNo();
  commands::DeleteFrames(Ids{a}, Subject::Frame);
  commands::DeleteFrames(Ids{a, b, c}, Subject::Group);
  EXPECT_EQ(qvx::DrawingOrder(), (Ids{a, b, c}));
  EXPECT_EQ(Calls("FrameDeleteActive"), 0);
  EXPECT_EQ(Asked()[1], "message: " + std::string(Question::DeleteGroup) + " -> no");
}

// Every frame the host lets go, first to last, inside one drawing bracket; a
// frame listed twice counts once, one no frame has is passed over. The host
// keeps its last frame, and the user is told.
TEST_F(DeleteCategoryCommandsTest, DeleteGroupDeletesWhatTheHostLetsGo) {
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{c, kUnknownFrame, a, c}, Subject::Group).message, "");
  EXPECT_EQ(qvx::DrawingOrder(), Ids{b});
  EXPECT_EQ(Calls("FrameDeleteActive"), 2);
  EXPECT_EQ(Calls("DrawGraphics"), 2);
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{b}, Subject::Group).message, Message::LastFrame);
  EXPECT_EQ(qvx::DrawingOrder(), Ids{b});
}

TEST_F(DeleteCategoryCommandsTest, ADeletionTheHostRefusesIsTold) {
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{a}, Subject::Frame).message, Message::FrameNotDeleted);
  qvx::InjectFault(qvx::Fault::DeleteRefused, 1);
  responder.AnswerYes();
  EXPECT_EQ(commands::DeleteFrames(Ids{a, c}, Subject::Group).message, Message::GroupNotDeleted);
  EXPECT_EQ(qvx::DrawingOrder(), (Ids{a, b})) << "the second frame was deleted";
}

// ---- Edit Category -------------------------------------------------------------

// The prompt offers the first frame's category: its "Category", else its
// "ChartID", else "Uncategorized".
TEST_F(DeleteCategoryCommandsTest, ThePromptOffersTheFirstFramesCategory) {
  SetAux(b, "ChartID", "Chart 7");
  SetAux(c, "Category", "Аэро");
  SetAux(c, "ChartID", "Chart 8");
  for (const auto& [first, offered] : {std::pair{a, "Uncategorized"}, std::pair{b, "Chart 7"},
                                       std::pair{c, "Аэро"}, std::pair{kUnknownFrame, "Uncategorized"}}) {
    responder.AnswerCancel();
    commands::EditCategory(Ids{first, a});
    ASSERT_FALSE(responder.Requests().empty()) << "no prompt for " << offered;
    EXPECT_EQ(responder.Requests().back().defaultText, offered);
  }
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0) << "cancelled: nothing written";
}

// One question for the whole list; the answer, exactly as given, written to
// every frame of the list, a frame listed twice once; the user's frame stays
// active.
TEST_F(DeleteCategoryCommandsTest, TheAnswerIsWrittenToEveryFrame) {
  responder.AnswerText(" Flow, 2 ");
  EXPECT_EQ(commands::EditCategory(Ids{a, c, a}).message, "");
  EXPECT_EQ(Asked(), std::vector<std::string>{"prompt: " + std::string(Prompt::Category) +
                                              " [Uncategorized] ->  Flow, 2 "});
  EXPECT_EQ(Aux(a, "Category"), " Flow, 2 ");
  EXPECT_EQ(Aux(c, "Category"), " Flow, 2 ");
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 2);
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

// A refused write puts back the frames written before it; a frame gone since
// the tree was built does not stop the others. The user is told once.
TEST_F(DeleteCategoryCommandsTest, AFrameNotWrittenIsToldAndTheOthersAreWritten) {
  SetAux(c, "Category", "Aero");
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, 1);
  responder.AnswerText("Flow");
  EXPECT_EQ(commands::EditCategory(Ids{c, a}).message, Message::CategoryNotChanged);
  EXPECT_EQ(Aux(a, "Category"), std::nullopt);
  EXPECT_EQ(Aux(c, "Category"), "Aero") << "put back";
  responder.AnswerText("Wake");
  EXPECT_EQ(commands::EditCategory(Ids{b, kUnknownFrame, a}).message, Message::CategoryNotChanged);
  EXPECT_EQ(Aux(a, "Category"), "Wake");
  EXPECT_EQ(Aux(b, "Category"), "Wake");
}

TEST_F(DeleteCategoryCommandsTest, NothingListedNothingAsked) {
  EXPECT_EQ(commands::EditCategory(Ids{}).message, "");
  EXPECT_TRUE(responder.Requests().empty());
}

// Gathering the offered category moves among the frames inside the lock and
// gives the user's frame back there: the host reports nothing for it.
TEST_F(DeleteCategoryCommandsTest, AskingReportsNoStateChange) {
  std::vector<int> changes;
  qvx::SetStateChangeObserver([&changes](int code) { changes.push_back(code); });
  responder.AnswerCancel();
  commands::EditCategory(Ids{c});
  qvx::SetStateChangeObserver(nullptr);
  EXPECT_EQ(changes, std::vector<int>{});
}

}  // namespace
