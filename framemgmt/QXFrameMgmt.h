// QXFrameMgmt.h: every change the add-on makes to the host's frames.
//
// The class keeps no state: make one on the stack for a call or a few calls.
// The host is the only store of geometry and drawing order; the facts the
// add-on remembers per frame (saved rectangle, maximized flag) live in the
// frame's auxiliary data. Every operation that calls the host takes the host
// lock itself (locks nest), except IsFrameMaximized, ComputeCellSize and
// FindNearestFrame, whose callers hold it. Frames are visited with drawing
// suspended and the user's active frame given back afterwards, unless an
// operation says otherwise.
//
// A frame is shown when its rectangle overlaps the open rectangle of the
// paper; hidden frames stand at X = Y = -100.
//
// Frame lists are (ids, count): the caller owns the array, nothing keeps it.
//
// The operations that write a frame's saved rectangle or maximized flag return
// false when the host refused such a write. The frame is then left where it
// was, with its old saved rectangle, and the refusal is in the host's log; the
// caller tells the user. An identifier no frame has is nothing to refuse.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <functional>
#include <vector>

class CQXFrameMgmt {
 public:
  // An empty cell of a tile grid.
  static constexpr QvxUniqueID NoFrame = ~QvxUniqueID{0};
  // Where a hidden frame stands, in paper units.
  static constexpr double HiddenPosition = -100.0;

  CQXFrameMgmt() = default;
  virtual ~CQXFrameMgmt() = default;

  // What an arrangement did.
  enum class ArrangeResult {
    Arranged,     // every listed frame that exists was placed
    NoRoom,       // the paper has no room for frames of the minimum size: nothing moved
    FlagRefused,  // a maximized frame's flag could not be cleared: it stayed where it was
  };

  // Shown test and deletion. An identifier no frame has counts as shown.
  // DeleteFrame is false when the host refused the deletion (it keeps its
  // last frame).
  bool IsFrameShown(QvxUniqueID id);
  bool DeleteFrame(QvxUniqueID id);
  // The shown frames of the list, in list order, found with one walk: what
  // IsFrameShown would say of each.
  std::vector<QvxUniqueID> ShownFrames(const QvxUniqueID* ids, int32_t count);
  // The shown rule itself, for a caller that has read a frame's rectangle
  // and the paper's size already (a walk that reads every frame once).
  static bool OverlapsPaper(double x, double y, double width, double height, double paperWidth,
                            double paperHeight);

  // Saved rectangle and maximized flag. SetSavedRect writes all four items or,
  // refused one, puts the others back. Maximize always saves a way back: the
  // rectangle the frame had, or for a hidden frame the one saved when it was
  // hidden. Restore always ends the maximized state; without a saved
  // rectangle the frame stays where it is.
  bool SetSavedRect(QvxUniqueID id, double x, double y, double width, double height);
  bool GetSavedRect(QvxUniqueID id, double& x, double& y, double& width, double& height);
  bool IsFrameMaximized(QvxUniqueID id);  // 0: the active frame; no lock taken
  bool SetMaximizedFlag(QvxUniqueID id, bool value);  // false: no such frame, or refused
  bool RememberFramePosition(QvxUniqueID id);
  bool MaximizeFrame(QvxUniqueID id);
  bool RestoreFrame(QvxUniqueID id);

  // Visibility. A frame whose rectangle could not be saved is not hidden.
  // ShowFrames and HideFrames do what ShowFrame and HideFrame do for each
  // frame of the list in list order, in host calls in proportion to the list.
  void ShowFrame(QvxUniqueID id);
  bool HideFrame(QvxUniqueID id);
  void ShowFrames(const QvxUniqueID* ids, int32_t count);
  bool HideFrames(const QvxUniqueID* ids, int32_t count);
  bool HideAllFrames();
  void FitFramesToWorkArea(const QvxUniqueID* ids, int32_t count);

  // Cascade and tile. The last frame of the list starts the cascade at the
  // paper's corner; the first frame of the list takes the first tile. On a
  // paper with no room for a frame of the minimum size the frames stay put.
  // A placed frame is no longer maximized.
  ArrangeResult CascadeFrames(const QvxUniqueID* ids, int32_t count);
  ArrangeResult TileFramesVertically(const QvxUniqueID* ids, int32_t count);
  ArrangeResult TileFramesHorizontally(const QvxUniqueID* ids, int32_t count);
  ArrangeResult TileFrames(const QvxUniqueID* ids, int32_t count, bool horizontal);
  static ArrangeResult ArrangeGrid(const QvxUniqueID* cells, int columns, int rows);
  static void ComputeCellSize(int columns, int rows, double gap, double marginX, double marginY,
                              double& cellWidth, double& cellHeight);

  // Drawing order; stacking position 1 is the back frame, N the front one.
  // FindNearestFrame gives the frame nearest to id on that side for which
  // accept() holds, asked with that frame active, nearest first; 0 when there
  // is none, or no frame has id. It steps once round the drawing order (N
  // steps, one accept() per frame until one holds) and leaves the order as it
  // was, also when accept() throws. For the front frame and InFront it looks
  // at every frame from the back, id itself last, and so may name a frame
  // behind id or id itself: MoveFrameInFrontOf then changes nothing, as
  // MoveFrameBehind does for what it names behind the back frame.
  enum class Side { InFront, Behind };
  static QvxUniqueID FindNearestFrame(QvxUniqueID id, Side side,
                                      const std::function<bool()>& accept);
  void MoveFrameInFrontOf(QvxUniqueID id, QvxUniqueID referenceId);
  void MoveFrameBehind(QvxUniqueID id, QvxUniqueID referenceId);
  static int GetStackingPosition(QvxUniqueID id);  // -1: no frame has id
  static void PlaceAtStackingPosition(QvxUniqueID id, int position);

 private:
  // Hides the frame id, which is active; false when it was left where it was.
  bool HideVisited(QvxUniqueID id);
  // Whether the rectangle overlaps the open rectangle of the paper, read here.
  static bool OverlapsPaper(double x, double y, double width, double height);
};
