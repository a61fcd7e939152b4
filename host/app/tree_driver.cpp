#include "tree_driver.h"

#include "pump.h"
#include "script_error.h"
#include "text.h"

#include <classlib/cstring.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace qvxhost {

namespace {

constexpr int kTreeId = 1000;
constexpr UINT_PTR kGuardMs = 3000;

constexpr char kPlaceMark = '\0';

bool IsPlace(const TreePath& path, unsigned long long* place) {
  if (path.size() != 1 || path[0].empty() || path[0][0] != kPlaceMark) return false;
  *place = std::stoull(path[0].substr(1));
  return true;
}

std::string PathText(const TreePath& path) {
  if (unsigned long long place; IsPlace(path, &place)) return "@" + std::to_string(place);
  std::string s;
  for (const std::string& p : path) s += (s.empty() ? "" : " ") + Quote(p);
  return s;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t buf[64] = {};
  GetClassNameW(hwnd, buf, 63);
  return buf;
}

std::string WindowText(HWND hwnd) {
  const int n = GetWindowTextLengthW(hwnd);
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(hwnd, text.data(), n + 1);
  text.resize(wcslen(text.c_str()));
  return WideToUtf8(text);
}

std::string ItemText(HWND tree, HTREEITEM item) {
  wchar_t buf[1024] = {};
  TVITEMW tv{};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = buf;
  tv.cchTextMax = 1023;
  TreeView_GetItem(tree, &tv);
  return WideToUtf8(buf);
}

UINT ItemState(HWND tree, HTREEITEM item) {
  return TreeView_GetItemState(tree, item, 0xFFFF);
}

// The item has children or says it has, before they are inserted.
bool SaysItHasChildren(HWND tree, HTREEITEM item) {
  TVITEMW tv{};
  tv.mask = TVIF_CHILDREN | TVIF_HANDLE;
  tv.hItem = item;
  return TreeView_GetItem(tree, &tv) && tv.cChildren != 0;
}

// The error of a path that leads into a collapsed group.
ScriptError Unreachable(HWND tree, const TreePath& path, HTREEITEM group) {
  return ScriptError(PathText(path) + " is inside the collapsed group " + Quote(ItemText(tree, group)) +
                     " and cannot be reached");
}

LPARAM Point(POINT p) { return MAKELPARAM(static_cast<short>(p.x), static_cast<short>(p.y)); }

// Whether a move to `to` stays inside the rectangle around a press at `from`
// that the tree-view's tracking of a press tells a click from a drag by.
bool WithinDragDistance(POINT from, POINT to) {
  const int dx = to.x - from.x, dy = to.y - from.y;
  const int cx = GetSystemMetrics(SM_CXDRAG), cy = GetSystemMetrics(SM_CYDRAG);
  return dx >= -cx && dx < cx && dy >= -cy && dy < cy;
}

// Wine's tree-view tracks a press in a loop of its own that ends only at a
// release, a move beyond the drag distance or the loss of the capture. If a
// press ever found none of these (it should not: the release is posted first),
// this thread timer takes the capture back so that the script cannot hang.
HWND guardTree = nullptr;
bool guardFired = false;
void CALLBACK GuardProc(HWND, UINT, UINT_PTR, DWORD) noexcept {
  if (guardTree && GetCapture() == guardTree) {
    guardFired = true;
    ReleaseCapture();
  }
}

bool HitIs(HWND tree, HTREEITEM item, POINT p, UINT flag) {
  TVHITTESTINFO ht{};
  ht.pt = p;
  return TreeView_HitTest(tree, &ht) == item && (ht.flags & flag);
}

}  // namespace

HWND TreeDriver::FindDialog() {
  struct Search {
    HWND found = nullptr;
  } search;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND hwnd, LPARAM lp) -> BOOL {
        auto* s = reinterpret_cast<Search*>(lp);
        if (IsWindowVisible(hwnd) && WindowText(hwnd) == "Varnel Dialog") {
          s->found = hwnd;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND TreeDriver::Dialog() const {
  HWND dlg = FindDialog();
  if (!dlg) throw ScriptError("the Varnel Dialog is not open");
  return dlg;
}

HWND TreeDriver::Tree() const {
  HWND tree = GetDlgItem(Dialog(), kTreeId);
  if (!tree) throw ScriptError("the Varnel Dialog has no tree control (id 1000)");
  return tree;
}

TreePath ShownItemPath(unsigned long long place) { return {std::string(1, kPlaceMark) + std::to_string(place)}; }

HTREEITEM TreeDriver::Find(const TreePath& path) const {
  HWND tree = Tree();
  if (path.empty()) throw ScriptError("a tree path needs at least one quoted item text");
  if (unsigned long long place; IsPlace(path, &place)) {
    std::vector<HTREEITEM> shown;
    for (HTREEITEM it = TreeView_GetRoot(tree); it; it = TreeView_GetNextVisible(tree, it)) shown.push_back(it);
    if (shown.empty()) throw ScriptError("the tree has no item");
    return shown[place % shown.size()];
  }
  HTREEITEM level = TreeView_GetRoot(tree);
  HTREEITEM found = nullptr;
  HTREEITEM previous = nullptr;  // the item found at the level above
  for (size_t i = 0; i < path.size(); ++i) {
    found = nullptr;
    for (HTREEITEM it = level; it; it = TreeView_GetNextSibling(tree, it)) {
      if (ItemText(tree, it) == path[i]) {
        found = it;
        break;
      }
    }
    if (!found) {
      const TreePath parent(path.begin(), path.begin() + static_cast<long>(i));
      // A large tree inserts a group's leaves when the group first opens.
      if (previous != nullptr && level == nullptr && !(ItemState(tree, previous) & TVIS_EXPANDED) &&
          SaysItHasChildren(tree, previous)) {
        throw Unreachable(tree, path, previous);
      }
      throw ScriptError("the tree has no item " + Quote(path[i]) +
                        (parent.empty() ? " at its top level" : " under " + PathText(parent)));
    }
    previous = found;
    level = TreeView_GetChild(tree, found);
  }
  return found;
}

HTREEITEM TreeDriver::Visible(const TreePath& path) {
  HWND tree = Tree();
  HTREEITEM item = Find(path);
  for (HTREEITEM p = TreeView_GetParent(tree, item); p; p = TreeView_GetParent(tree, p)) {
    if (!(ItemState(tree, p) & TVIS_EXPANDED))
      throw Unreachable(tree, path, p);
  }
  TreeView_EnsureVisible(tree, item);
  return item;
}

RECT TreeDriver::TextRect(HTREEITEM item) const {
  HWND tree = Tree();
  RECT r{};
  if (!TreeView_GetItemRect(tree, item, &r, TRUE)) throw ScriptError("the item is not in view");
  return r;
}

POINT TreeDriver::PartPoint(HTREEITEM item, Part part, const std::string& name) const {
  HWND tree = Tree();
  RECT client;
  GetClientRect(tree, &client);
  const RECT text = TextRect(item);
  const LONG y = (text.top + text.bottom) / 2;
  if (part == Part::Label) {
    const LONG right = std::min(text.right, client.right - 1);
    POINT p{(text.left + right) / 2, y};
    if (!HitIs(tree, item, p, TVHT_ONITEMLABEL)) throw ScriptError("the text of " + name + " is not in view");
    return p;
  }
  const UINT flag = part == Part::Check ? TVHT_ONITEMICON : TVHT_ONITEMBUTTON;
  // The image and the button stand left of the text; find the span the tree
  // itself reports for them and take its middle.
  LONG last = -1, first = -1;
  for (LONG x = text.left - 1; x >= 0; --x) {
    const bool on = HitIs(tree, item, {x, y}, flag);
    if (on && last < 0) last = x;
    if (on) first = x;
    if (!on && last >= 0) break;
  }
  if (last < 0)
    throw ScriptError(name + (part == Part::Check ? " shows no check image" : " has no expand button"));
  return {(first + last) / 2, y};
}

namespace {

// Holds Shift, Ctrl or both in the thread's keyboard state while it lives.
class ModifiersHeld {
 public:
  ModifiersHeld(bool shift, bool ctrl = false) : on_(shift || ctrl) {
    if (!on_) return;
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    if (shift) state[VK_SHIFT] = state[VK_LSHIFT] = 0x80;
    if (ctrl) state[VK_CONTROL] = state[VK_LCONTROL] = 0x80;
    SetKeyboardState(state);
  }
  ~ModifiersHeld() {
    if (on_) SetKeyboardState(saved_);
  }
  ModifiersHeld(const ModifiersHeld&) = delete;
  ModifiersHeld& operator=(const ModifiersHeld&) = delete;

 private:
  bool on_;
  BYTE saved_[256] = {};
};

}  // namespace

void TreeDriver::Settle() {
  // A drag holds the mouse capture, and a window that loses the activation
  // loses the capture too (WM_CANCELMODE). The window system reports focus
  // changes asynchronously, so the dialog is made the active window and those
  // reports are let in before a drag begins.
  HWND dlg = Dialog();
  if (GetForegroundWindow() != dlg) SetForegroundWindow(dlg);
  PumpFor(100);
}

void TreeDriver::PointerTo(POINT client) const {
  POINT screen = client;
  ClientToScreen(Tree(), &screen);
  SetCursorPos(screen.x, screen.y);
}

void TreeDriver::SendPress(UINT message, POINT at, std::optional<MSG> postedFirst, WPARAM modifiers) {
  HWND tree = Tree();
  PointerTo(at);
  if (postedFirst) PostMessageW(postedFirst->hwnd, postedFirst->message, postedFirst->wParam, postedFirst->lParam);
  const WPARAM keys = (message == WM_RBUTTONDOWN ? MK_RBUTTON : MK_LBUTTON) | modifiers;
  guardTree = tree;
  guardFired = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, kGuardMs, GuardProc);
  SendMessageW(tree, message, keys, Point(at));
  KillTimer(nullptr, timer);
  guardTree = nullptr;
  if (guardFired) throw ScriptError("the tree kept the mouse captured after the press");
}

POINT TreeDriver::LabelCentre(const TreePath& path) {
  return PartPoint(Visible(path), Part::Label, PathText(path));
}

void TreeDriver::Click(const TreePath& path, Part part, Modifier modifier) {
  FlushPress();
  HWND tree = Tree();
  const POINT p = PartPoint(Visible(path), part, PathText(path));
  ModifiersHeld held(modifier == Modifier::Shift, modifier == Modifier::Ctrl);
  const WPARAM keys = modifier == Modifier::Ctrl ? MK_CONTROL : modifier == Modifier::Shift ? MK_SHIFT : 0;
  SendPress(WM_LBUTTONDOWN, p, MSG{tree, WM_LBUTTONUP, keys, Point(p), 0, {}}, keys);
  DeliverPosted();
}

void TreeDriver::Filter(const std::wstring& text) {
  FlushPress();
  HWND box = GetDlgItem(Dialog(), kFilterBox);
  if (!box) throw ScriptError("the dialog has no filter box");
  // As a user who selects the box's text and types over it, one key at a
  // time (an empty text: the selection deleted).
  SetFocus(box);
  SendMessageW(box, EM_SETSEL, 0, -1);
  if (text.empty()) {
    SendMessageW(box, WM_KEYDOWN, VK_DELETE, 1 | (LPARAM(1) << 24));
    SendMessageW(box, WM_KEYUP, VK_DELETE, 1 | (LPARAM(1) << 24) | (LPARAM(3) << 30));
  }
  for (wchar_t c : text) {
    SendMessageW(box, WM_CHAR, c, 1);
    DeliverPosted();
  }
  DeliverPosted();
}

void TreeDriver::DoubleClick(const TreePath& path, Part part) {
  Click(path, part);
  HWND tree = Tree();
  const POINT p = PartPoint(Visible(path), part, PathText(path));
  // The second press of a double click arrives as WM_LBUTTONDBLCLK.
  PointerTo(p);
  PostMessageW(tree, WM_LBUTTONUP, 0, Point(p));
  SendMessageW(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, Point(p));
  DeliverPosted();
}

void TreeDriver::RightClick(const TreePath& path) {
  FlushPress();
  HWND tree = Tree();
  const POINT p = PartPoint(Visible(path), Part::Label, PathText(path));
  SendPress(WM_RBUTTONDOWN, p, MSG{tree, WM_RBUTTONUP, 0, Point(p), 0, {}});
  DeliverPosted();
}

void TreeDriver::ContextKey(const TreePath& path) {
  FlushPress();
  HWND tree = Tree();
  const POINT p = LabelCentre(path);
  PointerTo(p);
  SetFocus(tree);
  // The keyboard's request carries no position: (-1, -1). It is posted, as the
  // system posts it: a handler that asks where the pointer was (GetMessagePos)
  // then reads this message's position, not that of an older one.
  PostMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(-1, -1));
  DeliverPosted();
}

namespace {

struct KeyName {
  const char* name;
  UINT vk;
  bool extended;
};
constexpr KeyName kKeys[] = {
    {"Space", VK_SPACE, false}, {"Enter", VK_RETURN, false}, {"Escape", VK_ESCAPE, false},
    {"Tab", VK_TAB, false},     {"Delete", VK_DELETE, true}, {"Up", VK_UP, true},
    {"Down", VK_DOWN, true},    {"Left", VK_LEFT, true},     {"Right", VK_RIGHT, true},
    {"Home", VK_HOME, true},    {"End", VK_END, true},       {"F2", VK_F2, false},
    {"F10", VK_F10, false},     {"Menu", VK_APPS, true},
};

// The key of that name, pressed with or without Shift.
const KeyName& KeyNamed(const std::string& name, bool shift) {
  for (const KeyName& k : kKeys) {
    if (name != k.name) continue;
    // F10 alone starts the window's menu mode, a modal loop of the system's
    // that no later line of a script could end.
    if (k.vk == VK_F10 && !shift) throw ScriptError("F10 is taken with shift only: alone it starts the menu mode");
    return k;
  }
  std::string names;
  for (size_t i = 0; i < std::size(kKeys); ++i)
    names += std::string(i == 0 ? "" : i + 1 == std::size(kKeys) ? " or " : ", ") + kKeys[i].name;
  throw ScriptError("unknown key " + Quote(name) + " (" + names + ")");
}

// A letter key, for the tree's Ctrl shortcuts: "A" to "Z".
std::optional<KeyName> LetterKey(const std::string& name) {
  if (name.size() != 1 || name[0] < 'A' || name[0] > 'Z') return std::nullopt;
  return KeyName{nullptr, static_cast<UINT>(name[0]), false};
}

}  // namespace

void TreeDriver::Key(const std::string& name, bool shift, bool ctrl) {
  FlushPress();
  const std::optional<KeyName> letter = LetterKey(name);
  const KeyName* key = letter ? &*letter : &KeyNamed(name, shift);
  HWND tree = Tree();
  SetFocus(tree);
  const UINT scan = MapVirtualKeyW(key->vk, MAPVK_VK_TO_VSC);
  const LPARAM down = 1 | (static_cast<LPARAM>(scan) << 16) | (key->extended ? (1 << 24) : 0);
  const LPARAM up = down | (LPARAM(1) << 30) | (LPARAM(1) << 31);
  {
    ModifiersHeld held(shift, ctrl);
    SendMessageW(tree, WM_KEYDOWN, key->vk, down);
    SendMessageW(tree, WM_KEYUP, key->vk, up);
  }
  DeliverPosted();
}

void TreeDriver::Type(const std::wstring& chars, bool shift) {
  FlushPress();
  HWND tree = Tree();
  SetFocus(tree);
  {
    ModifiersHeld held(shift);
    for (wchar_t c : chars) SendMessageW(tree, WM_CHAR, c, 1);
  }
  DeliverPosted();
}

namespace {

// The key whose release a PressKey waits for, and whether the thread's queue
// has handed that release out yet (the hook below sees every message taken
// from the queue, in whatever loop takes it).
UINT awaitedRelease = 0;
bool releaseTaken = false;
LRESULT CALLBACK NoteRelease(int code, WPARAM removal, LPARAM lParam) noexcept {
  if (code == HC_ACTION && removal == PM_REMOVE) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Wine may name a Shift key sent as VK_SHIFT by its side, VK_LSHIFT.
    const bool awaited = msg->wParam == awaitedRelease || (awaitedRelease == VK_SHIFT && msg->wParam == VK_LSHIFT);
    if ((msg->message == WM_KEYUP || msg->message == WM_SYSKEYUP) && awaited) releaseTaken = true;
  }
  return CallNextHookEx(nullptr, code, removal, lParam);
}

INPUT KeyInput(UINT vk, bool extended, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(vk);
  input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

constexpr DWORD kKeyboardMs = 3000;

}  // namespace

void TreeDriver::PressKey(const std::string& name, bool shift) {
  FlushPress();
  const KeyName& key = KeyNamed(name, shift);
  // The system gives a key to the focus of the active window, if that is one
  // of the host's; any other would take keys meant for the host.
  HWND active = GetForegroundWindow();
  if (!active || GetWindowThreadProcessId(active, nullptr) != GetCurrentThreadId())
    throw ScriptError("no window of the host is active: the key would reach none of them");
  std::vector<INPUT> inputs;
  if (shift) inputs.push_back(KeyInput(VK_SHIFT, false, false));
  inputs.push_back(KeyInput(key.vk, key.extended, false));
  inputs.push_back(KeyInput(key.vk, key.extended, true));
  if (shift) inputs.push_back(KeyInput(VK_SHIFT, false, true));

  awaitedRelease = shift ? VK_SHIFT : key.vk;
  releaseTaken = false;
  HHOOK hook = SetWindowsHookExW(WH_GETMESSAGE, NoteRelease, nullptr, GetCurrentThreadId());
  const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
  // Input reaches the queue on its own time: the messages are delivered as
  // they come, until the last release has been handled.
  const ULONGLONG end = GetTickCount64() + kKeyboardMs;
  while (sent == inputs.size() && !releaseTaken && GetTickCount64() < end) {
    DeliverPosted();
    if (!releaseTaken) MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  if (hook) UnhookWindowsHookEx(hook);
  DeliverPosted();
  if (sent != inputs.size()) throw ScriptError("the system refused the key " + Quote(name));
  if (!releaseTaken) throw ScriptError("the key " + Quote(name) + " never reached the host's windows");
}

void TreeDriver::Drag(const TreePath& source, const std::optional<TreePath>& target, int restMs) {
  FlushPress();
  HWND tree = Tree();
  const POINT from = LabelCentre(source);
  RECT client;
  GetClientRect(tree, &client);
  POINT to{};
  if (target) {
    HTREEITEM t = nullptr;
    if (unsigned long long place; IsPlace(*target, &place)) {
      std::vector<HTREEITEM> inView;
      HTREEITEM it = TreeView_GetFirstVisible(tree);
      for (UINT k = TreeView_GetVisibleCount(tree); it && k > 0; --k, it = TreeView_GetNextVisible(tree, it))
        inView.push_back(it);
      if (inView.empty()) throw ScriptError("the tree shows no item");
      t = inView[place % inView.size()];
    } else {
      t = Find(*target);
    }
    for (HTREEITEM p = TreeView_GetParent(tree, t); p; p = TreeView_GetParent(tree, p))
      if (!(ItemState(tree, p) & TVIS_EXPANDED))
        throw ScriptError(PathText(*target) + " is inside the collapsed group " + Quote(ItemText(tree, p)));
    RECT r{};
    if (!TreeView_GetItemRect(tree, t, &r, TRUE) || r.top < 0 || r.bottom > client.bottom)
      throw ScriptError(PathText(*target) + " is out of view while " + PathText(source) + " is in view");
    to = PartPoint(t, Part::Label, PathText(*target));
  } else {
    HTREEITEM last = nullptr;
    for (HTREEITEM it = TreeView_GetFirstVisible(tree); it; it = TreeView_GetNextVisible(tree, it)) last = it;
    RECT r{};
    if (last) TreeView_GetItemRect(tree, last, &r, FALSE);
    const int itemH = std::max(4, TreeView_GetItemHeight(tree));
    to = {from.x, r.bottom + itemH / 2};
    if (to.y >= client.bottom - 1) throw ScriptError("the tree shows no empty space below its last item");
  }
  Settle();
  // A move beyond the drag distance, posted before the press, is what makes
  // Wine's tree-view raise TVN_BEGINDRAG.
  const POINT beyond{from.x + GetSystemMetrics(SM_CXDRAG) + 2, from.y};
  SendPress(WM_LBUTTONDOWN, from, MSG{tree, WM_MOUSEMOVE, MK_LBUTTON, Point(beyond), 0, {}});
  DeliverPosted();

  PointerTo(to);
  SendMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, Point(to));
  DeliverPosted();
  if (restMs > 0) PumpFor(restMs);
  PointerTo(to);
  SendMessageW(tree, WM_LBUTTONUP, 0, Point(to));
  DeliverPosted();
}

void TreeDriver::Mouse(MouseKind kind, POINT at) {
  HWND tree = Tree();
  const bool press = kind == MouseKind::Down || kind == MouseKind::RightDown;
  if (press) {
    FlushPress();
    Settle();
    PointerTo(at);
    pending_ = Press{kind == MouseKind::Down ? UINT(WM_LBUTTONDOWN) : UINT(WM_RBUTTONDOWN), at};
    return;
  }
  const UINT message = kind == MouseKind::Move ? WM_MOUSEMOVE
                       : kind == MouseKind::Up ? WM_LBUTTONUP
                                               : WM_RBUTTONUP;
  if (pending_ && message == WM_MOUSEMOVE && WithinDragDistance(pending_->at, at)) {
    // A small move while the button is held, as in any user's click: the
    // tree's tracking of the press would read it and go on waiting, so the
    // press waits too, for a move beyond the distance or the release.
    pending_->heldMoves.push_back(at);
    PointerTo(at);
    return;
  }
  if (pending_) {
    // The press is sent now, with the moves it held and this message waiting
    // in the queue for the tree's own tracking of the press.
    const Press press = *pending_;
    pending_.reset();
    const WPARAM keys = message == WM_MOUSEMOVE ? (press.message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON) : 0;
    PostHeldMoves(tree, press);
    SendPress(press.message, press.at, MSG{tree, message, keys, Point(at), 0, {}});
    PointerTo(at);
    DeliverPosted();
    return;
  }
  PointerTo(at);
  WPARAM keys = 0;
  if (message == WM_MOUSEMOVE && GetCapture() == tree) keys = MK_LBUTTON;
  SendMessageW(tree, message, keys, Point(at));
  DeliverPosted();
}

void TreeDriver::FlushPress() {
  if (!pending_) return;
  const Press press = *pending_;
  pending_.reset();
  HWND tree = FindDialog() ? GetDlgItem(FindDialog(), kTreeId) : nullptr;
  if (!tree) return;  // the tree went away; nothing to release
  const UINT release = press.message == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP;
  PostHeldMoves(tree, press);
  SendPress(press.message, press.at, MSG{tree, release, 0, Point(press.at), 0, {}});
  DeliverPosted();
}

void TreeDriver::PostHeldMoves(HWND tree, const Press& press) const {
  const WPARAM keys = press.message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON;
  for (const POINT& move : press.heldMoves) PostMessageW(tree, WM_MOUSEMOVE, keys, Point(move));
}

void TreeDriver::ClickButton(const std::string& text) {
  FlushPress();
  HWND dlg = Dialog();
  for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    if (ClassOf(c) != L"Button") continue;
    const std::string t = WindowText(c);
    if (t != text && PlainMenuText(t) != PlainMenuText(text)) continue;
    if (!IsWindowEnabled(c)) throw ScriptError("the button " + Quote(text) + " is disabled");
    SendMessageW(c, BM_CLICK, 0, 0);
    DeliverPosted();
    return;
  }
  throw ScriptError("the Varnel Dialog has no button " + Quote(text));
}

void TreeDriver::CloseDialog() {
  FlushPress();
  SendMessageW(Dialog(), WM_SYSCOMMAND, SC_CLOSE, 0);
  DeliverPosted();
}

void TreeDriver::ResizeDialog(int width, int height) {
  FlushPress();
  HWND dlg = Dialog();
  // As the system's sizing loop does: the window's own limits apply.
  MINMAXINFO mmi{};
  mmi.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  mmi.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  SendMessageW(dlg, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  width = std::clamp<int>(width, mmi.ptMinTrackSize.x, std::max(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x));
  height = std::clamp<int>(height, mmi.ptMinTrackSize.y, std::max(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y));
  SetWindowPos(dlg, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  DeliverPosted();
}

namespace {

// One line of `print tree` for the item at that depth.
std::string ItemLine(HWND tree, HTREEITEM it, int depth) {
  TVITEMW tv{};
  tv.mask = TVIF_IMAGE | TVIF_STATE | TVIF_HANDLE;
  tv.hItem = it;
  tv.stateMask = 0xFFFF;
  TreeView_GetItem(tree, &tv);
  std::string check;
  switch (tv.iImage) {
    case 0: check = "[x]"; break;
    case 1: check = "[~]"; break;
    case 2: check = "[ ]"; break;
    case 3: check = "[-]"; break;
    default: check = "[?" + std::to_string(tv.iImage) + "]"; break;
  }
  std::string flags;
  auto flag = [&](UINT bit, const char* name) {
    if (tv.state & bit) flags += (flags.empty() ? "" : ",") + std::string(name);
  };
  flag(TVIS_BOLD, "bold");
  flag(TVIS_EXPANDED, "expanded");
  flag(TVIS_SELECTED, "selected");
  flag(TVIS_DROPHILITED, "drop");
  std::string line =
      std::string(static_cast<size_t>(depth) * 2, ' ') + check + " " + OneLine(ItemText(tree, it));
  if (!flags.empty()) line += " {" + flags + "}";
  return line;
}

}  // namespace

std::vector<std::string> TreeLines(HWND tree) {
  std::vector<std::string> lines;
  struct Walker {
    HWND tree;
    std::vector<std::string>& lines;
    void Walk(HTREEITEM first, int depth) {
      for (HTREEITEM it = first; it; it = TreeView_GetNextSibling(tree, it)) {
        lines.push_back(ItemLine(tree, it, depth));
        Walk(TreeView_GetChild(tree, it), depth + 1);
      }
    }
  } walker{tree, lines};
  walker.Walk(TreeView_GetRoot(tree), 0);
  return lines;
}

std::vector<std::string> VisibleTreeLines(HWND tree) {
  std::vector<std::string> lines;
  const UINT lines_in_view = TreeView_GetVisibleCount(tree);
  HTREEITEM it = TreeView_GetFirstVisible(tree);
  for (UINT n = 0; it && n < lines_in_view; ++n, it = TreeView_GetNextVisible(tree, it)) {
    int depth = 0;
    for (HTREEITEM p = TreeView_GetParent(tree, it); p; p = TreeView_GetParent(tree, p)) ++depth;
    lines.push_back(ItemLine(tree, it, depth));
  }
  return lines;
}

std::vector<std::string> TipLines(HWND tree) {
  HWND tips = TreeView_GetToolTips(tree);
  if (!tips || !IsWindowVisible(tips)) return {"tip: none"};
  const int length = GetWindowTextLengthW(tips);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  text.resize(static_cast<size_t>(GetWindowTextW(tips, text.data(), length + 1)));
  std::vector<std::string> lines;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(text.find(L'\n', start), text.size());
    std::wstring line = text.substr(start, end - start);
    // What cannot be seen at a line's end is not printed.
    while (!line.empty() && (line.back() == L'\r' || line.back() == L' ' || line.back() == L'\u00A0')) line.pop_back();
    lines.push_back("tip: " + Quote(WideToUtf8(line)));
    if (end == text.size()) break;
    start = end + 1;
  }
  return lines;
}

std::string FocusLine(HWND host) {
  HWND focus = GetFocus();
  if (!focus) return "focus: none";
  if (HWND dlg = TreeDriver::FindDialog()) {
    if (focus == dlg) return "focus: dialog";
    if (IsChild(dlg, focus))
      return "focus: control " + std::to_string(GetDlgCtrlID(focus)) + " " + Quote(WindowText(focus));
  }
  if (focus == host || IsChild(host, focus)) return "focus: host";
  return "focus: another window";
}

std::vector<std::string> DialogLines(HWND dlg) {
  std::vector<std::string> lines;
  RECT w{}, c{};
  GetWindowRect(dlg, &w);
  GetClientRect(dlg, &c);
  lines.push_back("dialog x=" + std::to_string(w.left) + " y=" + std::to_string(w.top) +
                  " w=" + std::to_string(w.right - w.left) + " h=" + std::to_string(w.bottom - w.top) +
                  " client=" + std::to_string(c.right) + "x" + std::to_string(c.bottom));
  for (HWND child = GetWindow(dlg, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    std::string line = "control " + std::to_string(GetDlgCtrlID(child)) + " " + Quote(WindowText(child)) +
                       " x=" + std::to_string(r.left) + " y=" + std::to_string(r.top) +
                       " w=" + std::to_string(r.right - r.left) + " h=" + std::to_string(r.bottom - r.top);
    if (ClassOf(child) == L"Button" && SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED)
      line += " checked";
    lines.push_back(line);
  }
  return lines;
}

}  // namespace qvxhost
