// TreeRefreshBench.cpp: a refresh of the frame tree after one host change,
// beside the floor, for 100, 1,000 and 10,000 frames in every grouping mode.
//
// The floor: in the same process and the same Wine, a bare tree-view with the
// dialog tree's styles and the check images of the same bitmap receives the
// same items (texts, images, item data, parent and child structure and which
// items are expanded, as the refresh just built them) through TVM_INSERTITEM after all items are
// deleted, with redrawing off; then redrawing on and one paint. The measured
// refresh is the idle refresh's RefreshTree(false) after one host change,
// followed by its paint. Runs of the two alternate; the medians are quoted.
//
// Output, one block per case:
//   refresh/floor N=1000 mode=Category: 1.3
//     refresh 10.2 ms, floor 7.9 ms, host calls per refresh 9034 (9.0N)
//     active frame alone: 0.120 ms, 1 host calls, no rebuild
// (the bold marks moved for a change of the active frame alone), then the
// growth of the refresh time from 1,000 to 10,000 frames per mode.
//
// Usage: tree_refresh_bench.exe [RUNS [MAX_N]]  (default 7 runs, N up to 10000)
#include "AddOnID.h"
#include "QXTreeCtrl.h"
#include "Floor.h"
#include "resource.h"

#include <classlib/classlib.h>
#include <qvx.h>
#include <qvx_control.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchOwner : public CFrameTreeOwner {
 public:
  ExpansionList& ExpansionState() override { return records; }
  SortMode GetSortMode() const override { return SortByFrameOrder; }
  void SyncSortButtons() override {}
  ExpansionList records;
};

// The dialog template's tree styles and about its size in pixels.
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                             TVS_HASLINES | TVS_LINESATROOT;
constexpr RECT kTreeRect{11, 33, 11 + 254, 33 + 252};
constexpr COLORREF kCheckMask = RGB(0, 128, 128);

const char* ModeName(GroupingMode mode) {
  switch (mode) {
    case GroupingMode::None: return "None";
    case GroupingMode::Dataset: return "Dataset";
    case GroupingMode::PlotType: return "PlotType";
    case GroupingMode::LinkGroup: return "LinkGroup";
    case GroupingMode::Category: return "Category";
  }
  return "?";
}

// Frames with every attribute a label is made of: a third hidden, one in
// forty maximized, datasets with and without titles, link groups, categories
// and chart ids, some names repeated.
void MakeLayout(int frames) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "bench");
  std::vector<QvxUniqueID> datasets;
  for (int d = 0; d < 12; ++d) {
    datasets.push_back(qvx::AddDataset(d % 4 == 3 ? std::nullopt
                                                  : std::optional<std::string>("Data " + std::to_string(d))));
  }
  for (int i = 0; i < frames; ++i) {
    qvx::Frame frame;
    frame.name = "Frame " + std::to_string(i % 3 == 2 ? i - 1 : i);
    frame.x = (i % 3 == 0) ? -100.0 : 1.0;
    frame.y = frame.x;
    frame.plotType = 1 + i % 5;
    frame.linkGroup = 1 + i % 9;
    if (i % 4 != 0) frame.dataset = datasets[static_cast<size_t>(i) % datasets.size()];
    if (i % 5 == 1) {
      frame.aux.push_back({"ChartID", "Chart " + std::to_string(i % 11)});
    } else if (i % 5 != 0) {
      frame.aux.push_back({"Category", "Category " + std::to_string(i % 7)});
    }
    if (i % 40 == 7) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
    qvx::AddFrame(frame);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double Ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

using floor_bench::CopyEveryItem;
using floor_bench::FloorItem;
using floor_bench::TimeFloor;

// One host change between refreshes: a frame moves by a little and back.
void OneHostChange(int run) {
  const auto frames = qvx::Frames();
  const qvx::Frame& frame = frames[static_cast<size_t>(run) % frames.size()];
  qvx::MoveFrame(frame.id, frame.x + (run % 2 == 0 ? 0.5 : -0.5), frame.y);
}

struct Case {
  double refreshMs = 0;
  double floorMs = 0;
  long long calls = 0;
  double markMs = 0;      // a change of the active frame alone
  long long markCalls = 0;
};

Case Measure(CWnd& parent, CImageList& images, int frames, GroupingMode mode, int runs) {
  MakeLayout(frames);
  BenchOwner owner;
  CQXTreeCtrl tree;
  tree.SetOwner(&owner);
  tree.Create(kTreeStyle, kTreeRect, &parent, 1000);
  tree.InitCheckTree();
  tree.SetGroupingMode(mode);
  // A user's view: the first group open and its first leaf selected.
  for (HTREEITEM group = tree.GetChildItem(tree.GetRootItem()); group != nullptr;
       group = tree.GetNextSiblingItem(group)) {
    if (tree.ItemHasChildren(group)) {
      tree.Expand(group, TVE_EXPAND);
      tree.SelectItem(tree.GetChildItem(group));
      break;
    }
  }
  tree.RefreshTree(false);  // warm up

  CTreeCtrl bare;
  bare.Create(kTreeStyle, kTreeRect, &parent, 1001);
  bare.SetImageList(&images, TVSIL_NORMAL);
  const std::vector<FloorItem> items = CopyEveryItem(tree.GetSafeHwnd());
  TimeFloor(bare.GetSafeHwnd(), items);  // warm up

  std::vector<double> refreshTimes, floorTimes;
  Case result;
  for (int run = 0; run < runs; ++run) {
    floorTimes.push_back(TimeFloor(bare.GetSafeHwnd(), items));
    OneHostChange(run);
    qvx::ClearTrace();
    const auto start = Clock::now();
    tree.RefreshTree(false);
    tree.UpdateWindow();
    refreshTimes.push_back(Ms(start));
    result.calls = qvx::TotalCalls();
  }
  result.refreshMs = Median(refreshTimes);
  result.floorMs = Median(floorTimes);

  // The active frame changes alone: the idle refresh moves the bold marks.
  std::vector<double> markTimes;
  const auto frameList = qvx::Frames();
  for (int run = 0; run < runs; ++run) {
    qvx::ActivateFrame(frameList[static_cast<size_t>(run * 7919) % frameList.size()].id);
    qvx::ClearTrace();
    const auto start = Clock::now();
    tree.MarkActiveFrame();
    tree.UpdateWindow();
    markTimes.push_back(Ms(start));
    result.markCalls = qvx::TotalCalls();
  }
  result.markMs = Median(markTimes);
  bare.DestroyWindow();
  tree.DestroyWindow();
  return result;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const int maxN = argc > 2 ? std::atoi(argv[2]) : 10000;
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWnd parent;
  const char* cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  parent.CreateEx(0, cls, "Tree bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 420, 380},
                  nullptr, 0);
  CImageList images;
  images.Create(IDB_CHECK_IMAGES, 16, 0, kCheckMask);

  const GroupingMode modes[] = {GroupingMode::None, GroupingMode::Dataset, GroupingMode::PlotType,
                                GroupingMode::LinkGroup, GroupingMode::Category};
  std::map<std::pair<int, int>, double> times;
  for (int frames : {100, 1000, 10000}) {
    if (frames > maxN) break;
    for (GroupingMode mode : modes) {
      const Case c = Measure(parent, images, frames, mode, runs);
      times[{frames, static_cast<int>(mode)}] = c.refreshMs;
      std::printf("refresh/floor N=%d mode=%s: %.1f\n", frames, ModeName(mode),
                  c.refreshMs / c.floorMs);
      std::printf("  refresh %.2f ms, floor %.2f ms, host calls per refresh %lld (%.1fN)\n",
                  c.refreshMs, c.floorMs, c.calls, static_cast<double>(c.calls) / frames);
      std::printf("  active frame alone: %.3f ms, %lld host calls, no rebuild\n", c.markMs,
                  c.markCalls);
      std::fflush(stdout);
    }
  }
  for (GroupingMode mode : modes) {
    const auto small = times.find({1000, static_cast<int>(mode)});
    const auto large = times.find({10000, static_cast<int>(mode)});
    if (small == times.end() || large == times.end()) continue;
    std::printf("growth N=1000..10000 mode=%s: N^%.2f\n", ModeName(mode),
                std::log10(large->second / small->second));
  }
  parent.DestroyWindow();
  return 0;
}
