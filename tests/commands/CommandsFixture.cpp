// CommandsFixture.cpp: see CommandsFixture.h.
#include "CommandsFixture.h"

#include "History.h"

#include <algorithm>
#include <cstdio>

namespace {

// Recurses one level per submenu and indents two spaces for each, so a checked item 32801 at depth
// 1 becomes `  32801 "None" (checked)`. A submenu's own line carries neither an id nor a grayed or
// checked mark.
void AppendMenu(const std::vector<CMenuItemInfo>& items, int depth, std::string& out) {
  for (const CMenuItemInfo& item : items) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    if (item.separator) {
      out += "---\n";
      continue;
    }
    if (item.isSubmenu) {
      out += "sub \"" + item.text + "\"\n";
      AppendMenu(item.submenu, depth + 1, out);
      continue;
    }
    out += std::to_string(item.id) + " \"" + item.text + "\"";
    if (item.grayed) out += " (grayed)";
    if (item.checked) out += " (checked)";
    out += '\n';
  }
}

}  // namespace

void CommandsFixture::SetUp() {
  TreeFixture::SetUp();
  // The history lives as long as the module: each test starts with none.
  commands::History::Instance().Clear();
  // The service that was in place comes back as the result and is kept, because TearDown has to
  // put it back before the recorder goes away with the fixture.
  m_beforeRecorder = AfxSetModalService(&popups);
  EnableAutoRefresh();
}

// Shift and Ctrl live in the thread's keyboard state, which outlasts the fixture, so both are
// released here or a test that stopped halfway would pass a held key to the next one.
void CommandsFixture::TearDown() {
  commands::History::Instance().Clear();
  SetShift(false);
  SetCtrl(false);
  AfxSetModalService(m_beforeRecorder);
  TreeFixture::TearDown();
}

void CommandsFixture::Start() {
  InitTree();
  RunIdle();
}

// Each text is looked up among the siblings of one level, then the search goes down to the match's
// children. The first of several equal texts wins; an empty path or a text that is not found gives
// null.
HTREEITEM CommandsFixture::ItemAt(const std::vector<std::string>& path) {
  HTREEITEM level = tree.GetRootItem();
  HTREEITEM found = nullptr;
  for (const std::string& text : path) {
    found = nullptr;
    for (HTREEITEM item = level; item != nullptr && found == nullptr;
         item = tree.GetNextSiblingItem(item)) {
      if (tree.GetItemText(item).Str() == text) found = item;
    }
    if (found == nullptr) return nullptr;
    level = tree.GetChildItem(found);
  }
  return found;
}

CPoint CommandsFixture::TextPoint(HTREEITEM item) {
  EXPECT_NE(item, nullptr);
  // The tree gives no rectangle for an item that is out of view, and the zeroed one would then
  // yield (0, 0). This may scroll, so points taken earlier for other items can be stale
  // afterwards.
  tree.EnsureVisible(item);
  RECT text{};
  tree.GetItemRect(item, &text, TRUE);
  return CPoint((text.left + text.right) / 2, (text.top + text.bottom) / 2);
}

CPoint CommandsFixture::IconPoint(HTREEITEM item) {
  EXPECT_NE(item, nullptr);
  tree.EnsureVisible(item);
  RECT text{};
  tree.GetItemRect(item, &text, TRUE);
  const int y = (text.top + text.bottom) / 2;
  // Scans leftwards from the text until the hit test reports this item's image, so the first hit
  // is the image's right edge. If that is x = 37, the result is 33.
  for (int x = text.left - 1; x >= 0; --x) {
    UINT flags = 0;
    if (tree.HitTest(CPoint(x, y), &flags) == item && (flags & TVHT_ONITEMICON) != 0) {
      return CPoint(x - 4, y);  // well inside the 16-pixel image
    }
  }
  ADD_FAILURE() << "no check image found";
  return CPoint(0, 0);
}

CPoint CommandsFixture::BelowLastItem() {
  RECT client{};
  tree.GetClientRect(&client);
  const CPoint point(30, client.bottom - 5);
  UINT flags = 0;
  EXPECT_EQ(tree.HitTest(point, &flags), nullptr) << "the tree is too full for an empty spot";
  return point;
}

// The point is passed by value, so the caller's client coordinates stay as they were.
CPoint CommandsFixture::ToScreen(CPoint client) {
  tree.ClientToScreen(&client);
  return client;
}

void CommandsFixture::RightClickAt(CPoint client) {
  // The tree asks GetMessagePos where the click was, and a posted message
  // carries the pointer's position: put the pointer there first.
  const CPoint screen = ToScreen(client);
  ::SetCursorPos(screen.x, screen.y);
  // Drains what the pointer move itself queued, so that it is handled before the click.
  Pump();
  const LPARAM at = MAKELPARAM(client.x, client.y);
  tree.PostMessage(WM_RBUTTONUP, 0, at);
  tree.SendMessage(WM_RBUTTONDOWN, MK_RBUTTON, at);
  Pump();
}

void CommandsFixture::Choose(HTREEITEM item, std::vector<std::string> path) {
  // The answer has to be armed before the click, because the menu is opened and answered while the
  // click is being handled.
  modal.ChooseMenuItem(std::move(path));
  RightClick(item);
}

void CommandsFixture::ContextKeyWithPointerAt(CPoint screen) {
  ::SetCursorPos(screen.x, screen.y);
  Pump();
  tree.PostMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree.GetSafeHwnd()),
                   MAKELPARAM(-1, -1));
  Pump();
}

void CommandsFixture::ClickAt(CPoint client) {
  const LPARAM at = MAKELPARAM(client.x, client.y);
  // A posted button-up before the sent button-down makes a plain click.
  tree.PostMessage(WM_LBUTTONUP, 0, at);
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
  Pump();
}

void CommandsFixture::DoubleClickAt(CPoint client) {
  // A double click starts with a whole plain click, as it does for a user, so the item is already
  // clicked when WM_LBUTTONDBLCLK arrives. Each button-down has its own button-up posted ahead of
  // it.
  ClickAt(client);
  const LPARAM at = MAKELPARAM(client.x, client.y);
  tree.PostMessage(WM_LBUTTONUP, 0, at);
  tree.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, at);
  Pump();
}

void CommandsFixture::ClickWith(HTREEITEM item, WPARAM modifiers) {
  const CPoint at = TextPoint(item);
  const LPARAM point = MAKELPARAM(at.x, at.y);
  // Only Ctrl is mirrored in the keyboard state; Shift travels in the message alone. Ctrl stays
  // down through Pump, so handlers of posted messages see it too.
  const bool ctrl = (modifiers & MK_CONTROL) != 0;
  if (ctrl) SetCtrl(true);
  tree.PostMessage(WM_LBUTTONUP, modifiers, point);
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | modifiers, point);
  Pump();
  if (ctrl) SetCtrl(false);
}

void CommandsFixture::CtrlKey(UINT virtualKey, bool shift) {
  SetCtrl(true);
  // Key pumps before it returns and releases only Shift, so Ctrl is still down while the key's
  // handlers run.
  Key(virtualKey, shift);
  SetCtrl(false);
}

// Reads the whole key table first so that other keys, such as a held Shift, keep their state. 0x80
// is the "down" bit, set for the generic and the left key alike so that a query for either one
// agrees.
void CommandsFixture::SetCtrl(bool held) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = held ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

void CommandsFixture::SetShift(bool held) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_SHIFT] = held ? 0x80 : 0;
  keys[VK_LSHIFT] = held ? 0x80 : 0;
  ::SetKeyboardState(keys);
}

void CommandsFixture::Key(UINT virtualKey, bool shift) {
  SetShift(shift);
  tree.SendMessage(WM_KEYDOWN, virtualKey, 1);
  // The key-up's lParam holds a repeat count of 1, bit 30 for "was down before" and bit 31 for
  // "being released", which makes 0xC0000001.
  tree.SendMessage(WM_KEYUP, virtualKey, 1u | (1u << 30) | (1u << 31));
  Pump();
  SetShift(false);
}

void CommandsFixture::Char(UINT character, bool shift) {
  SetShift(shift);
  tree.SendMessage(WM_CHAR, character, 1);
  Pump();
  SetShift(false);
}

// Menus opened by Choose are recorded events as well and count here.
int CommandsFixture::MenusShown() const {
  return static_cast<int>(std::count_if(modal.Events().begin(), modal.Events().end(), [](const auto& e) {
    return e.kind == CScriptedModalService::Event::MenuShown;
  }));
}

std::string CommandsFixture::LastMenu() const {
  // Searches from the newest event back, so a message box shown after the menu does not hide it.
  for (auto it = modal.Events().rbegin(); it != modal.Events().rend(); ++it) {
    if (it->kind == CScriptedModalService::Event::MenuShown) {
      std::string out;
      AppendMenu(it->menu, 0, out);
      return out;
    }
  }
  return "(no menu)";
}

int CommandsFixture::MessageBoxesShown() const {
  return static_cast<int>(std::count_if(modal.Events().begin(), modal.Events().end(), [](const auto& e) {
    return e.kind == CScriptedModalService::Event::MessageBoxShown;
  }));
}

std::string CommandsFixture::LastMessageBox() const {
  for (auto it = modal.Events().rbegin(); it != modal.Events().rend(); ++it) {
    if (it->kind == CScriptedModalService::Event::MessageBoxShown) return it->text;
  }
  return "(no message box)";
}

std::string CommandsFixture::Order() const {
  std::string out;
  for (const qvx::Frame& frame : qvx::Frames()) {
    if (!out.empty()) out += ' ';
    out += frame.name;
  }
  return out;
}

std::string CommandsFixture::Hidden() const {
  std::string out;
  for (const qvx::Frame& frame : qvx::Frames()) {
    if (Shown(frame.id)) continue;
    if (!out.empty()) out += ' ';
    out += frame.name;
  }
  return out;
}

// Four decimals keep tiny floating-point differences out of text comparisons: 1.00001 prints as
// 1.0000.
std::string CommandsFixture::Rect(QvxUniqueID id) const {
  const auto frame = qvx::FindFrame(id);
  if (!frame) return "(no frame)";
  char text[128];
  std::snprintf(text, sizeof text, "%.4f %.4f %.4f %.4f", frame->x, frame->y, frame->width,
                frame->height);
  return text;
}

// A frame is shown when any part of it overlaps the paper; touching an edge is not enough. On
// paper 11 wide, a frame at x = 11 is hidden and one at x = 10.9 is shown, given that it overlaps
// vertically. An unknown id counts as not shown.
bool CommandsFixture::Shown(QvxUniqueID id) const {
  const auto frame = qvx::FindFrame(id);
  if (!frame) return false;
  double width = 0, height = 0;
  qvx::PaperSize(&width, &height);
  return frame->x < width && frame->y < height && frame->x + frame->width > 0 &&
         frame->y + frame->height > 0;
}

std::string CommandsFixture::NameOf(QvxUniqueID id) const {
  const auto frame = qvx::FindFrame(id);
  return frame ? frame->name : "(no frame)";
}

std::string CommandsFixture::Category(QvxUniqueID id) const { return Aux(id, "Category"); }

// An item stored with an empty value reads the same as an absent one; only a missing frame gives a
// different text.
std::string CommandsFixture::Aux(QvxUniqueID id, const std::string& name) const {
  const auto frame = qvx::FindFrame(id);
  if (!frame) return "(no frame)";
  for (const qvx::AuxItem& item : frame->aux) {
    if (item.name == name) return item.value;
  }
  return "";
}

std::vector<std::string> CommandsFixture::HostRequests() const {
  std::vector<std::string> out;
  for (const auto& request : responder.Requests()) {
    std::string line = request.kind + ": " + request.text;
    // Only prompts have a default text, so a question's line goes straight from its text to the
    // answer.
    if (request.kind == "prompt") line += " [" + request.defaultText + "]";
    line += " -> " + request.answer;
    out.push_back(line);
  }
  return out;
}
