// TreeFixture.h: a fresh host, a real tree-view and a test owner per test.
//
// Include it from any test folder and link the target `varnel_tree_fixture`
// (it brings varnel_tree, the resources and GoogleTest). Derive from
// TreeFixture; every test then starts with:
//   - qvx::ResetHost(), the add-on registered ("Varnel", AddOnID set);
//   - a qvx::ScriptedResponder installed (responder) and a
//     CScriptedModalService installed (modal) - no modal loop can ever block;
//   - a real top-level parent window bound to classlib, so the tree's
//     notifications (TVN_BEGINDRAG, NM_RCLICK, NM_DBLCLK) reflect back to it;
//   - tree: a CQXTreeCtrl made with Create() (PreCreateWindow runs), id 1000,
//     the template's styles, owned by `owner` (a TestTreeOwner).
// After each test TearDown checks that the host audit is clean (no open lock,
// drawing on, no busy indicator, no outstanding host string or argument list,
// no audit error) and that no modal request was unexpected.
//
// Helpers:
//   AddFrame(FrameSpec)          a frame in front (the host makes it active)
//   AddDataset(title)            a dataset to attach with FrameSpec::dataset
//   InitTree()                   InitCheckTree (image list + first build)
//   Refresh(keepSaved)           tree.RefreshTree
//   Item({"All Frames", "XY", "Pressure"})  the item at that text path, or null
//   PrintTree()                  the tree as the scripts' "print tree" shows it
//   Pump()                       dispatches the thread's pending messages
//   RunIdle()                    qvx::RunIdle, then Pump
//   EnableAutoRefresh()          host state changes 5, 6, 7, 41, 42, 43 queue an
//                                idle callback that runs tree.RefreshTree(false),
//                                as the add-on's refresh scheduling does
//   ExpectAuditClean()           the TearDown check, for use inside a test
#pragma once

#include "QXTreeCtrl.h"

#include <classlib/classlib.h>
#include <qvx.h>
#include <qvx_control.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

// Holds the tree's view state and sort order, as the dialog object does.
class TestTreeOwner : public CFrameTreeOwner {
 public:
  ExpansionList& ExpansionState() override { return records; }
  SortMode GetSortMode() const override { return sortMode; }
  void SyncSortButtons() override { ++syncSortButtonsCalls; }
  std::string GetFilterText() const override { return filter; }
  void ShowFilterCounts(int listed, int total) override {
    countsListed = listed;
    countsTotal = total;
  }

  ExpansionList records;
  SortMode sortMode = SortByFrameOrder;
  int syncSortButtonsCalls = 0;
  std::string filter;  // UTF-8, as the dialog's box holds it
  int countsListed = -1;  // as last told
  int countsTotal = -1;
};

// A frame to add; shown on the paper unless hidden (then at -100, -100).
struct FrameSpec {
  std::string name = {};
  int plotType = QvxPlotType_XY;
  QvxUniqueID dataset = 0;
  int linkGroup = 1;
  std::optional<std::string> category = std::nullopt;  // the "Category" item
  std::optional<std::string> chartId = std::nullopt;   // the "ChartID" item
  bool hidden = false;
};

class TreeFixture : public ::testing::Test {
 protected:
  // dragTiming: how the tree's drags wait, scroll and expand; deferLeavesAbove:
  // the size of tree above which it defers the leaves of groups not yet open.
  explicit TreeFixture(FrameDrag::Timing dragTiming = {},
                       int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : dragTiming(dragTiming), tree(dragTiming, deferLeavesAbove) {}
  void SetUp() override;
  void TearDown() override;

  QvxUniqueID AddFrame(const FrameSpec& spec);
  QvxUniqueID AddDataset(std::optional<std::string> title);

  void InitTree() { tree.InitCheckTree(); }
  void Refresh(bool keepSaved = false) { tree.RefreshTree(keepSaved); }

  HTREEITEM Item(std::initializer_list<std::string> path);
  std::string PrintTree();

  void Pump();
  void RunIdle();
  void EnableAutoRefresh();
  void ExpectAuditClean();

  qvx::ScriptedResponder responder;
  CScriptedModalService modal;
  TestTreeOwner owner;
  CWnd parent;
  const FrameDrag::Timing dragTiming;
  CQXTreeCtrl tree;

 private:
  static void OnStateChange(int code);
  static void OnIdleRefresh(QvxArbParam fixture);

  qvx::Responder* m_previousResponder = nullptr;
  CModalService* m_previousModal = nullptr;
  bool m_refreshQueued = false;
  static TreeFixture* s_current;
};
