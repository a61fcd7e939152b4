// ActionBench.cpp: every action of the Varnel Dialog as a user makes it, for
// layouts of 1,000, 10,000 and 100,000 frames, each beside the floor.
//
// varnel.dll is loaded and driven as the host drives it (the way the add-on
// tests do): the entry is called, the dialog is opened through the host's menu
// option, and each action goes to the real windows as the user's mouse and
// keyboard would send it: a click on a check image, a right click and a menu
// choice, a drag and a release, the tree-view's own tip request. Each action is
// timed with everything it causes: the host's idle processing after it (the
// pre-draw upkeep, the idle refresh of the tree) and the paint of the tree.
// From that the time of a no-op step (idle processing with nothing to do) is
// taken away.
//
// The floor: in the same process, a bare tree-view with the dialog tree's
// styles and the check images receives every item of the dialog's tree
// grouped by plot type with the XY group open (texts, images, data, expanded
// states, in pre-order, under their parents) after all its items are
// deleted, with redrawing off; then redrawing on and one paint: what a
// rebuild of a tree that inserts every leaf costs at the least. The median of
// three is taken. The dialog's tree defers the leaves of groups not yet open
// in a large tree; they are inserted for the copy, after the last action,
// and the lines are printed then.
//
// select-all is Ctrl+A in the tree, hide-selection Hide Frame of that
// selection, select-one a plain click that ends it.
//
// The filter's steps type "777" into the filter box a key at a time (the
// names are "Frame N": about a third, then a thirtieth, then a three
// hundredth of the frames stay), then clear it with Escape.
//
// Output, per frame count, one line per action:
//   action/floor N=10000 action=check-group: 0.04
//     41.2 ms, floor 1032.0 ms, 20087 host calls
//
// Usage: tree_action_bench.exe [N...]   (default 1000 10000 100000)
// Under Wine: cmake/wine-run build/win64/bin/tree_action_bench.exe; or
// ./dev.sh bench, which runs it after the portable benchmarks.
#include <qvx.h>
#include <qvx_control.h>

#include <classlib/modal.h>
#include <settings_store.h>

#include "Floor.h"
#include "resource.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// The host goes idle until nothing is left to do, and every window has painted.
void Settle() {
  for (int round = 0; round < 8; ++round) {
    Pump();
    qvx::RunIdle();
    Pump();
    if (!qvx::IdleWorkPending()) break;
  }
}

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t caption[64] = {};
  ::GetWindowTextW(window, caption, 64);
  if (std::wstring(caption) == L"Varnel Dialog") *reinterpret_cast<HWND*>(found) = window;
  return TRUE;
}

HWND Dialog() {
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &FindDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND Tree() { return ::GetDlgItem(Dialog(), IDC_FRAME_TREE); }

std::wstring ItemText(HWND tree, HTREEITEM item) {
  wchar_t text[512] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 512;
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  return text;
}

HTREEITEM Child(HWND tree, HTREEITEM parent, const std::wstring& text) {
  for (HTREEITEM item = TreeView_GetChild(tree, parent); item != nullptr;
       item = TreeView_GetNextSibling(tree, item)) {
    if (ItemText(tree, item) == text) return item;
  }
  return nullptr;
}

POINT TextPoint(HWND tree, HTREEITEM item) {
  TreeView_EnsureVisible(tree, item);
  RECT text{};
  TreeView_GetItemRect(tree, item, &text, TRUE);
  return {text.left + 3, (text.top + text.bottom) / 2};
}

// A point on the item's check image, found by hit-testing left of its text.
POINT IconPoint(HWND tree, HTREEITEM item) {
  const POINT text = TextPoint(tree, item);
  for (int x = text.x - 4; x >= 0; --x) {
    TVHITTESTINFO hit{};
    hit.pt = {x, text.y};
    if (TreeView_HitTest(tree, &hit) == item && (hit.flags & TVHT_ONITEMICON) != 0) return hit.pt;
  }
  return text;
}

void Click(HWND tree, POINT at) {
  ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// Frames with every attribute a label is made of: a third hidden, one in
// forty maximized, datasets with and without titles, link groups, categories
// and chart ids, some names repeated; plot types 1 to 5 in turn, so that each
// plot-type group holds a fifth of the frames.
void MakeLayout(int frames) {
  qvx::ResetHost();
  std::vector<QvxUniqueID> datasets;
  for (int d = 0; d < 12; ++d) {
    datasets.push_back(qvx::AddDataset(
        d % 4 == 3 ? std::nullopt : std::optional<std::string>("Data " + std::to_string(d))));
  }
  for (int i = 0; i < frames; ++i) {
    qvx::Frame frame;
    frame.name = "Frame " + std::to_string(i % 3 == 2 ? i - 1 : i);
    frame.x = (i % 3 == 0) ? -100.0 : 1.0 + (i % 7) * 0.1;
    frame.y = frame.x;
    frame.width = 3;
    frame.height = 2;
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

// ---- The floor ---------------------------------------------------------------

using floor_bench::CopyEveryItem;
using floor_bench::FloorItem;
using floor_bench::TimeFloor;

// The floor: every item of the dialog's tree, grouped by plot type, with the
// root and the XY group open. The tree's deferred leaves are inserted for the
// copy, so it is measured last.
double MeasureFloor(HWND dialogTree) {
  std::vector<FloorItem> items = CopyEveryItem(dialogTree);
  for (FloorItem& item : items) {
    if (item.parent == 0 && item.text != L"XY") item.expanded = 0;
  }
  RECT rect{};
  ::GetWindowRect(dialogTree, &rect);
  const HWND bare = ::CreateWindowExW(
      0, WC_TREEVIEWW, L"", WS_OVERLAPPED | WS_VISIBLE | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES |
                               TVS_LINESATROOT,
      rect.left + 420, rect.top, rect.right - rect.left, rect.bottom - rect.top, nullptr, nullptr,
      nullptr, nullptr);
  const HIMAGELIST images = ImageList_LoadImageW(::GetModuleHandleW(L"varnel.dll"),
                                                 MAKEINTRESOURCEW(IDB_CHECK_IMAGES), 16, 0,
                                                 RGB(0, 128, 128), IMAGE_BITMAP, 0);
  TreeView_SetImageList(bare, images, TVSIL_NORMAL);
  std::vector<double> times;
  for (int run = 0; run < 3; ++run) times.push_back(TimeFloor(bare, items));
  // Deleting them all is part of what the floor measures; it is not timed here.
  ::DestroyWindow(bare);
  ImageList_Destroy(images);
  std::sort(times.begin(), times.end());
  return times[1];
}

// ---- One run -----------------------------------------------------------------

struct Step {
  double ms = 0;
  long long calls = 0;
};

class Run {
 public:
  explicit Run(int frames) : m_frames(frames) {}

  // Times `act` with the idle processing and paints it causes, less a no-op step.
  Step Time(const std::function<void()>& act) {
    Settle();
    const auto idleStart = Clock::now();
    Settle();
    const double noOp = Ms(idleStart);
    qvx::ClearTrace();
    const auto start = Clock::now();
    act();
    Settle();
    if (HWND tree = Tree()) ::UpdateWindow(tree);
    Step step;
    step.ms = std::max(0.0, Ms(start) - noOp);
    step.calls = qvx::TotalCalls();
    return step;
  }

  // Kept until the floor is known (Print).
  void Report(const char* action, const Step& step) { m_steps.emplace_back(action, step); }

  void Print(double floorMs) const {
    for (const auto& [action, step] : m_steps) {
      std::printf("action/floor N=%d action=%s: %.2f\n", m_frames, action, step.ms / floorMs);
      std::printf("  %.1f ms, floor %.1f ms, %lld host calls\n", step.ms, floorMs, step.calls);
    }
    std::fflush(stdout);
  }

 private:
  int m_frames;
  std::vector<std::pair<const char*, Step>> m_steps;
};

void RightClickChoose(CScriptedModalService& modal, HWND tree, HTREEITEM item,
                      std::vector<std::string> path) {
  modal.ChooseMenuItem(std::move(path));
  const POINT at = TextPoint(tree, item);
  POINT screen = at;
  ::ClientToScreen(tree, &screen);
  ::SetCursorPos(screen.x, screen.y);
  Pump();
  ::PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ::SendMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  Pump();
}

void Drag(HWND tree, HTREEITEM from, HTREEITEM to) {
  const POINT down = TextPoint(tree, from);
  const int beyond = down.x + ::GetSystemMetrics(SM_CXDRAG) + 3;
  ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(beyond, down.y));
  ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
  Pump();
  const POINT at = TextPoint(tree, to);
  ::SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  ::SendMessageW(tree, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// The tree-view's own request for an item's tip, as it sends it to its parent.
void AskTip(HWND tree, HTREEITEM item) {
  wchar_t buffer[INFOTIPSIZE] = {};
  NMTVGETINFOTIPW request{};
  request.hdr.hwndFrom = tree;
  request.hdr.idFrom = IDC_FRAME_TREE;
  request.hdr.code = TVN_GETINFOTIPW;
  request.pszText = buffer;
  request.cchTextMax = INFOTIPSIZE;
  request.hItem = item;
  TVITEMW tv{};
  tv.mask = TVIF_PARAM | TVIF_HANDLE;
  tv.hItem = item;
  ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  request.lParam = tv.lParam;
  ::SendMessageW(::GetParent(tree), WM_NOTIFY, IDC_FRAME_TREE, reinterpret_cast<LPARAM>(&request));
}

void RunFrames(int frames, qvx::ScriptedResponder& responder, CScriptedModalService& modal) {
  MakeLayout(frames);
  qvx::SetResponder(&responder);
  // A settings store of the run's own, as the sandbox gives scripted runs: the
  // dialog opens as at a first start, whatever an earlier run left, and leaves
  // nothing behind. It outlives the module, which writes its settings as it
  // unloads.
  std::string error;
  const std::unique_ptr<qvxhost::SettingsStore> settings = qvxhost::SettingsStore::Open(std::nullopt, &error);
  if (settings == nullptr) {
    std::printf("no settings store: %s\n", error.c_str());
    std::exit(1);
  }
  const HMODULE module = ::LoadLibraryW(L"varnel.dll");
  if (module == nullptr) {
    std::printf("varnel.dll not found\n");
    std::exit(1);
  }
  auto entry = reinterpret_cast<void (*)()>(
      reinterpret_cast<void*>(::GetProcAddress(module, "InitQvxAddOn113")));
  entry();
  Settle();

  Run run(frames);
  const Step open = run.Time([] {
    qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel");
  });
  if (Dialog() == nullptr) {
    std::printf("the dialog did not open\n");
    std::exit(1);
  }
  const Step group = run.Time([] {
    ::SendMessageW(Tree(), WM_COMMAND, ID_GROUP_GROUPBY_PLOTTYPE, 0);
  });
  HWND tree = Tree();
  const HTREEITEM root = TreeView_GetRoot(tree);
  // The group of XY frames, open (the first opening of a group inserts its
  // leaves in a large tree), with one of its frames selected: a user's view.
  const HTREEITEM xy = Child(tree, root, L"XY");
  const Step openGroup = run.Time([&] { TreeView_Expand(tree, xy, TVE_EXPAND); });
  TreeView_SelectItem(tree, TreeView_GetChild(tree, xy));
  Settle();
  run.Report("open", open);
  run.Report("group-by", group);
  run.Report("open-group", openGroup);

  const QvxUniqueID moved = qvx::Frames()[static_cast<size_t>(frames / 2)].id;
  run.Report("refresh-one-change", run.Time([moved] {
    const qvx::Frame frame = *qvx::FindFrame(moved);
    qvx::MoveFrame(moved, frame.x + 0.25, frame.y);
  }));
  run.Report("active-frame", run.Time([] {
    const auto list = qvx::Frames();
    qvx::ActivateFrame(list[list.size() / 3].id);
  }));

  auto item = [&](const std::wstring& group, int index) {
    HTREEITEM it = TreeView_GetChild(Tree(), Child(Tree(), TreeView_GetRoot(Tree()), group));
    for (int i = 0; i < index && it != nullptr; ++i) it = TreeView_GetNextSibling(Tree(), it);
    return it;
  };
  // Frame index 3 is the XY group's second listed frame under frame order.
  run.Report("check-frame", run.Time([&] { Click(Tree(), IconPoint(Tree(), item(L"XY", 1))); }));
  run.Report("check-group", run.Time([&] {
    Click(Tree(), IconPoint(Tree(), Child(Tree(), TreeView_GetRoot(Tree()), L"XY")));
  }));
  run.Report("check-all", run.Time([&] { Click(Tree(), IconPoint(Tree(), TreeView_GetRoot(Tree()))); }));
  run.Report("check-all-again", run.Time([&] {
    Click(Tree(), IconPoint(Tree(), TreeView_GetRoot(Tree())));
  }));

  struct Command {
    const char* name;
    std::vector<std::string> path;
  };
  const Command commands[] = {
      {"show-only-group", {"Show Only"}},
      {"show-group", {"Show Group"}},
      {"cascade-group", {"Cascade Shown Frames"}},
      {"tile-group", {"Tile Shown Frames Vertically"}},
      {"fit-group", {"Fit Shown Frames to Workarea"}},
  };
  for (const Command& command : commands) {
    run.Report(command.name, run.Time([&] {
      RightClickChoose(modal, Tree(), Child(Tree(), TreeView_GetRoot(Tree()), L"2D"), command.path);
    }));
  }
  run.Report("edit-category-group", run.Time([&] {
    responder.AnswerText("Edited");
    RightClickChoose(modal, Tree(), Child(Tree(), TreeView_GetRoot(Tree()), L"Sketch"),
                     {"Edit Category..."});
  }));
  run.Report("drop-reorder", run.Time([&] { Drag(Tree(), item(L"XY", 4), item(L"XY", 1)); }));
  run.Report("drop-regroup", run.Time([&] {
    Drag(Tree(), item(L"XY", 2), Child(Tree(), TreeView_GetRoot(Tree()), L"Polar"));
  }));
  run.Report("tip-root", run.Time([] { AskTip(Tree(), TreeView_GetRoot(Tree())); }));
  run.Report("tip-frame", run.Time([&] { AskTip(Tree(), item(L"XY", 1)); }));
  // Ctrl+A in the tree, then Hide Frame of the whole selection, then a plain
  // click that selects one frame again.
  run.Report("select-all", run.Time([] {
    BYTE saved[256];
    ::GetKeyboardState(saved);
    BYTE state[256];
    std::copy(std::begin(saved), std::end(saved), state);
    state[VK_CONTROL] = 0x80;
    ::SetKeyboardState(state);
    ::SendMessageW(Tree(), WM_KEYDOWN, 'A', 1);
    ::SetKeyboardState(saved);
  }));
  run.Report("hide-selection", run.Time([&] {
    RightClickChoose(modal, Tree(), item(L"XY", 1), {"Hide Frame"});
  }));
  run.Report("select-one", run.Time([&] {
    // On a name the tree-view follows the press until the release, which is
    // queued first.
    const POINT at = TextPoint(Tree(), item(L"XY", 2));
    ::PostMessageW(Tree(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    ::SendMessageW(Tree(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
  }));
  // Typing in the filter box, a key at a time, and Escape that clears it.
  HWND box = ::GetDlgItem(Dialog(), IDC_FILTER);
  ::SetFocus(box);
  run.Report("filter-type-first", run.Time([box] { ::SendMessageW(box, WM_CHAR, L'7', 1); }));
  run.Report("filter-type-second", run.Time([box] { ::SendMessageW(box, WM_CHAR, L'7', 1); }));
  run.Report("filter-type-third", run.Time([box] { ::SendMessageW(box, WM_CHAR, L'7', 1); }));
  run.Report("filter-clear", run.Time([box] { ::SendMessageW(box, WM_KEYDOWN, VK_ESCAPE, 1); }));
  run.Report("close", run.Time([] {
    ::SendMessageW(::GetDlgItem(Dialog(), IDCLOSE), BM_CLICK, 0, 0);
  }));
  run.Report("reopen", run.Time([] {
    qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel");
  }));
  run.Print(MeasureFloor(Tree()));
  ::SendMessageW(::GetDlgItem(Dialog(), IDCLOSE), BM_CLICK, 0, 0);
  Settle();
  qvx::ResetHost();
  ::FreeLibrary(module);
}

}  // namespace

int main(int argc, char** argv) {
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES};
  ::InitCommonControlsEx(&controls);
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {1000, 10000, 100000};
  qvx::ScriptedResponder responder;
  CScriptedModalService modal;
  AfxSetModalService(&modal);
  for (const int frames : counts) RunFrames(frames, responder, modal);
  AfxSetModalService(nullptr);
  return 0;
}
