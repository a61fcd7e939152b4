// layout.h: the host's layout: paper, work area and view, datasets, frames in
// their drawing order, the active frame, the picked frames and the walks.
//
// Portable (no platform headers). Every change is recorded in the state-change
// book given at construction, with the code the change stands for:
//   5  a frame was created or deleted
//   6  the active frame changed
//   7  the relative order of the frames changed (a pop or push that moved one)
//   41 a frame's position or size, or the paper size, changed
//   42 a frame's name, plot type, dataset or link group changed
//   43 a frame's auxiliary data changed
//   8  the view changed (every fit reports it; setting or zooming the view
//      reports it only when the view changed)
//   9  the work area was resized
// A call that changes nothing (the same value again, an unknown identifier,
// a refused value) records nothing. The layout never holds an invalid frame:
// setters refuse non-finite positions and non-finite or non-positive sizes.
//
// Stacking positions run from 1 (back) to N (front), kept in order_.
// Activating never reorders. Frames are owned by the index by identifier, so
// a look-up by identifier does not scan the layout; the drawing order holds
// pointers, and finds a position, a frame at a position, and moves one to the
// front or the back in O(log N).
#pragma once

#include "drawing_order.h"
#include "model_types.h"
#include "state_changes.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qvx::model {

class Layout {
 public:
  explicit Layout(StateChangeBook& changes);

  // Paper 11 x 8.5, work area 800 x 600, no frames or datasets, view fitted.
  // Records nothing. Identifiers keep counting: they are never reused in a process.
  void Reset();

  // ---- Identifiers (frames and datasets share one sequence, kFirstId..kLastId) ----
  // 0 once the sequence is spent: it never wraps, so the host never hands out
  // 0 ("no frame") or an identifier it handed out before.
  static QvxUniqueID NewId();
  static QvxUniqueID IdsLeft();
  static void ReserveIdsThrough(QvxUniqueID id);  // later NewId() > id
  static void RestartIdsForTesting();  // the sequence from kFirstId again

  // ---- Reading ----
  const Frame& At(int position) const { return *order_.At(position); }  // 1..Count()
  const std::vector<Dataset>& Datasets() const { return datasets_; }
  int Count() const { return order_.Count(); }
  const Frame* Find(QvxUniqueID id) const;
  const Frame* ActiveFrame() const { return Find(active_); }
  // Null: no such frame or item. By view, so that the C operation's name is
  // looked up as the caller passed it, without a copy.
  const AuxItem* FindAux(QvxUniqueID id, std::string_view name) const;
  QvxUniqueID ActiveId() const { return active_; }
  int PositionOf(QvxUniqueID id) const;  // 1..N, 0 when no frame has id
  const Dataset* FindDataset(QvxUniqueID id) const;
  std::vector<QvxUniqueID> Order() const;  // back to front

  // ---- Active frame and drawing order ----
  bool Activate(QvxUniqueID id);
  bool ActivateTop();
  bool Pop(int position);   // position to the front, active; others above move down
  bool Push(int position);  // position to the back, others below move up; front active
  bool PushTop();           // front to the back; the new front frame active

  // ---- Lightweight walks (a stack of cursors, so walks may nest) ----
  void WalkStart();
  // Activates the next of positions 1 .. N-1; false after the last (nothing
  // changes then), or when no walk is open (*noWalk is set).
  bool WalkNext(bool* noWalk);
  bool WalkEnd();  // false when no walk is open
  int OpenWalks() const { return static_cast<int>(walks_.size()); }

  // ---- Frames ----
  // Empty when the frame is acceptable, else the reason (field: reason). Its
  // id is not looked at, and its aux items must be sorted by name, each name
  // once (SortAux).
  std::string CheckFrame(const Frame& frame) const;
  // In front; becomes active when activate. The frame's id is ignored: a new
  // one is assigned here; 0 (nothing added) when no identifier is left.
  QvxUniqueID AddFrame(Frame frame, bool activate);
  // Refuses the only frame. When the deleted frame was active, the front
  // frame becomes active; otherwise the active frame stays.
  bool Delete(QvxUniqueID id);
  bool SetGeometry(QvxUniqueID id, double x, double y, double width, double height);
  bool SetName(QvxUniqueID id, const std::string& name);  // refuses what CheckText refuses
  bool SetPlotType(QvxUniqueID id, int plotType);
  bool SetLinkGroup(QvxUniqueID id, int linkGroup);
  bool SetDataset(QvxUniqueID id, QvxUniqueID dataset);  // 0 detaches
  bool SetAux(QvxUniqueID id, const AuxItem& item);  // adds or replaces the item of its name
  bool RemoveAux(QvxUniqueID id, const std::string& name);

  // 0 (nothing added) for a title CheckText refuses, or when no identifier is left.
  QvxUniqueID AddDataset(std::optional<std::string> title);

  // ---- Paper, work area, view ----
  double PaperWidth() const { return paperWidth_; }
  double PaperHeight() const { return paperHeight_; }
  int WorkAreaWidth() const { return workWidth_; }
  int WorkAreaHeight() const { return workHeight_; }
  const qvx::View& View() const { return view_; }
  bool SetPaper(double width, double height);
  bool SetWorkArea(int width, int height);
  // The box (paper units) is centred in the work area at 95% of the zoom that
  // would just fit it, leaving a visible border.
  void FitPaper();
  void FitPicked();  // the picked frames' bounding box, or the paper when none
  // The view as the user sets it. Refused (false, nothing recorded) when the
  // zoom is not a positive normal number (a subnormal one has no finite
  // inverse, and the conversions from pixels divide by it) or an offset is
  // not finite; the same view again records nothing. Records 8 otherwise.
  bool SetView(const qvx::View& view);
  // Scales the zoom by factor about the centre of the work area, so the paper
  // point under the centre stays there. Refused like SetView for a factor that
  // is not finite and positive, or one whose result would leave that range.
  bool ZoomAboutCentre(double factor);
  // Coordinate codes 3 (paper) and 4 (work-area pixels). *known is false for
  // any other code, and the value is returned unchanged.
  double ConvertPosition(bool yAxis, int from, int to, double value, bool* known) const;
  double ConvertDimension(int from, int to, double value, bool* known) const;

  // ---- Picking ----
  bool Pick(QvxUniqueID id, bool collecting);  // not collecting: the pick restarts
  void DeselectAll();
  const std::vector<QvxUniqueID>& Picked() const { return picked_; }

  // ---- Whole layouts ----
  LayoutContents Contents() const;  // retained aux items only
  // Empty when acceptable, else "FIELD: REASON" with a path like frames[2].width.
  std::string CheckContents(const LayoutContents& contents) const;
  // Replaces everything but the work area (call CheckContents first); the view
  // is fitted to the new paper. Records 5, 6, 7, 8, 41, 42 and 43.
  void Replace(LayoutContents contents);

 private:
  Frame* FindMutable(QvxUniqueID id);
  void SetActive(QvxUniqueID id);  // records 6 when it changes
  void FitBox(double x, double y, double width, double height);

  StateChangeBook& changes_;
  double paperWidth_ = kDefaultPaperWidth, paperHeight_ = kDefaultPaperHeight;
  int workWidth_ = kDefaultWorkAreaWidth, workHeight_ = kDefaultWorkAreaHeight;
  qvx::View view_;
  std::vector<Dataset> datasets_;
  std::unordered_map<QvxUniqueID, std::unique_ptr<Frame>> index_;
  DrawingOrder order_;
  QvxUniqueID active_ = 0;
  std::vector<QvxUniqueID> picked_;
  std::vector<int> walks_;  // each open walk's next stacking position
};

}  // namespace qvx::model
