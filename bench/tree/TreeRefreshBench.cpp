// TreeRefreshBench.cpp: how long RefreshTree takes for layouts of 10, 100 and
// 1,000 frames under grouping None and Category, in milliseconds and in host
// calls, beside the floor: inserting as many items into a bare tree-view.
//
// The build's shown test asks the host for every frame once per leaf, so the
// host calls grow with the square of the frame count; that is by design.
#include "AddOnID.h"
#include "QXTreeCtrl.h"

#include <classlib/classlib.h>
#include <qvx.h>
#include <qvx_control.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class BenchOwner : public CFrameTreeOwner {
 public:
  ExpansionList& ExpansionState() override { return records; }
  int& ExpansionStateCount() override { return count; }
  HTREEITEM& FirstVisibleItem() override { return first; }
  SortMode GetSortMode() const override { return SortByFrameOrder; }
  void SyncSortButtons() override {}
  ExpansionList records;
  int count = 0;
  HTREEITEM first = nullptr;
};

// Exposes the grouping without the refresh that SetGroupingMode runs.
class BenchTree : public CQXTreeCtrl {
 public:
  void Group(GroupingMode mode) { m_groupingMode = mode; }
};

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT;
constexpr RECT kTreeRect{10, 10, 264, 262};

void MakeLayout(int frames) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "bench");
  for (int i = 0; i < frames; ++i) {
    qvx::NewFrame frame;
    frame.name = "Frame " + std::to_string(i);
    frame.x = (i % 3 == 0) ? -100.0 : 1.0;  // a third hidden
    frame.y = frame.x;
    frame.plotType = 1 + i % 5;
    frame.aux.push_back({"Category", "Category " + std::to_string(i % 7)});
    qvx::AddFrame(frame);
  }
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Result {
  double ms = 0;
  long long calls = 0;
};

Result TimeRefresh(CWnd& parent, int frames, GroupingMode mode, int repeats) {
  MakeLayout(frames);
  BenchOwner owner;
  BenchTree tree;
  tree.SetOwner(&owner);
  tree.Create(kTreeStyle, kTreeRect, &parent, 1000);
  tree.Group(mode);
  tree.InitCheckTree();
  tree.RefreshTree(false);  // warm up
  std::vector<double> times;
  Result result;
  for (int r = 0; r < repeats; ++r) {
    qvx::ClearTrace();
    const auto start = Clock::now();
    tree.RefreshTree(false);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    result.calls = qvx::TotalCalls();
  }
  result.ms = Median(times);
  tree.DestroyWindow();
  return result;
}

double TimeBareInsert(CWnd& parent, int items, int repeats) {
  CTreeCtrl bare;
  bare.Create(kTreeStyle, kTreeRect, &parent, 1001);
  std::vector<double> times;
  for (int r = 0; r < repeats; ++r) {
    const auto start = Clock::now();
    bare.SetRedraw(FALSE);
    bare.DeleteItem(TVI_ROOT);
    const HTREEITEM root = bare.InsertItem("All Frames");
    for (int i = 0; i < items; ++i) {
      const std::string name = "Frame " + std::to_string(i);
      bare.InsertItem(TVIF_TEXT | TVIF_PARAM, name.c_str(), 0, 0, 0, 0, i + 1, root, TVI_LAST);
    }
    bare.Expand(root, TVE_EXPAND);
    bare.SetRedraw(TRUE);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  bare.DestroyWindow();
  return Median(times);
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWnd parent;
  const char* cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
  parent.CreateEx(0, cls, "Tree bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 420, 380},
                  nullptr, 0);

  std::printf("%-8s %-10s %12s %14s %16s\n", "frames", "grouping", "refresh ms", "host calls",
              "bare insert ms");
  for (int frames : {10, 100, 1000}) {
    const int repeats = frames >= 1000 ? 5 : 21;
    const double floor = TimeBareInsert(parent, frames, repeats);
    for (GroupingMode mode : {GroupingMode::None, GroupingMode::Category}) {
      const Result r = TimeRefresh(parent, frames, mode, repeats);
      std::printf("%-8d %-10s %12.2f %14lld %16.2f\n", frames,
                  mode == GroupingMode::None ? "None" : "Category", r.ms, r.calls, floor);
    }
  }
  parent.DestroyWindow();
  return 0;
}
