// DetailTipBench.cpp: what an item's tip costs for layouts of 100, 1,000,
// 10,000 and 100,000 frames: the tip of one frame and of the root (every
// frame), in milliseconds and in host calls. A frame's tip reads that frame
// alone; the root's counts are the tree's own.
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

constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT;
constexpr RECT kTreeRect{10, 10, 264, 262};

std::vector<QvxUniqueID> MakeLayout(int frames) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "bench");
  std::vector<QvxUniqueID> ids;
  for (int i = 0; i < frames; ++i) {
    qvx::Frame frame;
    frame.name = "Frame " + std::to_string(i);
    frame.x = (i % 3 == 0) ? -100.0 : 1.0;  // a third hidden
    frame.y = frame.x;
    frame.aux.push_back({"Category", "Category " + std::to_string(i % 7)});
    ids.push_back(qvx::AddFrame(frame));
  }
  return ids;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Result {
  double ms = 0;
  long long calls = 0;
};

// The tip the tree gives for `item`, asked of its parent as the tree-view asks.
std::string Tip(CQXTreeCtrl& tree, CWnd& parent, HTREEITEM item) {
  wchar_t buffer[INFOTIPSIZE] = {};
  NMTVGETINFOTIPW request{};
  request.hdr.hwndFrom = tree.GetSafeHwnd();
  request.hdr.idFrom = 1000;
  request.hdr.code = TVN_GETINFOTIPW;
  request.pszText = buffer;
  request.cchTextMax = INFOTIPSIZE;
  request.hItem = item;
  request.lParam = static_cast<LPARAM>(tree.GetItemData(item));
  ::SendMessageW(parent.GetSafeHwnd(), WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&request));
  return WideToUtf8(buffer);
}

Result TimeTip(CQXTreeCtrl& tree, CWnd& parent, HTREEITEM item, int repeats) {
  std::vector<double> times;
  Result result;
  for (int r = 0; r < repeats; ++r) {
    qvx::ClearTrace();
    const auto start = Clock::now();
    const std::string tip = Tip(tree, parent, item);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    result.calls = qvx::TotalCalls();
    if (tip.empty()) std::printf("no tip!\n");
  }
  result.ms = Median(times);
  return result;
}

}  // namespace

int main() {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  CWnd parent;
  const char* cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW));
  parent.CreateEx(0, cls, "Tip bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 40, 420, 380},
                  nullptr, 0);

  std::printf("%-8s %14s %14s %14s %14s\n", "frames", "frame tip ms", "host calls", "root tip ms",
              "host calls");
  for (int frames : {100, 1000, 10000, 100000}) {
    const std::vector<QvxUniqueID> ids = MakeLayout(frames);
    CQXTreeCtrl tree;
    tree.Create(kTreeStyle, kTreeRect, &parent, 1000);
    tree.InitCheckTree();
    const HTREEITEM root = tree.GetRootItem();
    // The back frame: the last leaf, by frame order.
    const HTREEITEM last = tree.ReachLeaf(ids.front());
    const int repeats = frames >= 10000 ? 5 : 21;
    const Result frame = TimeTip(tree, parent, last, repeats);
    const Result all = TimeTip(tree, parent, root, repeats);
    std::printf("%-8d %14.2f %14lld %14.2f %14lld\n", frames, frame.ms, frame.calls, all.ms,
                all.calls);
    tree.DestroyWindow();
  }
  parent.DestroyWindow();
  return 0;
}
