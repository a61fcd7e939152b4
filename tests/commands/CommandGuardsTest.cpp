// A host call that throws in the middle of a command: the command's guards
// give the host back its lock, drawing, busy indicator, strings and walks,
// and the user's frame, on the way out. A command catches the throw and tells
// the user; a deletion (which cannot be put back) and the pre-draw upkeep
// (no command) let it out to the callback boundary.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <functional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Drop.h"
#include "MaximizedUpkeep.h"
#include "support/HostFixture.h"

namespace {

using commands::Arrangement;
using commands::Side;
using commands::Subject;
using Ids = std::vector<QvxUniqueID>;

struct ThrowCase {
  const char* name;
  const char* op;  // the host call that throws
  int after;       // matching calls that pass first
  std::function<std::string(const Ids&)> command;  // what the user is told
  bool keepsActive = true;  // false: the host picks the active frame (a deletion)
  bool lets = false;        // lets the throw out instead of telling the user
};

class CommandGuardsTest : public HostFixture, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(CommandGuardsTest, AThrowingHostCallLeavesTheHostBalanced) {
  const ThrowCase& c = GetParam();
  // Delete asks yes or no, Edit Category for a text: the answer each wants.
  qvx::ScriptedResponder responder;
  qvx::Responder* previous = qvx::SetResponder(&responder);
  if (std::string(c.name).starts_with("Delete")) responder.AnswerYes();
  if (std::string(c.name).starts_with("EditCategory")) responder.AnswerText("Flow");
  Ids ids;
  for (const char* name : {"A", "B", "C", "D"}) ids.push_back(Add(name, 1, 1, 2, 2));
  ASSERT_EQ(commands::MaximizeFrame(ids[3]).message, "");
  ASSERT_EQ(commands::HideFrames(Ids{ids[2]}, Subject::Frame).message, "");
  ASSERT_TRUE(qvx::ActivateFrame(ids[1]));
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, c.op, c.after);
  if (c.lets) {
    EXPECT_THROW(c.command(ids), qvx::InjectedFault);
  } else {
    std::string message;
    EXPECT_NO_THROW(message = c.command(ids));
    EXPECT_NE(message, "") << "the user is told";
  }
  qvx::SetResponder(previous);
  ExpectBalanced();
  if (c.keepsActive) {
    EXPECT_EQ(qvx::ActiveFrame(), ids[1]) << "the user's frame is given back";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandGuardsTest,
    ::testing::Values(
        ThrowCase{"ShowOnly", "FrameSetPosAndSize", 1, [](const Ids& ids) { return commands::ShowOnly(Ids{ids[2]}).message; }},
        ThrowCase{"HideGroup", "AuxDataSetStrItem", 2,
                  [](const Ids& ids) { return commands::HideFrames(ids, Subject::Group).message; }},
        ThrowCase{"ShowGroup", "FrameSetPosAndSize", 0, [](const Ids& ids) { return commands::ShowFrames(ids).message; }},
        ThrowCase{"Fit", "WorkViewFitSelectFrames", 0, [](const Ids& ids) { return commands::FitFrames(ids).message; }},
        ThrowCase{"Maximize", "WorkAreaGetDimensions", 0,
                  [](const Ids& ids) { return commands::MaximizeFrame(ids[0]).message; }},
        ThrowCase{"Restore", "FrameSetPosAndSize", 0, [](const Ids& ids) { return commands::RestoreFrame(ids[3]).message; }},
        ThrowCase{"Cascade", "FrameSetPosAndSize", 1,
                  [](const Ids& ids) { return commands::ArrangeShownFrames(ids, Arrangement::Cascade).message; }},
        ThrowCase{"Tile", "WorkViewFitPaper", 0,
                  [](const Ids& ids) { return commands::ArrangeShownFrames(ids, Arrangement::TileVertically).message; }},
        ThrowCase{"PopGroup", "FramePopByUniqueID", 1,
                  [](const Ids& ids) { return commands::PopToFront(ids, Subject::Group).message; }},
        ThrowCase{"Push", "FramePushByUniqueID", 0, [](const Ids& ids) { return commands::PushToBack(ids).message; }},
        ThrowCase{"MoveUpReading", "FrameLightweightPopNext", 1,
                  [](const Ids& ids) { return commands::MoveWithinGroup(ids[0], Side::InFront, GroupingMode::None).message; }},
        ThrowCase{"MoveUpMoving", "FramePop", 0,
                  [](const Ids& ids) { return commands::MoveWithinGroup(ids[0], Side::InFront, GroupingMode::None).message; }},
        ThrowCase{"DeleteGroup", "FrameDeleteActive", 1,
                  [](const Ids& ids) { return commands::DeleteFrames(Ids{ids[0], ids[2]}, Subject::Group).message; },
                  false, true},
        ThrowCase{"EditCategory", "AuxDataSetStrItem", 1,
                  [](const Ids& ids) { return commands::EditCategory(ids).message; }},
        ThrowCase{"Drop", "FramePop", 0,
                  [](const Ids& ids) {
                    DropPlace place;
                    place.targetBesideDragged = true;
                    return commands::DropFrame(place, {ids[0], ids[3], ""}).message;
                  }},
        ThrowCase{"Upkeep", "FrameSetPosAndSize", 0,
                  [](const Ids&) {
                    qvx::SetWorkAreaSize(640, 480);
                    commands::MaximizedUpkeep upkeep;
                    upkeep.Run();
                    return std::string();
                  },
                  true, true}),
    [](const ::testing::TestParamInfo<ThrowCase>& info) { return info.param.name; });

}  // namespace
