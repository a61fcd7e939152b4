/*
 * Runs the host's main window: it builds the menu bar, turns menu choices, accelerators and window
 * messages into changes to the layout, and shows the outcome in the title and status bar. Windows
 * calls Proc, which finds the object behind the window and hands the message to Handle; commands
 * go on to OnCommand and from there to the chosen action or add-on option. Questions and errors go
 * through ui_, so the same code serves a person and a script. The menus and addOnItems_ must
 * agree, so RefreshAddOnMenus rebuilds the add-on part of both together. RegisterClass must
 * succeed before Create, and Create before any sizing or drawing.
 */
#include "main_window.h"

#include "layout_ops.h"
#include "log_caught.h"
#include "text.h"

#include <classlib/cstring.h>
#include <model_types.h>
#include <qvx_control.h>

#include <commctrl.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iterator>

namespace qvxhost {

namespace {

// Ids without a value count up from the one before, so File runs from 100 to 104 and Frame from
// 200 to 204. The plot types take 211 to 215, which new Frame commands must not reach. No command
// may have id 0, because FindMenuCommand returns 0 for "not found".
enum : UINT {
  kFileNew = 100, kFileOpen, kFileSave, kFileSaveAs, kFileExit,
  kFrameNew = 200, kFrameDelete, kFrameRename, kFrameLink, kFrameDataset,
  kPlotTypeFirst = 210,  // + plot type (1..5)
  kViewFit = 300, kViewZoomIn, kViewZoomOut,
  kHelpAbout = 900,
  kToolsNone = 990,    // the grayed placeholder of an empty Tools menu
  kAddOnFirst = 1000,  // + index into addOnItems_
};
constexpr int kWorkAreaId = 1;
constexpr int kStatusId = 2;
constexpr double kZoomStep = 1.25;  // View > Zoom In multiplies by it, Zoom Out divides
// The zooms keep the paper's longer side between these many pixels: below, the
// frames are specks; above, the work area's integer pixel coordinates (and
// GDI's) would overflow and draw nonsense. Fit Paper always gets back.
constexpr double kMinPaperPixels = 16;
constexpr double kMaxPaperPixels = 1 << 20;

// Whether one more zoom by factor keeps the paper within those limits.
bool CanZoom(double factor) {
  // The longer side in pixels is its paper length times the zoom. A side now 18 pixels long would
  // shrink to 14.4 with factor 0.8, below 16, so that zoom is refused.
  double width = 0, height = 0;
  qvx::PaperSize(&width, &height);
  const double side = std::max(width, height) * qvx::CurrentView().zoom * factor;
  return side >= kMinPaperPixels && side <= kMaxPaperPixels;
}

void Append(HMENU menu, UINT id, const wchar_t* text) { AppendMenuW(menu, MF_STRING, id, text); }

// The menus' keyboard accelerators; each menu item names its own after a tab,
// as Windows shows them. Plus and minus are taken from the main keyboard (with
// or without Shift) and from the numeric keypad.
constexpr ACCEL Accel(int flags, int key, UINT command) {
  // The parameters are ints and ACCEL's fields are narrower, which a braced initializer rejects
  // without the casts.
  return {static_cast<BYTE>(flags), static_cast<WORD>(key), static_cast<WORD>(command)};
}
// Windows compares the modifier keys exactly, so Ctrl+Shift+Plus needs an entry of its own beside
// Ctrl+Plus.
constexpr ACCEL kAccelerators[] = {
    Accel(FVIRTKEY | FCONTROL, 'N', kFileNew),
    Accel(FVIRTKEY | FCONTROL, 'O', kFileOpen),
    Accel(FVIRTKEY | FCONTROL, 'S', kFileSave),
    Accel(FVIRTKEY, VK_DELETE, kFrameDelete),
    Accel(FVIRTKEY | FCONTROL, VK_OEM_PLUS, kViewZoomIn),
    Accel(FVIRTKEY | FCONTROL | FSHIFT, VK_OEM_PLUS, kViewZoomIn),
    Accel(FVIRTKEY | FCONTROL, VK_ADD, kViewZoomIn),
    Accel(FVIRTKEY | FCONTROL, VK_OEM_MINUS, kViewZoomOut),
    Accel(FVIRTKEY | FCONTROL, VK_SUBTRACT, kViewZoomOut),
    Accel(FVIRTKEY, VK_F1, kHelpAbout),
};

// Cuts at the last separator of either kind, so "C:\a/b.txt" gives "b.txt"; a path without one is
// returned whole.
std::string FileName(const std::string& path) {
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Must run before Create, and once per process: registering a class name again fails and would be
// reported as false here.
bool MainWindow::RegisterClass(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = Proc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  // Windows takes a system colour in place of a brush only as the colour's number plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  return RegisterClassExW(&wc) != 0 && WorkArea::RegisterClass(instance);
}

// Frees just the accelerator table. A menu bar attached to a window is destroyed by the system
// together with that window.
MainWindow::~MainWindow() {
  if (accelerators_) DestroyAcceleratorTable(accelerators_);
}

// The window is created hidden, so the caller can size and fill it before showing it.
bool MainWindow::Create(int workWidth, int workHeight, bool useDefaultPlace, int x, int y) {
  BuildMenuBar();
  if (!accelerators_) {
    // CreateAcceleratorTableW takes a pointer to non-const entries, so the constant table is
    // copied first.
    ACCEL table[std::size(kAccelerators)];
    std::copy(std::begin(kAccelerators), std::end(kAccelerators), table);
    accelerators_ = CreateAcceleratorTableW(table, static_cast<int>(std::size(table)));
  }
  const int px = useDefaultPlace ? CW_USEDEFAULT : x, py = useDefaultPlace ? CW_USEDEFAULT : y;
  CreateWindowExW(0, kClassName, L"Quorvix", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, px, py, 640, 480, nullptr,
                  menuBar_, GetModuleHandleW(nullptr), this);
  // Proc stores the handle in hwnd_ while CreateWindowExW is still running, which is why the
  // call's result is not kept. The status bar and work area are made in that same call, so the
  // sizing below can measure them.
  if (!hwnd_) return false;
  SetWorkAreaPixels(workWidth, workHeight);
  UpdateTitleAndStatus();
  return true;
}

void MainWindow::BuildMenuBar() {
  menuBar_ = CreateMenu();
  HMENU file = CreatePopupMenu();
  // The text after the tab is display only; the key itself works through kAccelerators, so a
  // change to one needs the same change in the other.
  Append(file, kFileNew, L"&New\tCtrl+N");
  Append(file, kFileOpen, L"&Open...\tCtrl+O");
  Append(file, kFileSave, L"&Save\tCtrl+S");
  Append(file, kFileSaveAs, L"Save &As...");
  AppendMenuW(file, MF_SEPARATOR, 0, nullptr);
  Append(file, kFileExit, L"E&xit");
  HMENU frame = CreatePopupMenu();
  Append(frame, kFrameNew, L"&New Frame");
  Append(frame, kFrameDelete, L"&Delete Frame\tDel");
  Append(frame, kFrameRename, L"&Rename...");
  HMENU types = CreatePopupMenu();
  // Each id is kPlotTypeFirst plus the plot type, which lets OnCommand get the type back by
  // subtraction: 212 means type 2.
  for (int t = QvxPlotType_3D; t <= QvxPlotType_Polar; ++t)
    Append(types, kPlotTypeFirst + t, Utf8ToWide(qvx::model::PlotTypeName(t)).c_str());
  AppendMenuW(frame, MF_POPUP, reinterpret_cast<UINT_PTR>(types), L"&Plot Type");
  Append(frame, kFrameLink, L"&Link Group...");
  Append(frame, kFrameDataset, L"&Attach Dataset...");
  HMENU view = CreatePopupMenu();
  Append(view, kViewFit, L"&Fit Paper");
  Append(view, kViewZoomIn, L"Zoom &In\tCtrl+Plus");
  Append(view, kViewZoomOut, L"Zoom &Out\tCtrl+Minus");
  // Tools starts empty; RefreshAddOnMenus gives it either add-on options or the grayed
  // placeholder.
  HMENU tools = CreatePopupMenu();
  HMENU help = CreatePopupMenu();
  Append(help, kHelpAbout, L"&About\tF1");
  // Indexed by standard-menu number, the same number add-on options are registered under. Unused
  // entries stay null, so loops over the whole array must test for that.
  popups_[QvxStandardMenu_File] = file;
  popups_[QvxStandardMenu_Frame] = frame;
  popups_[QvxStandardMenu_View] = view;
  popups_[QvxStandardMenu_Tools] = tools;
  popups_[QvxStandardMenu_Help] = help;
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"&File");
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(frame), L"F&rame");
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(view), L"&View");
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(tools), L"&Tools");
  AppendMenuW(menuBar_, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"&Help");
}

void MainWindow::RefreshAddOnMenus() {
  // Remove the add-on options appended last time (and their separators), then
  // append the host's current list, so the bar always shows what is registered.
  for (int m : {QvxStandardMenu_File, QvxStandardMenu_Frame, QvxStandardMenu_View, QvxStandardMenu_Tools,
                QvxStandardMenu_Help}) {
    HMENU popup = popups_[m];
    // Runs from the last item to the first, because deleting an item moves the later ones down and
    // a forward loop would skip some.
    for (int i = GetMenuItemCount(popup) - 1; i >= 0; --i) {
      const UINT id = GetMenuItemID(popup, i);
      // GetMenuItemID gives -1 for an item that opens a submenu. As an unsigned number that is
      // above kAddOnFirst, so without the test Plot Type would be deleted from the Frame menu. The
      // placeholder's id lies below kAddOnFirst and has to be named separately.
      if ((id >= kAddOnFirst && id != static_cast<UINT>(-1)) || id == kToolsNone)
        DeleteMenu(popup, i, MF_BYPOSITION);
    }
    const int n = GetMenuItemCount(popup);
    if (n > 0 && (GetMenuState(popup, n - 1, MF_BYPOSITION) & MF_SEPARATOR) &&
        m != QvxStandardMenu_File)
      DeleteMenu(popup, n - 1, MF_BYPOSITION);
  }
  // Cleared along with the menu items, because an item's id is its index here. Ids can therefore
  // change with each refresh, and one looked up earlier may afterwards mean another option.
  addOnItems_.clear();
  for (int m : {QvxStandardMenu_File, QvxStandardMenu_Frame, QvxStandardMenu_View, QvxStandardMenu_Tools,
                QvxStandardMenu_Help}) {
    const auto options = qvx::MenuOptions(m);
    if (options.empty()) continue;
    HMENU popup = popups_[m];
    // Sets the add-on options apart from the host's own items; an empty popup, such as Tools, gets
    // no leading separator.
    if (GetMenuItemCount(popup) > 0) AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
    for (const auto& o : options) {
      // The id comes from the list's size before the push below, so the first option gets 1000 and
      // finds its entry at index 0. Swapping the two lines would shift every id by one.
      Append(popup, kAddOnFirst + static_cast<UINT>(addOnItems_.size()), Utf8ToWide(o.text).c_str());
      addOnItems_.push_back({m, o.text});
    }
  }
  // An empty Tools menu says why it is empty instead of opening as nothing.
  HMENU tools = popups_[QvxStandardMenu_Tools];
  // Checked after the options are appended, so the placeholder appears only when no menu item was
  // added to Tools.
  if (GetMenuItemCount(tools) == 0)
    AppendMenuW(tools, MF_STRING | MF_GRAYED, kToolsNone,
                qvx::RegisteredAddOns().empty() ? L"(no add-ons loaded)" : L"(no add-on options)");
  if (hwnd_) DrawMenuBar(hwnd_);
}

// Returns the id of the first match even when that item is grayed, and reports the gray state
// through grayed; callers must check both. The state is the one last set, so call PrepareMenus
// first.
UINT MainWindow::FindMenuCommand(const std::string& text, bool* grayed) const {
  *grayed = false;
  // Exact texts first, then as the user reads them, in menu order.
  for (int pass = 0; pass < 2; ++pass) {
    // Serves as a queue: submenus are added at the end and visited after the menus already
    // waiting. The loop uses an index because push_back may move the elements and invalidate
    // iterators.
    std::vector<HMENU> stack = {menuBar_};
    for (size_t k = 0; k < stack.size(); ++k) {
      HMENU menu = stack[k];
      const int n = GetMenuItemCount(menu);
      for (int i = 0; i < n; ++i) {
        wchar_t buf[256] = {};
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE;
        info.dwTypeData = buf;
        // GetMenuItemInfoW overwrites cch with the text's length, so info is set up afresh for
        // each item.
        info.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info)) continue;
        // An item that opens a submenu has no command of its own, so its text is not compared;
        // only its contents are searched.
        if (info.hSubMenu) {
          stack.push_back(info.hSubMenu);
          continue;
        }
        if (info.fType & MFT_SEPARATOR) continue;
        const std::string item = WideToUtf8(buf);
        const bool match = pass == 0 ? item == text : PlainMenuText(item) == PlainMenuText(text);
        if (match) {
          *grayed = (info.fState & MFS_GRAYED) != 0;
          return info.wID;
        }
      }
    }
  }
  return 0;
}

// Works from the outside in reverse: the work area's size plus its border and the status bar gives
// the client area, and the frame and menu are added to that. The system may still limit the
// window's size, so a caller that needs the exact size has to measure it afterwards, as main does.
void MainWindow::SetWorkAreaPixels(int width, int height) {
  // Two rounds: the menu bar may wrap once the window has its new width.
  for (int round = 0; round < 2; ++round) {
    RECT status{};
    GetWindowRect(status_, &status);
    RECT work{};
    GetWindowRect(workArea_.hwnd(), &work);
    RECT workClient{};
    GetClientRect(workArea_.hwnd(), &workClient);
    // The work area's window may have a border, which is the difference between its outer and
    // client size and must be added to the pixels asked for.
    const int edgeW = (work.right - work.left) - workClient.right;
    const int edgeH = (work.bottom - work.top) - workClient.bottom;
    RECT wanted = {0, 0, width + edgeW, height + edgeH + (status.bottom - status.top)};
    // TRUE allows for a menu, but for one row of it only; the second round makes up for further
    // rows.
    AdjustWindowRectEx(&wanted, static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)), TRUE,
                       static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_EXSTYLE)));
    // In the second round these measure the result of the first resize, since SetWindowPos has
    // finished by then.
    RECT client{}, window{};
    GetClientRect(hwnd_, &client);
    GetWindowRect(hwnd_, &window);
    // Correct by what the client area really lacks (menu wrapping).
    const int needW = width + edgeW, needH = height + edgeH + (status.bottom - status.top);
    // Adds the shortfall to the present size. If the menu wrapped and took 20 pixels, the client
    // area is 20 too low and cy becomes 20 more than the current height.
    const int cx = (window.right - window.left) + (needW - client.right);
    const int cy = (window.bottom - window.top) + (needH - client.bottom);
    if (round == 0)
      SetWindowPos(hwnd_, nullptr, 0, 0, wanted.right - wanted.left, wanted.bottom - wanted.top,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    else if (client.right != needW || client.bottom != needH)
      SetWindowPos(hwnd_, nullptr, 0, 0, cx, cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void MainWindow::Layout() {
  RECT client;
  GetClientRect(hwnd_, &client);
  // A status bar places itself along the parent's bottom edge when it gets WM_SIZE, so this must
  // come before its height is read.
  SendMessageW(status_, WM_SIZE, 0, 0);
  RECT status;
  GetWindowRect(status_, &status);
  const int statusH = status.bottom - status.top;
  // In a window lower than the status bar the difference would be negative, so the height stops at
  // 0.
  MoveWindow(workArea_.hwnd(), 0, 0, client.right, std::max<LONG>(0, client.bottom - statusH), TRUE);
  // These are right edges, not widths: a client width of 800 gives parts ending at 400 and 600,
  // and -1 extends the last to the window's edge.
  const int parts[] = {client.right / 2, client.right * 3 / 4, -1};
  SendMessageW(status_, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
}

// Reads the title back from the window instead of composing it again; text beyond 511 characters
// is cut off.
std::string MainWindow::Title() const {
  wchar_t text[512] = {};
  if (hwnd_) GetWindowTextW(hwnd_, text, static_cast<int>(std::size(text)));
  return WideToUtf8(text);
}

void MainWindow::UpdateTitleAndStatus() {
  if (!hwnd_) return;
  const std::string path = DocumentPath();
  // A changed layout saved as C:\work\a.lay shows "Quorvix - a.lay*", and one without a path shows
  // "Quorvix - Untitled*".
  const std::string title =
      "Quorvix - " + (path.empty() ? std::string("Untitled") : FileName(path)) + (DocumentChanged() ? "*" : "");
  SetWindowTextW(hwnd_, Utf8ToWide(title).c_str());
  std::string active = "No active frame";
  if (auto f = qvx::FindFrame(qvx::ActiveFrame())) active = "Active: " + f->name;
  const size_t count = qvx::Frames().size();
  const std::string frames = std::to_string(count) + (count == 1 ? " frame" : " frames");
  double w = 0, h = 0;
  qvx::PaperSize(&w, &h);
  char paper[64];
  std::snprintf(paper, sizeof paper, "Paper %g x %g", w, h);
  // The converted text is a temporary that lives until the end of the statement. That is long
  // enough because SendMessageW returns only after the status bar has handled the message.
  SendMessageW(status_, SB_SETTEXTW, 0, reinterpret_cast<LPARAM>(Utf8ToWide(active).c_str()));
  SendMessageW(status_, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(Utf8ToWide(frames).c_str()));
  SendMessageW(status_, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(Utf8ToWide(paper).c_str()));
}

void MainWindow::Redraw() {
  workArea_.Render();
  UpdateTitleAndStatus();
}

// A C++ exception must not travel through the Windows code that called this procedure, and leaving
// a noexcept function would end the program. Each one is therefore caught here, logged, and
// answered with 0.
LRESULT CALLBACK MainWindow::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  MainWindow* self = nullptr;
  try {
    if (msg == WM_NCCREATE) {
      // The pointer is the last argument Create passed to CreateWindowExW. Storing the handle now
      // lets Handle use hwnd_ from WM_CREATE on.
      self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams);
      self->hwnd_ = hwnd;
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE, when no object is
    // attached yet.
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->Handle(msg, wp, lp);
  } catch (const std::exception& e) {
    LogCaught("main window");
    if (self) {
      try {
        // Showing the error can itself throw, so it has a try block of its own; that second
        // failure is only logged.
        self->ReportError(e.what());
      } catch (...) {
        LogCaught("main window's error report");
      }
    }
    return 0;
  } catch (...) {
    LogCaught("main window");
    return 0;
  }
}

LRESULT MainWindow::Handle(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_CREATE:
      // Created without a size; Layout places it when WM_SIZE arrives.
      status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kStatusId)),
                                GetModuleHandleW(nullptr), nullptr);
      workArea_.Create(hwnd_, kWorkAreaId);
      return 0;
    case WM_SIZE: Layout(); return 0;
    case WM_COMMAND:
      // The high word is 0 for a menu choice and 1 for an accelerator; other values are
      // notifications from controls and are ignored.
      if (HIWORD(wp) == 0 || HIWORD(wp) == 1) OnCommand(LOWORD(wp));
      return 0;
    case WM_INITMENUPOPUP: OnInitMenuPopup(reinterpret_cast<HMENU>(wp)); return 0;
    case WM_SETCURSOR:
      if (qvx::BusyShown()) {
        SetCursor(LoadCursorW(nullptr, IDC_WAIT));
        // TRUE ends the handling here. Passing the message on would let the default procedure put
        // the class's arrow back at the next mouse move.
        return TRUE;
      }
      break;
    case WM_CLOSE:
      // File > Exit and the close box; a close the user cancelled keeps the window.
      if (MayDiscardLayout()) DestroyWindow(hwnd_);
      return 0;
    // Puts WM_QUIT in the queue, which is what makes InteractiveLoop return.
    case WM_DESTROY: PostQuitMessage(0); return 0;
    default: break;
  }
  return DefWindowProcW(hwnd_, msg, wp, lp);
}

// Updates the host's items in all menus, whichever popup is opening. The add-on options are
// rebuilt only for Tools, but that rebuild covers the other popups too.
void MainWindow::OnInitMenuPopup(HMENU popup) {
  if (popup == popups_[QvxStandardMenu_Tools]) RefreshAddOnMenus();
  EnableMenuItem(popups_[QvxStandardMenu_View], kViewZoomIn,
                 MF_BYCOMMAND | (CanZoom(kZoomStep) ? MF_ENABLED : MF_GRAYED));
  EnableMenuItem(popups_[QvxStandardMenu_View], kViewZoomOut,
                 MF_BYCOMMAND | (CanZoom(1 / kZoomStep) ? MF_ENABLED : MF_GRAYED));
  const auto active = qvx::FindFrame(qvx::ActiveFrame());
  const UINT state = active ? MF_ENABLED : MF_GRAYED;
  for (UINT id : {kFrameDelete, kFrameRename, kFrameLink, kFrameDataset})
    EnableMenuItem(popups_[QvxStandardMenu_Frame], id, MF_BYCOMMAND | state);
  for (int t = QvxPlotType_3D; t <= QvxPlotType_Polar; ++t) {
    const UINT id = kPlotTypeFirst + static_cast<UINT>(t);
    // The plot types sit in a submenu that is not kept in popups_. A search by command from the
    // menu bar goes down into submenus and finds them.
    EnableMenuItem(menuBar_, id, MF_BYCOMMAND | state);
    CheckMenuItem(menuBar_, id, MF_BYCOMMAND | (active && active->plotType == t ? MF_CHECKED : MF_UNCHECKED));
  }
}

void MainWindow::PrepareMenus() {
  for (HMENU popup : popups_)
    if (popup) OnInitMenuPopup(popup);
}

// Ids are sorted by range first: add-on options, then plot types, then the fixed commands. An id
// that fits none of them does nothing.
void MainWindow::OnCommand(UINT id) {
  // The first test must come first, as the unsigned subtraction would wrap for smaller ids. An id
  // past the end of the list, left from a longer menu, falls through and is ignored.
  if (id >= kAddOnFirst && id - kAddOnFirst < addOnItems_.size()) {
    // Taken as a copy, so that the item stays valid even if the menus are refreshed and the list
    // cleared while the option runs.
    const AddOnItem item = addOnItems_[id - kAddOnFirst];
    qvx::ChooseMenuOption(item.standardMenu, item.text);
    return;
  }
  if (id > kPlotTypeFirst && id <= kPlotTypeFirst + static_cast<UINT>(QvxPlotType_Polar)) {
    SetPlotType(static_cast<int>(id - kPlotTypeFirst));
    return;
  }
  switch (id) {
    case kFileNew: NewLayout(); break;
    case kFileOpen: OpenLayout(); break;
    case kFileSave: SaveLayout(false); break;
    case kFileSaveAs: SaveLayout(true); break;
    // Posted, not sent, so the close is handled after this command has returned; it then meets the
    // same question as the close box.
    case kFileExit: PostMessageW(hwnd_, WM_CLOSE, 0, 0); break;
    case kFrameNew: NewFrame(); break;
    case kFrameDelete: DeleteFrame(); break;
    case kFrameRename: RenameFrame(); break;
    case kFrameLink: SetLinkGroup(); break;
    case kFrameDataset: AttachDataset(); break;
    case kViewFit: QvxUtilWorkViewFitPaper(); break;
    case kViewZoomIn: Zoom(kZoomStep); break;
    case kViewZoomOut: Zoom(1 / kZoomStep); break;
    case kHelpAbout: About(); break;
    default: break;
  }
  UpdateTitleAndStatus();
}

void MainWindow::ReportError(const std::string& text) { ui_.MessageBox(text, QvxMessageBox_Error); }

// True means the key has already been turned into WM_COMMAND, so the caller must not dispatch the
// message too. Messages without a window are refused.
bool MainWindow::TranslateAccelerators(MSG& msg) {
  if (!accelerators_ || !hwnd_ || !msg.hwnd || (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))) return false;
  return ::TranslateAcceleratorW(hwnd_, accelerators_, &msg) != 0;
}

bool MainWindow::MayDiscardLayout() {
  if (!askBeforeDiscarding_ || !DocumentChanged()) return true;
  const std::string path = DocumentPath();
  const std::string name = path.empty() ? std::string("Untitled") : FileName(path);
  switch (ui_.AskSaveChanges("Save changes to " + name + "?")) {
    // The layout may go only once it is really saved: a cancelled file choice or a failed write
    // gives false and keeps it.
    case SaveAnswer::Yes: return SaveLayout(false);
    case SaveAnswer::No: return true;
    case SaveAnswer::Cancel: break;
  }
  return false;
}

void MainWindow::NewLayout() {
  if (MayDiscardLayout()) ClearLayout();
}

void MainWindow::OpenLayout() {
  if (!MayDiscardLayout()) return;
  std::string path;
  // Cancelling the file choice leaves the current layout in place, even when the user has just
  // agreed to discard it.
  if (!ui_.ChooseFile(false, DocumentPath(), &path)) return;
  if (auto error = OpenDocument(path)) ReportError("The layout could not be opened.\n" + *error);
}

bool MainWindow::SaveLayout(bool askName) {
  std::string path = DocumentPath();
  // The file is asked for only by Save As or when the layout has no path yet. A cancelled choice
  // returns false without a message.
  if ((askName || path.empty()) && !ui_.ChooseFile(true, path, &path)) return false;
  if (auto error = SaveDocument(path)) {
    ReportError("The layout could not be saved.\n" + *error);
    return false;
  }
  return true;
}

void MainWindow::NewFrame() {
  qvx::Frame f;
  // The counter never goes down, so a deleted frame's number is not used again by this command.
  f.name = "Frame " + std::to_string(++newFrameCount_);
  f.plotType = QvxPlotType_XY;
  // Each new frame a little below and right of the last, so none hides another.
  const double step = 0.25 * ((newFrameCount_ - 1) % 12);
  f.x = 1.0 + step;
  f.y = 1.0 + step;
  f.width = 3.0;
  f.height = 2.25;
  qvx::AddFrame(f);
}

void MainWindow::DeleteFrame() {
  const QvxUniqueID id = qvx::ActiveFrame();
  // Id 0 means that no frame is active, and the command then ends quietly.
  if (!id) return;
  if (!qvx::DeleteFrame(id)) ReportError("The frame could not be deleted: a layout keeps at least one frame.");
}

void MainWindow::RenameFrame() {
  const auto f = qvx::FindFrame(qvx::ActiveFrame());
  if (!f) return;
  std::string name;
  if (!ui_.GetSimpleText("Enter the new name of the frame.", f->name, &name)) return;
  // An empty answer is told apart from a cancelled one: cancelling has already returned above
  // without an error.
  if (name.empty()) {
    ReportError("A frame name cannot be empty.");
    return;
  }
  qvx::RenameFrame(f->id, name);
}

void MainWindow::SetPlotType(int type) {
  const QvxUniqueID id = qvx::ActiveFrame();
  if (id) qvx::SetFramePlotType(id, type);
}

void MainWindow::SetLinkGroup() {
  const auto f = qvx::FindFrame(qvx::ActiveFrame());
  if (!f) return;
  std::string text;
  if (!ui_.GetSimpleText("Enter the link group of the frame (1 or more).", std::to_string(f->linkGroup), &text))
    return;
  char* end = nullptr;
  // strtol sets errno on overflow but never clears it, so an old value would make a good number
  // look bad.
  errno = 0;
  const long group = std::strtol(text.c_str(), &end, 10);
  // The end pointer must reach the end of the text, so "12a" is refused. Empty text would pass
  // that test and has its own, and the upper limit keeps the value within int for the cast below.
  if (text.empty() || *end != '\0' || errno != 0 || group < 1 || group > 1000000) {
    ReportError("\"" + text + "\" is not a link group: enter a whole number of 1 or more.");
    return;
  }
  qvx::SetFrameLinkGroup(f->id, static_cast<int>(group));
}

void MainWindow::AttachDataset() {
  const auto f = qvx::FindFrame(qvx::ActiveFrame());
  if (!f) return;
  // Offered as the default answer; it stays empty when no dataset is attached or the attached one
  // has no title.
  std::string current;
  for (const auto& d : qvx::Datasets())
    if (d.id == f->dataset && d.title) current = *d.title;
  std::string title;
  if (!ui_.GetSimpleText("Enter the title of the dataset to attach (empty: detach).", current, &title)) return;
  if (title.empty()) {
    qvx::SetFrameDataset(f->id, 0);
    return;
  }
  const QvxUniqueID dataset = DatasetByTitle(title);
  // This check must come before the attach, because SetFrameDataset with 0 detaches, and a failure
  // would silently remove the current dataset.
  if (dataset == 0) {
    ReportError("The host cannot make another dataset.");
    return;
  }
  qvx::SetFrameDataset(f->id, dataset);
}

// Takes a factor above 1 to zoom in and below 1 to zoom out; the menu uses 1.25 and 1 / 1.25 =
// 0.8, so one step each way cancels out.
void MainWindow::Zoom(double factor) {
  // The host redraws the work area for the view change (8) at its next idle
  // moment, like any other change. The menu grays the option at the limits;
  // a keyboard accelerator or a stale menu still lands here.
  if (!CanZoom(factor) || !qvx::ZoomView(factor)) ReportError("The view cannot be zoomed any further.");
}

void MainWindow::About() {
  ui_.MessageBox("Quorvix sandbox host\nA host for trying add-ons: it owns the layout, draws the paper and "
                 "its frames and runs the add-ons it loads.",
                 QvxMessageBox_Information);
}

}  // namespace qvxhost
