// QXFrameMgmt.h: what the add-on reads of the host's frames and writes to them.
//
// CQXFrameMgmt keeps no state: every member is static. The host is the only
// store of geometry and drawing order; the facts the add-on remembers per
// frame (saved rectangle, maximized flag) live in the frame's auxiliary data.
// No operation takes a lock or activates a frame on its own: each takes the
// proof of what it needs, `const HostLock&` or the reached `const ActiveFrame&`
// (HostGuards.h). No operation shows a message: the commands tell the user.
//
// A change of a frame's geometry is decided first, as a GeometryEdit, from the
// frame's state as read (pure functions, FrameEdits.cpp), then written by
// ApplyEdit, which puts back what it wrote when the host refuses a write.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "FrameGeometry.h"
#include "HostGuards.h"

// What became of an operation on one frame, or of a command's all-or-nothing
// run (commands/CommandRun.h).
enum class Outcome {
  Done,          // carried out, or nothing needed doing
  NoSuchFrame,   // no frame has the identifier (any more)
  Refused,       // the host refused a write; what was written is put back
  Threw,         // the host threw; what was written is put back. Only a run
                 // catches a throw: an operation on one frame lets it go on
  PartlyChanged, // refused, and what was written could not all be put back
};

// One frame as read: what the commands decide from.
struct FrameState {
  QvxUniqueID id = 0;
  Rect rect;
  bool shown = false;      // the rectangle overlaps the paper
  bool maximized = false;  // the maximized flag reads true
  std::optional<Rect> saved;  // the four saved-rectangle items, when all read
};

// What a command writes to one frame, in this order: the saved rectangle, the
// rectangle, the maximized flag. An absent part is not written. `before` is
// the frame as read when the edit was decided: what a refusal puts back.
struct GeometryEdit {
  FrameState before;
  std::optional<Rect> saved;
  std::optional<Rect> rect;
  std::optional<bool> maximized;
  bool Empty() const { return !saved && !rect && !maximized; }
};

class CQXFrameMgmt {
 public:
  CQXFrameMgmt() = delete;

  // ---- Reading (QXFrameMgmt.cpp) ----------------------------------------

  static PaperSize GetPaperSize(const HostLock& lock);
  static Rect GetRect(const ActiveFrame& frame);
  static bool IsFrameMaximized(const ActiveFrame& frame);  // a missing flag reads false
  static std::optional<Rect> GetSavedRect(const ActiveFrame& frame);
  static FrameState ReadFrameState(const ActiveFrame& frame, const PaperSize& paper);
  // The rectangle, whether it is shown and the maximized flag; the saved
  // rectangle is left empty and its four items unread. Enough to decide
  // Maximize of a frame that is maximized already (the pre-draw upkeep).
  static FrameState ReadPlacement(const ActiveFrame& frame, const PaperSize& paper);
  // The shown test: the frame's rectangle overlaps the paper. ReadFrameState
  // and ReadPlacement make it over the rectangle they read.
  static bool IsFrameShown(const ActiveFrame& frame, const PaperSize& paper) {
    return OverlapsPaper(GetRect(frame), paper);
  }
  // The same by identifier, reaching that frame alone. A frame that does not
  // exist (any more) is neither: each caller says what it makes of one.
  enum class Visibility { Shown, Hidden, NoSuchFrame };
  static Visibility GetVisibility(const HostLock& lock, QvxUniqueID id);
  // The listed frames that exist, in list order, each read as its entry finds it.
  static std::vector<FrameState> ReadFrames(const HostLock& lock,
                                            std::span<const QvxUniqueID> ids);
  // Every frame, in the drawing order from the back (stacking position 1) to
  // the front (N), in one walk.
  static std::vector<FrameState> ReadAllFrames(const HostLock& lock);
  // The shown frames of the list, in list order. An identifier no frame has
  // is kept: the commands that act on the result pass over it themselves.
  static std::vector<QvxUniqueID> ShownFrames(const HostLock& lock,
                                              std::span<const QvxUniqueID> ids);
  // The maximized rectangle: the work area's pixels from 1 to size - 2 in
  // both directions, in paper units; nothing when that is not a finite
  // rectangle of positive size (a view the host cannot draw frames in).
  static std::optional<Rect> GetMaximizedRect(const HostLock& lock);

  // ---- Writing (QXFrameMgmt.cpp) ----------------------------------------
  // Each returns false when the host refused; a refusal is logged with the
  // frame's name.

  static bool SetRect(const ActiveFrame& frame, const Rect& rect);
  // All four items, or, one refused, the others put back as they were.
  static bool SetSavedRect(const ActiveFrame& frame, const Rect& rect);
  // The saved rectangle GetSavedRect reads once SetSavedRect wrote rect: each
  // value to the six decimals its item keeps; nothing when one would read as
  // absent.
  static std::optional<Rect> SavedRectAsStored(const Rect& rect);
  static bool SetMaximizedFlag(const ActiveFrame& frame, bool value);
  // Deletes the frame. The host picks the frame that becomes active.
  static Outcome DeleteFrame(const HostLock& lock, QvxUniqueID id);

  // ---- Geometry edits (FrameEdits.cpp) ------------------------------------
  // The decisions are pure: what the command writes to a frame in `state`;
  // nothing to write gives an empty edit.

  // Hiding: a maximized frame ends its maximized state at the rectangle it
  // would be restored to; a shown frame's rectangle is saved (one already
  // hidden keeps its saved rectangle); the frame moves to the hidden place.
  static GeometryEdit HideEdit(const FrameState& state, const PaperSize& paper);
  // Showing: a hidden frame with a saved rectangle goes back to it.
  static GeometryEdit ShowEdit(const FrameState& state);
  // Maximizing: a way back is saved first (the rectangle the frame has, or for
  // a hidden frame the one saved when it was hidden); a frame already at the
  // maximized rectangle stays as it is, flag and all.
  static GeometryEdit MaximizeEdit(const FrameState& state, const Rect& maximized);
  // Restoring: a maximized frame goes back to its saved rectangle (or stays
  // where it is without one) and is no longer maximized.
  static GeometryEdit RestoreEdit(const FrameState& state);
  // Placing at a cell of an arrangement: no longer maximized.
  static GeometryEdit PlaceEdit(const FrameState& state, const Rect& cell);

  // Writes the edit to its frame, reaching it; a refused write stops it and
  // what was written before it is put back from the edit's `before`.
  static Outcome ApplyEdit(const HostLock& lock, const GeometryEdit& edit);

  // ---- Cascade and tile (CascadeTile.cpp), pure ---------------------------

  // The rectangles of a cascade of count frames, for the list from its first
  // entry to its last; nothing when the paper has no room for frames of the
  // minimum size.
  static std::optional<std::vector<Rect>> CascadeRects(int32_t count, const PaperSize& paper);
  // The cells of a tile grid for count frames, in list order (row by row);
  // nothing when the paper has no room. Vertical tiling favours cells side by
  // side, horizontal tiling stacked cells.
  static std::optional<std::vector<Rect>> TileRects(int32_t count, bool horizontal,
                                                    const PaperSize& paper);
  struct CellSize {
    double width = 0;
    double height = 0;
    double gap = 0;  // between neighbouring cells; negative: they overlap
  };
  static CellSize ComputeCellSize(int columns, int rows, double gap, double marginX,
                                  double marginY, const PaperSize& paper);

  // ---- Drawing order (DrawingOrder.cpp) -----------------------------------
  // An order is the frames' identifiers from the back (stacking position 1)
  // to the front (N).

  // Read in one walk that reorders nothing; visit(frame, position), when
  // given, is called at each frame with its stacking position.
  using OrderVisit = std::function<void(const ActiveFrame& frame, int position)>;
  static std::vector<QvxUniqueID> ReadDrawingOrder(const HostLock& lock,
                                                   const OrderVisit& visit = nullptr);
  // 1 to N; -1 when the order does not hold id.
  static int GetStackingPosition(std::span<const QvxUniqueID> order, QvxUniqueID id);

  // Each move returns the order it leaves, worked out from the order given by
  // the host's rules (a pop brings its frame to the front, a push sends it to
  // the back, every other frame keeps its relative order) instead of read
  // again: what a command that made the move keeps as the order it left.

  // Moves frame id, standing behind the reference, directly in front of it;
  // otherwise nothing changes. The order is the host's as it stands.
  static std::vector<QvxUniqueID> MoveFrameInFrontOf(const HostLock& lock,
                                                     std::span<const QvxUniqueID> order,
                                                     QvxUniqueID id, QvxUniqueID referenceId);
  // Moves frame id, standing in front of the reference, directly behind it.
  static std::vector<QvxUniqueID> MoveFrameBehind(const HostLock& lock,
                                                  std::span<const QvxUniqueID> order,
                                                  QvxUniqueID id, QvxUniqueID referenceId);
  // Moves frame id to the stacking position (1 to N); every other frame keeps
  // its relative order. A position below 1 or a frame that is gone changes
  // nothing, a position of N or more brings the frame to the front.
  static std::vector<QvxUniqueID> PlaceAtStackingPosition(const HostLock& lock,
                                                          std::span<const QvxUniqueID> order,
                                                          QvxUniqueID id, int position);
  // The order with frame id taken out and put back at the index, from the
  // back (0) to the front (N - 1), the others keeping their relative order;
  // the order itself when it does not hold id.
  static std::vector<QvxUniqueID> OrderWithFrameAt(std::span<const QvxUniqueID> order,
                                                   QvxUniqueID id, size_t index);
};
