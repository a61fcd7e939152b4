// tree_driver.h: acting on the add-on's dialog and its tree as a user would.
//
// Everything here sends or posts the real Win32 messages to the real windows:
// mouse messages at points computed from TVM_GETITEMRECT and checked with
// TVM_HITTEST, keys with the keyboard state set for Shift, BM_CLICK on
// buttons. The order of posted and sent messages follows what Wine's
// tree-view needs to see a click, a drag or a right click: it tracks the
// mouse inside WM_LBUTTONDOWN / WM_RBUTTONDOWN by peeking at the queue, so
// the release (or the move that starts a drag) is posted before the press is
// sent. Failures throw ScriptError.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

namespace qvxhost {

using TreePath = std::vector<std::string>;

// A path may also name an item by its place among the items the tree shows
// (those whose groups are all expanded, in tree order), from 0 and counted
// modulo their number: `@N` in scripts, for generated scripts that must hit
// an item whatever the tree holds. As a drag's target it counts the items in
// view. The path's one element starts with a NUL, which no item text holds.
TreePath ShownItemPath(unsigned long long place);

class TreeDriver {
 public:
  enum class Part { Label, Check, Button };
  enum class MouseKind { Down, Move, Up, RightDown, RightUp };
  // A key held around a click or a key.
  enum class Modifier { None, Shift, Ctrl };
  // The dialog's filter box.
  static constexpr int kFilterBox = 1020;

  // The add-on's dialog window ("Varnel Dialog") of this thread; null if none.
  static HWND FindDialog();

  HWND Dialog() const;  // throws when the dialog is not open
  HWND Tree() const;    // control 1000 of the dialog

  HTREEITEM Find(const TreePath& path) const;

  void Click(const TreePath& path, Part part, Modifier modifier = Modifier::None);
  void DoubleClick(const TreePath& path, Part part);
  void RightClick(const TreePath& path);
  void ContextKey(const TreePath& path);
  void Key(const std::string& name, bool shift, bool ctrl = false);
  // The text typed into the filter box over what it held, a character at a
  // time; an empty text clears the box.
  void Filter(const std::wstring& text);
  void Type(const std::wstring& chars, bool shift);
  // A key pressed and released on the keyboard, Shift held around it when
  // asked: the system delivers it to whichever window has the keyboard focus,
  // through the host's message loop, as a user's key.
  void PressKey(const std::string& name, bool shift);
  // target empty: over the empty space below the last item.
  void Drag(const TreePath& source, const std::optional<TreePath>& target, int restMs);
  void Mouse(MouseKind kind, POINT client);
  POINT LabelCentre(const TreePath& path);  // scrolled into view first
  // A press sent by `tree mouse down` waits for the next mouse message, which
  // decides whether Wine's tree sees a click or a drag. Any other command
  // first completes it (the press is then released where it was).
  void FlushPress();

  void ClickButton(const std::string& text);
  void CloseDialog();
  void ResizeDialog(int width, int height);

 private:
  struct Press {
    UINT message;
    POINT at;
    // Moves that stayed within the drag distance of the press: they decide
    // nothing yet, and wait with it for the message that does.
    std::vector<POINT> heldMoves = {};
  };
  void PostHeldMoves(HWND tree, const Press& press) const;
  HTREEITEM Visible(const TreePath& path);  // ensures visible, throws if collapsed
  RECT TextRect(HTREEITEM item) const;
  POINT PartPoint(HTREEITEM item, Part part, const std::string& name) const;
  void PointerTo(POINT client) const;
  void Settle();
  void SendPress(UINT message, POINT at, std::optional<MSG> postedFirst, WPARAM modifiers = 0);

  std::optional<Press> pending_;
};

// Listings of `print tree`, `print visible`, `print dialog`, `print tip` and
// `print focus`.
std::vector<std::string> TreeLines(HWND tree);
// The lines of `print tree` that the tree's view shows whole, top to bottom.
std::vector<std::string> VisibleTreeLines(HWND tree);
std::vector<std::string> DialogLines(HWND dialog);
// The lines of `print tip`: the text the tree's tooltip shows now, a line each.
std::vector<std::string> TipLines(HWND tree);
// The line of `print focus`: where the keyboard focus is, seen from the host.
std::string FocusLine(HWND host);

}  // namespace qvxhost
