// CommandsFixture.h: the tree fixture plus what the command tests do to it.
//
// Everything goes through the real tree-view as a user's input would arrive:
//   - right clicks: the pointer is put on the point first (the tree reads the
//     click's position with GetMessagePos), then a posted WM_RBUTTONUP before a
//     sent WM_RBUTTONDOWN, which Wine's tree-view turns into NM_RCLICK;
//   - the keyboard's context-menu request: WM_CONTEXTMENU with (-1, -1),
//     posted while the pointer rests where the test put it;
//   - left clicks, double clicks, keys and characters as the window messages,
//     with Shift and Ctrl held through the thread's keyboard state.
// The chosen menu command arrives as a posted WM_COMMAND; every action pumps
// the queue, so it has run when the helper returns. The host's idle refresh
// is on (EnableAutoRefresh), so RunIdle() brings the tree up to date.
#pragma once

#include "TreeFixture.h"

#include <classlib/classlib.h>

#include <string>
#include <vector>

// Forwards to the fixture's scripted service and keeps where each popup was
// asked to open, which the scripted service does not record.
class PopupPositionRecorder : public CModalService {
 public:
  explicit PopupPositionRecorder(CModalService& inner) : m_inner(inner) {}
  int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT type) override {
    return m_inner.MessageBox(owner, text, caption, type);
  }
  UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override {
    positions.push_back(CPoint(x, y));
    owners.push_back(owner);
    return m_inner.TrackPopupMenu(menu, flags, x, y, owner);
  }

  std::vector<CPoint> positions;  // screen coordinates
  std::vector<HWND> owners;

 private:
  CModalService& m_inner;
};

class CommandsFixture : public TreeFixture {
 protected:
  // deferLeavesAbove: the tree's deferral limit (TreeFixture).
  explicit CommandsFixture(int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : TreeFixture({}, deferLeavesAbove) {}
  void SetUp() override;
  void TearDown() override;

  // Adds the frames, builds the tree and lets the host settle.
  void Start();

  // The item at a text path held in a vector (Item takes a braced list).
  HTREEITEM ItemAt(const std::vector<std::string>& path);

  // Points on an item, in the tree's client coordinates.
  CPoint TextPoint(HTREEITEM item);
  CPoint IconPoint(HTREEITEM item);
  CPoint BelowLastItem();
  CPoint ToScreen(CPoint client);

  // Input. Each pumps the queue afterwards.
  void RightClickAt(CPoint client);
  void RightClick(HTREEITEM item) { RightClickAt(TextPoint(item)); }
  // Arms the choice, right-clicks, and runs the chosen command.
  void Choose(HTREEITEM item, std::vector<std::string> path);
  // The keyboard's request, with the pointer resting at `screen`.
  void ContextKeyWithPointerAt(CPoint screen);
  void ClickAt(CPoint client);
  // A click on an item's text with MK_CONTROL or MK_SHIFT in the message
  // (Ctrl is held in the keyboard state too, where the tree looks for it).
  void ClickWith(HTREEITEM item, WPARAM modifiers);
  void DoubleClickAt(CPoint client);
  void Key(UINT virtualKey, bool shift = false);
  void CtrlKey(UINT virtualKey, bool shift = false);  // with Ctrl held
  void Char(UINT character, bool shift = false);
  void Select(HTREEITEM item) { tree.SelectItem(item); }

  // The menus shown so far, as the scripts' "print menu" prints them.
  int MenusShown() const;
  std::string LastMenu() const;
  int MessageBoxesShown() const;
  std::string LastMessageBox() const;

  // The host's layout: names front to back, the hidden frames' names front to
  // back, and one frame's rectangle.
  std::string Order() const;
  std::string Hidden() const;
  std::string Rect(QvxUniqueID id) const;
  bool Shown(QvxUniqueID id) const;
  std::string NameOf(QvxUniqueID id) const;
  std::string Category(QvxUniqueID id) const;  // "" when it has none
  std::string Aux(QvxUniqueID id, const std::string& name) const;  // "" when absent

  // The host prompts and questions asked so far, "kind: text [default]".
  std::vector<std::string> HostRequests() const;

  PopupPositionRecorder popups{modal};

 private:
  void SetShift(bool held);
  void SetCtrl(bool held);
  CModalService* m_beforeRecorder = nullptr;
};

// Three frames, back to front: Wing (3D), Pressure (XY) and Spectrum (XY,
// hidden).
class ThreeFramesTest : public CommandsFixture {
 protected:
  void SetUp() override {
    CommandsFixture::SetUp();
    wing = AddFrame({.name = "Wing", .plotType = QvxPlotType_3D});
    pressure = AddFrame({.name = "Pressure"});
    spectrum = AddFrame({.name = "Spectrum", .hidden = true});
    Start();
  }

  QvxUniqueID wing = 0, pressure = 0, spectrum = 0;
};

// Fails the test when the tree changed before the host's idle ran, that is
// when a command touched the tree itself instead of letting it follow.
#define EXPECT_TREE_UNCHANGED_UNTIL_IDLE(before) EXPECT_EQ(PrintTree(), before) \
  << "the tree changed before the idle refresh"
