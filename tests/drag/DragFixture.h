// DragFixture.h: dragging frame leaves of a real tree as a user does.
//
// Builds on TreeFixture (a fresh host, a real parent window and CQXTreeCtrl,
// scripted modal services). A drag starts the way the mouse starts one: a
// WM_MOUSEMOVE beyond the drag distance is posted, then WM_LBUTTONDOWN is sent
// on the item's text, so the tree-view's own drag detection raises
// TVN_BEGINDRAG. From then on the tree holds the capture, and the moves and
// the release are sent to it. Timer ticks are real WM_TIMER messages posted to
// the tree with the pointer placed where the tick should find it.
#pragma once

#include "TreeFixture.h"

#include <string>
#include <vector>

class DragFixture : public TreeFixture {
 protected:
  explicit DragFixture(FrameDrag::Timing timing = {},
                       int32_t deferLeavesAbove = CQXTreeCtrl::kDeferLeavesAbove)
      : TreeFixture(timing, deferLeavesAbove) {}

  // Whether a drag runs; checks that the capture, the drag image and the
  // keys the tree asks for agree with it.
  bool Dragging();
  int ScrollMargin() const { return dragTiming.scrollMargin; }

  // The first item in pre-order with this text, or null.
  HTREEITEM Find(const std::string& text);
  // A point on the item's text, client coordinates.
  CPoint TextPoint(HTREEITEM item);
  // A client point below the last item, over no item.
  CPoint EmptyPoint();
  int ClientHeight();

  // Button down on the item's text with the mouse already past the drag
  // distance: the tree-view's own drag detection decides what happens.
  void Press(HTREEITEM item);
  void MoveTo(CPoint client);
  void Release(CPoint client);
  // Press on `from`, move onto `to`'s text, release there.
  void DragOnto(HTREEITEM from, HTREEITEM to);
  void DragOnto(const std::string& from, const std::string& to);

  // Places the real pointer at the client point and lets the moves this makes
  // reach the tree, then posts one tick of timer 1 and dispatches it.
  void PlacePointer(CPoint client);
  void Tick();
  // Whether timer 1 is armed on the tree. Kills it to find out.
  bool TakeTimer();

  // Frame names in the host's drawing order, back (position 1) to front.
  std::vector<std::string> Order();
  // The text of the parent of the leaf with that name ("" when none).
  std::string GroupOf(const std::string& leaf);
  // Texts of the message boxes shown since the test began.
  std::vector<std::string> Messages();

  // The item drawn drop-highlighted (TVIS_DROPHILITED), or null.
  HTREEITEM HighlightedItem();

  // No drag left behind: no drag state in the tree, no capture, no drag image
  // in the common controls, no drop highlight, the host audit clean.
  void ExpectDragEnded();

  QvxUniqueID Frame(const std::string& name);
};
