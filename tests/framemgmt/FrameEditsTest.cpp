// What hiding, showing, maximizing, restoring and placing decide to write to a
// frame, from the frame as read: pure, no host. Paper 11 x 8.5.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "QXFrameMgmt.h"
#include "support/RectPrinting.h"

namespace {

constexpr PaperSize kPaper{11, 8.5};
constexpr Rect kAt{1.25, 1.5, 3, 2};
constexpr Rect kSaved{6, 5, 2.5, 1.5};
constexpr Rect kMaximized{-0.5, -0.25, 12, 9};
constexpr Rect kHidden{-100, -100, 3, 2};

std::string Text(const Rect& r) {
  char text[96];
  std::snprintf(text, sizeof text, "%g %g %g %g", r.x, r.y, r.width, r.height);
  return text;
}

// The edit in the order it is written: "saved ...; rect ...; maximized B".
std::string Text(const GeometryEdit& edit) {
  std::string text;
  const auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "; ") + part; };
  if (edit.saved) add("saved " + Text(*edit.saved));
  if (edit.rect) add("rect " + Text(*edit.rect));
  if (edit.maximized) add(std::string("maximized ") + (*edit.maximized ? "true" : "false"));
  return text.empty() ? "nothing" : text;
}

FrameState State(const Rect& rect, bool maximized = false,
                 std::optional<Rect> saved = std::nullopt) {
  FrameState state;
  state.id = 0x100000001ull;
  state.rect = rect;
  state.shown = OverlapsPaper(rect, kPaper);
  state.maximized = maximized;
  state.saved = saved;
  return state;
}

struct EditCase {
  const char* name;
  FrameState state;
  const char* expected;
};

std::string CaseName(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }

void ExpectEdit(const EditCase& c, const GeometryEdit& edit) {
  EXPECT_EQ(Text(edit), c.expected);
  EXPECT_EQ(edit.Empty(), std::string(c.expected) == "nothing");
  // What a refusal puts back: the frame as read.
  EXPECT_EQ(edit.before.id, c.state.id);
  EXPECT_EQ(edit.before.rect, c.state.rect);
  EXPECT_EQ(edit.before.saved, c.state.saved);
}

// ---- Hide ------------------------------------------------------------------

class HideEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(HideEditTest, Writes) { ExpectEdit(GetParam(), CQXFrameMgmt::HideEdit(GetParam().state, kPaper)); }

INSTANTIATE_TEST_SUITE_P(
    Frames, HideEditTest,
    ::testing::Values(
        EditCase{"shownSavesItsRectangle", State(kAt), "saved 1.25 1.5 3 2; rect -100 -100 3 2"},
        EditCase{"shownWithAnotherSavedRectangle", State(kAt, false, kSaved),
                 "saved 1.25 1.5 3 2; rect -100 -100 3 2"},
        // A write that would leave a value as it is, is left out.
        EditCase{"shownAlreadySaved", State(kAt, false, kAt), "rect -100 -100 3 2"},
        // The items hold six decimals: a rectangle they already read as is
        // not saved again.
        EditCase{"shownSavedToSixDecimals",
                 State({1.23456789, 1.5, 3, 2}, false, Rect{1.234568, 1.5, 3, 2}),
                 "rect -100 -100 3 2"},
        EditCase{"shownSavedOneMillionthAway",
                 State({1.2345671, 1.5, 3, 2}, false, Rect{1.234568, 1.5, 3, 2}),
                 "saved 1.23457 1.5 3 2; rect -100 -100 3 2"},
        EditCase{"hiddenAtTheHiddenPlace", State(kHidden, false, kAt), "nothing"},
        EditCase{"hiddenWithoutSavedRectangle", State(kHidden), "nothing"},
        EditCase{"hiddenElsewhereKeepsItsSavedRectangle", State({-50, -60, 3, 2}, false, kAt),
                 "rect -100 -100 3 2"},
        EditCase{"movedOffThePaperSavesNothing", State({20, 3, 3, 2}), "rect -100 -100 3 2"},
        // A maximized frame ends at the hidden place with the size it would be
        // restored to: its flag off and the hidden rectangle, nothing else.
        EditCase{"maximizedWithItsWayBack", State(kMaximized, true, kSaved),
                 "rect -100 -100 2.5 1.5; maximized false"},
        EditCase{"maximizedWithoutAWayBackSavesWhereItStands", State(kMaximized, true),
                 "saved -0.5 -0.25 12 9; rect -100 -100 12 9; maximized false"},
        EditCase{"flaggedButHiddenAlready", State({-100, -100, 2.5, 1.5}, true, kSaved),
                 "maximized false"},
        // A saved rectangle the host cannot give a frame is no way back: the
        // frame is hidden at the size it has.
        EditCase{"maximizedWithAWayBackOfNoWidth", State(kMaximized, true, Rect{6, 5, 0, 1.5}),
                 "saved -0.5 -0.25 12 9; rect -100 -100 12 9; maximized false"},
        // At (-100, -100) a frame larger than 100 in both directions still
        // overlaps the paper: it counts as shown, and its rectangle is saved.
        EditCase{"largerThanTheHidingOffset", State({-100, -100, 120, 100.5}),
                 "saved -100 -100 120 100.5"}),
    CaseName);

// ---- Show ------------------------------------------------------------------

class ShowEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(ShowEditTest, Writes) { ExpectEdit(GetParam(), CQXFrameMgmt::ShowEdit(GetParam().state)); }

INSTANTIATE_TEST_SUITE_P(
    Frames, ShowEditTest,
    ::testing::Values(EditCase{"hiddenGoesBackToItsSavedRectangle", State(kHidden, false, kSaved),
                               "rect 6 5 2.5 1.5"},
                      EditCase{"hiddenWithoutSavedRectangleStays", State(kHidden), "nothing"},
                      EditCase{"shownStays", State(kAt, false, kSaved), "nothing"},
                      // The flag is left to the upkeep, which fits the frame again.
                      EditCase{"hiddenFlaggedMaximized", State(kHidden, true, kSaved),
                               "rect 6 5 2.5 1.5"},
                      EditCase{"savedOffThePaper", State({20, 3, 3, 2}, false, Rect{25, 3, 3, 2}),
                               "rect 25 3 3 2"}),
    CaseName);

// ---- Maximize --------------------------------------------------------------

class MaximizeEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(MaximizeEditTest, Writes) {
  ExpectEdit(GetParam(), CQXFrameMgmt::MaximizeEdit(GetParam().state, kMaximized));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, MaximizeEditTest,
    ::testing::Values(
        EditCase{"shownSavesItsWayBack", State(kAt),
                 "saved 1.25 1.5 3 2; rect -0.5 -0.25 12 9; maximized true"},
        EditCase{"shownAlreadySaved", State(kAt, false, kAt),
                 "rect -0.5 -0.25 12 9; maximized true"},
        EditCase{"hiddenKeepsTheRectangleOfItsHiding", State(kHidden, false, kSaved),
                 "rect -0.5 -0.25 12 9; maximized true"},
        EditCase{"movedOffThePaperSavesWhereItStood", State({20, 3, 3, 2}),
                 "saved 20 3 3 2; rect -0.5 -0.25 12 9; maximized true"},
        EditCase{"maximizedTwiceWritesNothing", State(kMaximized, true, kSaved), "nothing"},
        // Moved by the user, or the work area changed: fitted again, the flag
        // and the way back already written.
        EditCase{"maximizedButMoved", State({2, 2, 12, 9}, true, kSaved), "rect -0.5 -0.25 12 9"},
        EditCase{"flaggedButHidden", State({-100, -100, 2.5, 1.5}, true, kSaved),
                 "rect -0.5 -0.25 12 9"},
        // Already fitted but not flagged: it stays unflagged.
        EditCase{"fittedButNotFlagged", State(kMaximized), "saved -0.5 -0.25 12 9"},
        EditCase{"fittedNotFlaggedAlreadySaved", State(kMaximized, false, kMaximized), "nothing"}),
    CaseName);

// A NaN compares unequal to everything: such a rectangle is always written.
TEST(MaximizeEdit, ARectangleHoldingANaNIsFittedAgain) {
  FrameState state = State(kMaximized, true, kSaved);
  state.rect.width = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(Text(CQXFrameMgmt::MaximizeEdit(state, kMaximized).rect.value_or(Rect{})),
            Text(kMaximized));
}

// ---- Restore ---------------------------------------------------------------

class RestoreEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(RestoreEditTest, Writes) {
  ExpectEdit(GetParam(), CQXFrameMgmt::RestoreEdit(GetParam().state));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, RestoreEditTest,
    ::testing::Values(EditCase{"maximizedGoesBack", State(kMaximized, true, kSaved),
                               "rect 6 5 2.5 1.5; maximized false"},
                      // No way back: the maximized state still ends, so the upkeep no
                      // longer pins the frame, which stays for the user to move.
                      EditCase{"maximizedWithoutAWayBack", State(kMaximized, true),
                               "maximized false"},
                      EditCase{"maximizedStandingAtItsWayBack", State(kSaved, true, kSaved),
                               "maximized false"},
                      EditCase{"maximizedWithAWayBackOfNoHeight",
                               State(kMaximized, true, Rect{6, 5, 2.5, -1}), "maximized false"},
                      EditCase{"maximizedWithAWayBackNotFinite",
                               State(kMaximized, true, Rect{INFINITY, 5, 2.5, 1.5}),
                               "maximized false"},
                      EditCase{"notMaximizedStays", State(kAt, false, kSaved), "nothing"}),
    CaseName);

// ---- Place -----------------------------------------------------------------

class PlaceEditTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(PlaceEditTest, Writes) {
  ExpectEdit(GetParam(), CQXFrameMgmt::PlaceEdit(GetParam().state, Rect{0.25, 0.25, 5, 4}));
}

INSTANTIATE_TEST_SUITE_P(
    Frames, PlaceEditTest,
    ::testing::Values(EditCase{"movesToItsCell", State(kAt), "rect 0.25 0.25 5 4"},
                      EditCase{"alreadyAtItsCell", State({0.25, 0.25, 5, 4}), "nothing"},
                      // Left flagged, the upkeep would fit it to the work area again.
                      EditCase{"maximizedIsNoLongerMaximized", State(kMaximized, true, kSaved),
                               "rect 0.25 0.25 5 4; maximized false"},
                      EditCase{"maximizedAtItsCell", State({0.25, 0.25, 5, 4}, true),
                               "maximized false"}),
    CaseName);

}  // namespace
