// QXFrameMgmt.h: every change the add-on makes to the host's frames.
//
// The class keeps no state: make one on the stack for a call or a few calls.
// The host is the only store of geometry and drawing order; the facts the
// add-on remembers per frame (saved rectangle, maximized flag) live in the
// frame's auxiliary data. Every operation that calls the host takes the host
// lock itself (locks nest), except IsFrameMaximized and ComputeCellSize, whose
// callers hold it. Frames are visited with drawing suspended and the user's
// active frame given back afterwards, unless an operation says otherwise.
//
// A frame is shown when its rectangle overlaps the open rectangle of the
// paper; hidden frames stand at X = Y = -100.
//
// Frame lists are (ids, count): the caller owns the array, nothing keeps it.
#pragma once

#include <qvx.h>

#include <cstdint>

class CQXFrameMgmt {
 public:
  // An empty cell of a tile grid.
  static constexpr QvxUniqueID NoFrame = ~QvxUniqueID{0};
  // Where a hidden frame stands, in paper units.
  static constexpr double HiddenPosition = -100.0;

  CQXFrameMgmt() = default;
  virtual ~CQXFrameMgmt() = default;

  // Shown test and deletion. An identifier no frame has counts as shown.
  bool IsFrameShown(QvxUniqueID id);
  // The shown rule itself, for callers that already hold a frame's rectangle
  // and the paper's size (a walk that reads every frame once).
  static bool OverlapsPaper(double x, double y, double width, double height, double paperWidth,
                            double paperHeight);
  void DeleteFrame(QvxUniqueID id);

  // Saved rectangle and maximized flag.
  bool SetSavedRect(QvxUniqueID id, double x, double y, double width, double height);
  bool GetSavedRect(QvxUniqueID id, double& x, double& y, double& width, double& height);
  bool IsFrameMaximized(QvxUniqueID id);  // 0: the active frame; no lock taken
  void SetMaximizedFlag(QvxUniqueID id, bool value);
  void RememberFramePosition(QvxUniqueID id);
  void MaximizeFrame(QvxUniqueID id);
  void RestoreFrame(QvxUniqueID id);

  // Visibility.
  void ShowFrame(QvxUniqueID id);
  void HideFrame(QvxUniqueID id);
  void HideAllFrames();
  void FitFramesToWorkArea(const QvxUniqueID* ids, int32_t count);

  // Cascade and tile. The last frame of the list starts the cascade at the
  // paper's corner; the first frame of the list takes the first tile. On a
  // paper with no room for a frame of the minimum size the frames stay put.
  void CascadeFrames(const QvxUniqueID* ids, int32_t count);
  void TileFramesVertically(const QvxUniqueID* ids, int32_t count);
  void TileFramesHorizontally(const QvxUniqueID* ids, int32_t count);
  void TileFrames(const QvxUniqueID* ids, int32_t count, bool horizontal);
  static void ArrangeGrid(const QvxUniqueID* cells, int columns, int rows);
  static void ComputeCellSize(int columns, int rows, double gap, double marginX, double marginY,
                              double& cellWidth, double& cellHeight);

  // Drawing order; stacking position 1 is the back frame, N the front one.
  void MoveFrameInFrontOf(QvxUniqueID id, QvxUniqueID referenceId);
  void MoveFrameBehind(QvxUniqueID id, QvxUniqueID referenceId);
  static int GetStackingPosition(QvxUniqueID id);  // -1: no frame has id
  static void PlaceAtStackingPosition(QvxUniqueID id, int position);
};
