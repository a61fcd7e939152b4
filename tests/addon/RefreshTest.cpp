// Refresh scheduling and the pre-draw upkeep, through the host's state
// changes, idle processing and redraws.
#include "AddOnFixture.h"

#include "resource.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct FitRect {
  double x, y, width, height;
};

// The work-area fit of a maximized frame, from the host's current view.
FitRect WorkAreaFit() {
  int width = 0;
  int height = 0;
  qvx::WorkAreaSize(&width, &height);
  return {QvxUtilConvertXPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0),
          QvxUtilConvertYPosition(QvxCoordSys_WorkArea, QvxCoordSys_Paper, 1.0),
          QvxUtilConvertXDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, width - 2.0),
          QvxUtilConvertYDimension(QvxCoordSys_WorkArea, QvxCoordSys_Paper, height - 2.0)};
}

void ExpectAt(QvxUniqueID id, const FitRect& rect) {
  const qvx::Frame frame = *qvx::FindFrame(id);
  EXPECT_EQ(frame.x, rect.x);
  EXPECT_EQ(frame.y, rect.y);
  EXPECT_EQ(frame.width, rect.width);
  EXPECT_EQ(frame.height, rect.height);
}

qvx::AuxItem Maximized(const char* value) { return {"FramePos.IsMaximized", value}; }

bool Logged(const std::string& text) {
  for (const std::string& line : qvx::LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace

class RefreshTest : public AddOnFixture {
 protected:
  // The entry has run, the dialog is open over frames A and B, and the host
  // has settled (the refreshes and redraws of the opening have run).
  void OpenSettled() {
    AddFrame("A");
    AddFrame("B");
    CallEntry();
    ASSERT_TRUE(OpenDialog());
    RunIdle();
    qvx::ClearTrace();
  }
  // How many refreshes read the layout since the trace was cleared: each
  // reads every frame's name once, and nothing else of the add-on reads names.
  static int Refreshes() {
    const int frames = static_cast<int>(qvx::Frames().size());
    return frames == 0 ? 0 : qvx::TraceCount("FrameGetName") / frames;
  }
};

TEST_F(RefreshTest, TenFrameChangesBeforeIdleGiveOneRebuild) {
  OpenSettled();
  const int items = CountItems();
  for (int i = 0; i < 10; ++i) AddFrame("New" + std::to_string(i));
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1);
  EXPECT_EQ(Refreshes(), 0) << "nothing is refreshed before the host is idle";
  EXPECT_EQ(CountItems(), items);

  RunIdle();
  EXPECT_EQ(Refreshes(), 1) << "exactly one refresh";
  EXPECT_EQ(qvx::TraceCount("FrameGetName"), 12);
  EXPECT_EQ(CountItems(), items + 10);
  EXPECT_NE(Item({"All Frames", "New9"}), nullptr);
  EXPECT_FALSE(qvx::IdleWorkPending());
  ExpectHostBalanced();
}

// A refresh that reads the whole layout after a change (here a new sort
// order's; a drop's likewise) shows it: the idle refresh the change queued
// reads nothing again, and a change after that refresh is read at the next
// idle moment as ever.
TEST_F(RefreshTest, AChangeShownByAnEarlierRefreshIsNotReadAgain) {
  OpenSettled();
  AddFrame("C");
  Click(IDC_SORT_BY_NAME);
  EXPECT_EQ(Refreshes(), 1);
  EXPECT_NE(Item({"All Frames", "C"}), nullptr);
  RunIdle();
  EXPECT_EQ(Refreshes(), 1) << "the idle refresh read the layout again";

  qvx::ClearTrace();
  AddFrame("D");
  RunIdle();
  EXPECT_EQ(Refreshes(), 1);
  EXPECT_NE(Item({"All Frames", "D"}), nullptr);
  ExpectHostBalanced();
}

TEST_F(RefreshTest, EveryTreeCodeQueuesARefresh) {
  OpenSettled();
  const QvxUniqueID a = qvx::FindFrameByName("A")->id;
  const QvxUniqueID b = qvx::FindFrameByName("B")->id;
  struct Change {
    const char* what;
    std::function<void()> make;
    bool rebuilds;
  };
  // A change of the active frame alone moves the bold marks; every other
  // code rebuilds.
  const Change changes[] = {
      {"a frame deleted (5)", [&] { AddFrame("C"); }, true},
      {"the active frame (6)", [&] { qvx::ActivateFrame(a); }, false},
      {"the drawing order (7)", [&] { QvxUtilFramePopByUniqueID(b); }, true},
      {"a frame's position (41)", [&] { qvx::MoveFrame(a, 3, 3); }, true},
      {"a frame's name (42)", [&] { qvx::RenameFrame(a, "A2"); }, true},
      {"a frame's auxiliary data (43)", [&] { qvx::SetFrameAux(a, {"Category", "X"}); }, true},
      {"the active frame, then a position (6, 41)",
       [&] {
         qvx::ActivateFrame(a);
         qvx::MoveFrame(a, 2, 2);
       },
       true},
  };
  for (const Change& change : changes) {
    qvx::ClearTrace();
    change.make();
    EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1) << change.what;
    RunIdle();
    EXPECT_EQ(Refreshes(), change.rebuilds ? 1 : 0) << change.what;
  }
  EXPECT_NE(Item({"All Frames", "A2"}), nullptr);
  ExpectHostBalanced();
}

TEST_F(RefreshTest, AChangeOfTheActiveFrameAloneMovesTheBoldMarks) {
  OpenSettled();
  const HWND tree = Control(1000);
  auto bold = [tree](HTREEITEM item) {
    return (TreeView_GetItemState(tree, item, TVIS_BOLD) & TVIS_BOLD) != 0;
  };
  const HTREEITEM a = Item({"All Frames", "A"});
  const HTREEITEM b = Item({"All Frames", "B"});
  ASSERT_TRUE(bold(b));
  ASSERT_FALSE(bold(a));
  qvx::ActivateFrame(qvx::FindFrameByName("A")->id);
  RunIdle();
  EXPECT_EQ(Refreshes(), 0) << "no refresh";
  EXPECT_EQ(Item({"All Frames", "A"}), a) << "the same items";
  EXPECT_TRUE(bold(a));
  EXPECT_FALSE(bold(b));
  EXPECT_TRUE(bold(TreeView_GetRoot(tree)));
  // The add-on reads the active frame and walks nothing (the redraw's
  // pre-draw upkeep makes its own counted walk).
  EXPECT_EQ(qvx::TraceCount("FrameGetName"), 0);
  EXPECT_EQ(qvx::TraceCount("FrameLightweightPopStart"), 0);
  ExpectHostBalanced();
}

TEST_F(RefreshTest, OpeningTheDialogBuildsTheTreeOnce) {
  AddFrame("A");
  AddFrame("B");
  AddFrame("C");
  CallEntry();
  qvx::ClearTrace();
  ASSERT_TRUE(OpenDialog());
  // One build reads each frame's name once.
  EXPECT_EQ(qvx::TraceCount("FrameGetName"), 3);
  EXPECT_EQ(CountItems(), 4);
  RunIdle();
  ExpectHostBalanced();
}

TEST_F(RefreshTest, ViewAndWorkAreaChangesRefreshNothing) {
  OpenSettled();
  std::vector<int> delivered;
  qvx::SetStateChangeObserver([&](int code) { delivered.push_back(code); });
  // The view fitted to one frame (code 8), then the work area resized (9).
  QvxUtilPickAddFrameByUniqueID(true, qvx::FindFrameByName("A")->id);
  QvxUtilWorkViewFitSelectFrames();
  qvx::SetWorkAreaSize(900, 650);
  RunIdle();
  qvx::SetStateChangeObserver(nullptr);

  ASSERT_FALSE(delivered.empty());
  for (int code : delivered) EXPECT_TRUE(code == 8 || code == 9) << "unexpected code " << code;
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 0);
  EXPECT_EQ(Refreshes(), 0);
}

TEST_F(RefreshTest, WithTheDialogClosedTheIdleCallbackRefreshesNothingAndClearsTheFlag) {
  OpenSettled();
  Click(IDCLOSE);
  ASSERT_TRUE(DialogWindows().empty());
  qvx::ClearTrace();

  AddFrame("C");
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1);
  RunIdle();
  EXPECT_FALSE(qvx::IdleWorkPending());
  EXPECT_TRUE(DialogWindows().empty()) << "the idle refresh never makes a window";
  AddFrame("D");
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 2) << "the flag was cleared";
  RunIdle();
  ExpectHostBalanced();

  // The next opening builds the tree afresh from the host.
  ASSERT_TRUE(OpenDialog());
  EXPECT_NE(Item({"All Frames", "D"}), nullptr);
}

TEST_F(RefreshTest, WithTheDialogNeverOpenedTheIdleCallbackStillRuns) {
  CallEntry();
  AddFrame("A");
  AddFrame("B");
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1);
  RunIdle();
  EXPECT_FALSE(qvx::IdleWorkPending());
  EXPECT_TRUE(DialogWindows().empty());
  AddFrame("C");
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 2);
  RunIdle();
}

TEST_F(RefreshTest, AStateChangeDuringThePreDrawUpkeepIsDropped) {
  const QvxUniqueID big = AddFrame("Big", QvxPlotType_XY, {Maximized("TRUE")});
  AddFrame("Other");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  RunIdle();
  qvx::ClearTrace();

  std::vector<int> delivered;
  qvx::SetStateChangeObserver([&](int code) { delivered.push_back(code); });
  // A resized work area (code 9, ignored) makes the upkeep re-fit Big, and
  // the host reports that move (41) while the upkeep works.
  qvx::SetWorkAreaSize(1000, 700);
  ASSERT_TRUE(qvx::RedrawPending());
  RunIdle();
  qvx::SetStateChangeObserver(nullptr);

  ExpectAt(big, WorkAreaFit());
  EXPECT_NE(std::find(delivered.begin(), delivered.end(), 41), delivered.end())
      << "the upkeep's move was reported by the host";
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 0) << "and dropped by the add-on";
  EXPECT_FALSE(qvx::IdleWorkPending());
}

// A menu's check of the undo history holds only until the next change in
// the host, the upkeep's own included (a change the tree does not follow): a
// maximized frame the upkeep fits to a resized work area forgets the undo of
// Maximize at the next menu.
TEST_F(RefreshTest, AMenuAfterAChangeOfTheUpkeepChecksTheHistoryAgain) {
  AddFrame("Big");
  AddFrame("Other");
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  RunIdle();
  using Items = std::vector<std::string>;
  // The last two items of the menu of the leaf's right click, dismissed.
  const auto undoItems = [&](const char* leaf) {
    const size_t events = modal.Events().size();
    modal.CancelMenu();
    RightClick(Control(IDC_FRAME_TREE), Item({"All Frames", leaf}));
    Items items;
    if (modal.Events().size() <= events) {
      ADD_FAILURE() << "no menu opened on " << leaf;
      return items;
    }
    const auto& menu = modal.Events().back().menu;
    for (size_t i = menu.size() >= 2 ? menu.size() - 2 : 0; i < menu.size(); ++i) {
      items.push_back(menu[i].text + (menu[i].grayed ? " (grayed)" : ""));
    }
    return items;
  };
  ChooseFromMenu(Control(IDC_FRAME_TREE), Item({"All Frames", "Big"}), {"Maximize"});
  RunIdle();
  ASSERT_TRUE(qvx::SetWorkAreaSize(1000, 700));
  EXPECT_EQ(undoItems("Other"), (Items{"Undo Maximize", "Can't Redo (grayed)"}))
      << "before the redraw, Big still stands where Maximize left it";
  const double width = qvx::FindFrameByName("Big")->width;
  RunIdle();
  ASSERT_NE(qvx::FindFrameByName("Big")->width, width) << "the upkeep fitted Big";
  EXPECT_EQ(undoItems("Other"), (Items{"Can't Undo (grayed)", "Can't Redo (grayed)"}));
  ExpectHostBalanced();
}

// The flag a failed queueing would leave set must not silence every later
// change.
TEST_F(RefreshTest, AFailedQueueingIsReportedAndTheNextChangeQueuesAgain) {
  const QvxUniqueID a = AddFrame("A");
  CallEntry();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "OnIdleQueueAddCallback");
  qvx::MoveFrame(a, 2, 2);  // code 41 alone
  EXPECT_TRUE(Logged("Varnel: StateChangeCallback failed"));
  qvx::ClearTrace();
  qvx::MoveFrame(a, 3, 3);
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1);
  RunIdle();
}

// Waits, dispatching the thread's messages (timers fire) and letting the host
// go idle, until `done` or a generous bound, which only stops a broken retry
// from hanging the test.
template <class Done>
bool PumpUntil(Done done) {
  const DWORD start = ::GetTickCount();
  while (!done() && ::GetTickCount() - start < 5000) {
    AddOnFixture::RunIdle();
    ::Sleep(10);
  }
  return done();
}

// A change whose idle refresh the host refused to queue is still shown, at a
// later idle moment; and the next change queues again.
TEST_F(RefreshTest, AChangeWhoseRefreshCouldNotBeQueuedIsShownLater) {
  OpenSettled();
  const QvxUniqueID a = qvx::FindFrameByName("A")->id;
  qvx::InjectFault(qvx::Fault::IdleQueueRefused, 1);
  qvx::MoveFrame(a, -100, -100);
  RunIdle();
  EXPECT_FALSE(qvx::IdleWorkPending());
  const HWND tree = Control(1000);
  auto hidden = [&] {
    TVITEMW item{};
    item.mask = TVIF_IMAGE | TVIF_HANDLE;
    item.hItem = Item({"All Frames", "A"});
    TreeView_GetItem(tree, &item);
    return item.iImage == 2;  // Unchecked
  };
  EXPECT_TRUE(PumpUntil(hidden)) << "the change was never shown";
  qvx::ClearTrace();
  qvx::MoveFrame(a, 1, 1);
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1) << "the next change queues again";
  RunIdle();
  EXPECT_FALSE(hidden());
  ExpectHostBalanced();
}

// A host read that fails while the tree is refreshed: the failure is reported,
// the dialog keeps its tree and says it may not be up to date, and the tree is
// read again later by itself.
TEST_F(RefreshTest, AFailedRefreshKeepsTheTreeSaysSoAndIsTriedAgain) {
  OpenSettled();
  const int items = CountItems();
  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "FrameGetName");
  AddFrame("C");
  RunIdle();
  EXPECT_TRUE(Logged("Varnel: IdleRefreshCallback failed: injected host fault"));
  EXPECT_EQ(CountItems(), items) << "the tree as it was";
  EXPECT_EQ(ItemText(TreeView_GetRoot(Control(1000))), "All Frames (not up to date)");
  ExpectHostBalanced();
  EXPECT_TRUE(PumpUntil([] { return Item({"All Frames", "C"}) != nullptr; })) << "no retry";
  EXPECT_EQ(ItemText(TreeView_GetRoot(Control(1000))), "All Frames");
  ExpectHostBalanced();
}

// What the user did to the view after the last refresh is kept across closing
// and opening the dialog: closing records the view itself.
TEST_F(RefreshTest, TheViewAtClosingIsTheViewAtOpening) {
  for (int i = 0; i < 40; ++i) AddFrame("F" + std::to_string(10 + i), i % 2 == 0 ? QvxPlotType_XY : QvxPlotType_2D);
  CallEntry();
  ASSERT_TRUE(OpenDialog());
  const HWND tree = Control(1000);
  ::SendMessageW(tree, WM_COMMAND, ID_FRAME_GROUPBY_PLOTTYPE, 0);
  RunIdle();
  // No refresh after this: the groups opened, a frame selected, the view scrolled.
  TreeView_Expand(tree, Item({"All Frames", "2D"}), TVE_EXPAND);
  TreeView_Expand(tree, Item({"All Frames", "XY"}), TVE_EXPAND);
  const HTREEITEM top = Item({"All Frames", "2D", "F21"});
  ASSERT_NE(top, nullptr);
  TreeView_SelectItem(tree, Item({"All Frames", "2D", "F25"}));
  TreeView_SelectSetFirstVisible(tree, top);
  ASSERT_EQ(TreeView_GetFirstVisible(tree), top);
  Click(IDCLOSE);
  ASSERT_TRUE(DialogWindows().empty());

  ASSERT_TRUE(OpenDialog());
  const HWND reopened = Control(1000);
  EXPECT_TRUE(IsExpanded(Item({"All Frames", "2D"})));
  EXPECT_TRUE(IsExpanded(Item({"All Frames", "XY"})));
  EXPECT_EQ(ItemText(TreeView_GetSelection(reopened)), "F25");
  EXPECT_EQ(ItemText(TreeView_GetFirstVisible(reopened)), "F21");
  ExpectHostBalanced();
}

class PreDrawTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    CallEntry();
  }
};

TEST_F(PreDrawTest, AMaximizedFrameFollowsTheWorkArea) {
  const QvxUniqueID big = AddFrame("Big", QvxPlotType_XY, {Maximized("TRUE")});
  RunIdle();
  ExpectAt(big, WorkAreaFit());

  qvx::SetWorkAreaSize(1000, 700);
  RunIdle();
  ExpectAt(big, WorkAreaFit());
  EXPECT_EQ(qvx::FindFrame(big)->aux.size(), 1u) << "no saved rectangle for a maximized frame";
  ExpectHostBalanced();
}

TEST_F(PreDrawTest, AFrameAlreadyFittedIsNotWritten) {
  const QvxUniqueID big = AddFrame("Big", QvxPlotType_XY, {Maximized("TRUE")});
  const QvxUniqueID other = AddFrame("Other");
  RunIdle();
  ExpectAt(big, WorkAreaFit());

  qvx::ClearTrace();
  qvx::MoveFrame(other, 2, 2);  // a visible change elsewhere: the host redraws
  ASSERT_TRUE(qvx::RedrawPending());
  RunIdle();
  EXPECT_GT(qvx::TraceCount("WorkAreaGetDimensions"), 0) << "the upkeep ran";
  EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 0);
  EXPECT_EQ(qvx::TraceCount("AuxDataSetStrItem"), 0);
  ExpectAt(big, WorkAreaFit());
}

// The upkeep's host calls for an unchanged layout: it knows which frames are
// flagged maximized (read with one walk after frames were created or their
// items changed), and for each of them reads its flag and rectangle, however
// many frames there are; a redraw with no maximized frame costs the same at
// any size of the layout.
TEST_F(PreDrawTest, TheUpkeepCostsHostCallsInProportionToTheMaximizedFrames) {
  auto upkeepCalls = [this](int frames, int maximized) {
    qvx::ResetHost();
    qvx::SetResponder(&responder);
    CallEntry();
    std::vector<QvxUniqueID> ids;
    for (int i = 0; i < frames; ++i) {
      std::vector<qvx::AuxItem> aux;
      if (i < maximized) aux.push_back(Maximized("TRUE"));
      ids.push_back(AddFrame("F", QvxPlotType_XY, aux));
    }
    RunIdle();
    qvx::ClearTrace();
    EXPECT_FALSE(ids.empty());
    if (ids.empty()) return 0LL;
    qvx::MoveFrame(ids.back(), 2, 2);  // a visible change: the host redraws
    RunIdle();
    EXPECT_GT(qvx::TraceCount("WorkAreaGetDimensions") + qvx::TraceCount("LockStart"), 0)
        << "the upkeep ran";
    EXPECT_EQ(qvx::TraceCount("FrameSetPosAndSize"), 0) << "nothing written";
    EXPECT_EQ(qvx::TraceCount("AuxDataSetStrItem"), 0);
    EXPECT_EQ(qvx::TraceCount("FramePushTop") + qvx::TraceCount("FramePop"), 0)
        << "nothing reordered";
    return qvx::TotalCalls();
  };
  const long long plain100 = upkeepCalls(100, 0);
  const long long plain200 = upkeepCalls(200, 0);
  EXPECT_EQ(plain100, plain200) << "no maximized frame: the layout's size costs nothing";
  const long long perMaximized100 = (upkeepCalls(100, 50) - plain100) / 50;
  const long long perMaximized200 = (upkeepCalls(200, 50) - plain200) / 50;
  EXPECT_EQ(perMaximized100, perMaximized200) << "a maximized frame costs the same at any size";
  EXPECT_GT(perMaximized200, 0);
  EXPECT_LT(perMaximized200, 12) << "a reach, a rectangle, a flag";
}

class NotMaximizedTest : public PreDrawTest,
                         public ::testing::WithParamInterface<std::vector<qvx::AuxItem>> {};

TEST_P(NotMaximizedTest, IsNeverRefitted) {
  const QvxUniqueID frame = AddFrame("Plain", QvxPlotType_XY, GetParam());
  const qvx::Frame before = *qvx::FindFrame(frame);
  RunIdle();
  qvx::SetWorkAreaSize(1000, 700);
  RunIdle();
  ExpectAt(frame, {before.x, before.y, before.width, before.height});
  EXPECT_EQ(qvx::FindFrame(frame)->aux.size(), GetParam().size()) << "nothing written";
}

INSTANTIATE_TEST_SUITE_P(Flags, NotMaximizedTest,
                         ::testing::Values(std::vector<qvx::AuxItem>{},
                                           std::vector<qvx::AuxItem>{Maximized("FALSE")}),
                         [](const auto& info) {
                           return std::string(info.param.empty() ? "Absent" : "False");
                         });

// A frame flagged maximized that is off the paper (a layout file, or the
// host's own write of the flag) stays hidden: only Show or Maximize brings it
// back, so its unchecked leaf stays true. Moved back onto the paper by the
// user, it is kept fitted again.
TEST_F(PreDrawTest, AHiddenMaximizedFrameStaysHidden) {
  const QvxUniqueID hidden = AddFrame("Hidden", QvxPlotType_XY, {Maximized("TRUE")});
  qvx::MoveFrame(hidden, -100, -100);
  RunIdle();
  qvx::SetWorkAreaSize(1000, 700);
  RunIdle();
  EXPECT_EQ(qvx::FindFrame(hidden)->x, -100.0);
  EXPECT_EQ(qvx::FindFrame(hidden)->y, -100.0);

  qvx::MoveFrame(hidden, 2, 2);
  RunIdle();
  ExpectAt(hidden, WorkAreaFit());
  ExpectHostBalanced();
}

TEST_F(PreDrawTest, TheActiveFrameAndDrawingOrderAreKept) {
  const QvxUniqueID back = AddFrame("Back");
  AddFrame("Middle", QvxPlotType_XY, {Maximized("TRUE")});
  AddFrame("Front");
  qvx::ActivateFrame(back);
  RunIdle();
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();

  qvx::SetWorkAreaSize(640, 480);
  ASSERT_TRUE(qvx::RedrawPending());
  RunIdle();
  EXPECT_EQ(qvx::ActiveFrame(), back);
  EXPECT_EQ(qvx::DrawingOrder(), order);
  ExpectHostBalanced();
}

// A failure inside the upkeep is reported, the walk still completes, and the
// add-on keeps reacting to state changes afterwards.
TEST_F(PreDrawTest, AFailureInsideTheUpkeepIsReportedAndClearsItsFlags) {
  const QvxUniqueID back = AddFrame("Back");
  AddFrame("Middle", QvxPlotType_XY, {Maximized("TRUE")});
  AddFrame("Front");
  qvx::ActivateFrame(back);
  RunIdle();
  const std::vector<QvxUniqueID> order = qvx::DrawingOrder();

  qvx::InjectFault(qvx::Fault::ThrowFromCall, 1, "WorkAreaGetDimensions");
  qvx::SetWorkAreaSize(640, 480);
  RunIdle();
  EXPECT_TRUE(Logged("Varnel: PreDrawCallback failed"));
  EXPECT_EQ(qvx::DrawingOrder(), order);
  EXPECT_EQ(qvx::ActiveFrame(), back);
  ExpectHostBalanced();

  qvx::ClearTrace();
  qvx::MoveFrame(back, 4, 4);
  EXPECT_EQ(qvx::TraceCount("OnIdleQueueAddCallback"), 1) << "state changes are heard again";
  RunIdle();
}
