// FrameDrag.h: the mechanics of dragging one frame leaf over a tree-view.
//
// While a drag runs it holds the mouse capture, shows the tree-view's own drag
// image through the common controls' drag calls, drop-highlights the item
// under the pointer, and arms timer kTimer whenever the pointer rests where
// waiting should do something: in the top or bottom scroll band, or on a
// collapsed group. The tree hands it the window's messages (CQXTreeCtrl's
// handlers in TreeDrag.cpp) and decides what a release drops (TreeDrop.cpp).
//
// The drag keeps the dragged frame, not its item: a rebuild during the drag
// lets it run on, and the release looks the frame's new leaf up.
#pragma once

#include <qvx.h>

#include <classlib/imagelist.h>
#include <classlib/treectrl.h>

#include <memory>
#include <vector>

class FrameDrag {
 public:
  // How long the pointer rests before a drag scrolls or expands, how often
  // the scrolling then repeats (both ms), and how high the scroll bands are.
  struct Timing {
    int hoverDelay = 500;
    int scrollInterval = 200;
    int scrollMargin = 10;
  };
  // The drag's timer; the tree sets no other.
  static constexpr UINT_PTR kTimer = 1;

  FrameDrag(CTreeCtrl& view, Timing timing) : m_view(view), m_timing(timing) {}
  FrameDrag(const FrameDrag&) = delete;
  FrameDrag& operator=(const FrameDrag&) = delete;

  bool IsDragging() const { return m_dragging; }
  // The dragged leaf's frame (0: none), and the frames of several selected
  // items dragged together (else empty).
  QvxUniqueID Frame() const { return m_frame; }
  const std::vector<QvxUniqueID>& Frames() const { return m_frames; }

  // Starts dragging `item`, grabbed at `dragPoint` (client coordinates), for
  // `frame` and, dragged with it, `together`; a drag left over is cancelled
  // first. False when no drag image could be shown: nothing is held then.
  bool Begin(HTREEITEM item, CPoint dragPoint, QvxUniqueID frame, std::vector<QvxUniqueID> together);
  // The pointer moved to `point` (client coordinates) during a drag.
  void Move(CPoint point);
  // Timer kTimer fired: scrolls in a band, expands a collapsed group.
  void Tick();
  // Undoes what Begin set up: timer, drag image, capture, highlight. The
  // frames stay for the drop.
  void Finish();
  // Ends a drag without a drop: Finish, and the frames forgotten.
  void Cancel();
  // After a drop: the frames forgotten.
  void Dropped();
  // The capture moved to `gaining`: true when that ends the drag (another
  // window took it, or someone else released it).
  bool LosesCaptureTo(const CWnd* gaining) const;

 private:
  HTREEITEM HighlightDropTarget(CPoint point);
  void ClearDropHighlight();
  bool IsExpanded(HTREEITEM item) const;

  CTreeCtrl& m_view;
  Timing m_timing;
  bool m_dragging = false;
  std::unique_ptr<CImageList> m_image;
  QvxUniqueID m_frame = 0;
  std::vector<QvxUniqueID> m_frames;
};
