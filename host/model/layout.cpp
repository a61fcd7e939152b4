/*
 * Keeps the frames in two structures that must change together: index_ owns each frame by
 * identifier, and order_ holds plain pointers to the same frames in stacking order. A setter looks
 * its target up, refuses bad values before writing anything, returns early when nothing would
 * change, and then records the change code in changes_. Code that alters the stacking calls
 * OrderAboutToChange first, while the old order still stands. A whole layout comes in through
 * CheckContents and then Replace, which relies on that check having passed. The identifier counter
 * lives outside the class, so layouts in one process draw from the same sequence.
 */
#include "layout.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace qvx::model {

namespace {
// The next identifier to hand out; kLastId + 1 once the sequence is spent.
QvxUniqueID g_nextId = kFirstId;
constexpr double kFitShare = 0.95;

// Where the item of that name stands, or would stand, among a frame's items
// (sorted by name).
template <class Items>
auto AuxPlace(Items& aux, std::string_view name) {
  // The result is the first item whose name is not less than the one asked for, which may be the
  // end or a neighbour. With items "a" and "c", asking for "b" gives "c", so callers compare the
  // name before they use the item, and SetAux inserts at that very place.
  return std::ranges::lower_bound(aux, name, {},
                                  [](const AuxItem& item) { return std::string_view(item.name); });
}

// The checks of a frame's own fields, for a frame made in the session and for
// one read from a file alike. Empty when acceptable, else "FIELD: REASON".
// The identifier is not checked here: a new frame gets one when it is added.
template <class DatasetKnown>
std::string CheckFrameFields(const Frame& frame, DatasetKnown datasetKnown) {
  // The first failing field decides the message, so the order of the tests is the order in which
  // errors are reported. datasetKnown is passed in because a session frame is checked against the
  // layout's datasets, and a file's frame against those of the same file.
  if (std::string reason = CheckText(frame.name, "the name"); !reason.empty()) return "name: " + reason;
  if (!IsValidPlotType(frame.plotType)) return "plotType: unknown plot type";
  // One coordinate at a time (the other valid), so that the reason names it.
  if (!IsValidPosition(frame.x, 0)) return "x: must be a finite number";
  if (!IsValidPosition(0, frame.y)) return "y: must be a finite number";
  if (!IsValidSize(frame.width, 1)) return "width: must be a positive finite number";
  if (!IsValidSize(1, frame.height)) return "height: must be a positive finite number";
  if (!IsValidLinkGroup(frame.linkGroup)) return "linkGroup: must be 1 or more";
  // 0 means that the frame has no dataset, so it is never looked up.
  if (frame.dataset != 0 && !datasetKnown(frame.dataset)) return "dataset: no dataset has this identifier";
  for (size_t i = 0; i < frame.aux.size(); ++i) {
    const AuxItem& item = frame.aux[i];
    // Comparing each item with the one before it is enough: if every neighbouring pair is strictly
    // ascending, the whole list is sorted and free of duplicates.
    std::string reason = CheckAuxItem(item);
    // Look-ups by name rely on the order, and SortAux gives it.
    if (reason.empty() && i > 0 && !(frame.aux[i - 1].name < item.name))
      reason = frame.aux[i - 1].name == item.name ? "duplicate item name" : "items are not sorted by name";
    if (!reason.empty()) return "aux[" + QuotedText(item.name) + "]: " + reason;
  }
  return {};
}

}  // namespace

// The book is kept by reference, so it must outlive the layout.
Layout::Layout(StateChangeBook& changes) : changes_(changes) { Reset(); }

// Clears order_ before index_, so that the drawing order never holds pointers to frames already
// freed. FitBox comes last because it computes the view from the paper and work area set above.
// The identifier counter is left alone.
void Layout::Reset() {
  paperWidth_ = kDefaultPaperWidth;
  paperHeight_ = kDefaultPaperHeight;
  workWidth_ = kDefaultWorkAreaWidth;
  workHeight_ = kDefaultWorkAreaHeight;
  datasets_.clear();
  order_.Clear();
  index_.clear();
  active_ = 0;
  picked_.clear();
  walks_.clear();
  FitBox(0, 0, paperWidth_, paperHeight_);
}

// Handing out kLastId leaves the counter at kLastId + 1, and from then on each call returns 0
// without moving it.
QvxUniqueID Layout::NewId() { return g_nextId > kLastId ? 0 : g_nextId++; }

// Both ends count: with the counter at kLastId one identifier is still left, hence the + 1.
QvxUniqueID Layout::IdsLeft() { return g_nextId > kLastId ? 0 : kLastId - g_nextId + 1; }

void Layout::RestartIdsForTesting() { g_nextId = kFirstId; }

// Moves the counter forward, never back. With the next identifier at 150, reserving 200 makes the
// next one 201, while reserving 120, or the 0 of a frame without an identifier, changes nothing.
void Layout::ReserveIdsThrough(QvxUniqueID id) {
  // Identifiers above kLastId never get this far (CheckContents refuses them);
  // the clamp keeps the sequence from wrapping to 0 all the same.
  if (id >= g_nextId) g_nextId = std::min(id, kLastId) + 1;
}

const Frame* Layout::Find(QvxUniqueID id) const {
  auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second.get();
}

// Casting const away is sound here because AddFrame and Replace create the frames as non-const
// objects. The caller must do its own validation and record the change.
Frame* Layout::FindMutable(QvxUniqueID id) {
  return const_cast<Frame*>(static_cast<const Layout*>(this)->Find(id));
}

// The pointer leads into the frame's item vector, so adding or removing an item of that frame can
// invalidate it.
const AuxItem* Layout::FindAux(QvxUniqueID id, std::string_view name) const {
  const Frame* frame = Find(id);
  if (!frame) return nullptr;
  auto it = AuxPlace(frame->aux, name);
  return it != frame->aux.end() && it->name == name ? &*it : nullptr;
}

int Layout::PositionOf(QvxUniqueID id) const { return order_.PositionOf(id); }

// The pointer leads into datasets_, so a later AddDataset can invalidate it when the vector grows.
const Dataset* Layout::FindDataset(QvxUniqueID id) const {
  for (const Dataset& dataset : datasets_)
    if (dataset.id == id) return &dataset;
  return nullptr;
}

// Returns a copy of the identifiers, so a caller can go through it while it reorders or deletes
// frames.
std::vector<QvxUniqueID> Layout::Order() const {
  std::vector<QvxUniqueID> order;
  order.reserve(order_.Count());
  order_.ForEach([&](const Frame& frame) { order.push_back(frame.id); });
  return order;
}

// Does not check that the frame exists, so callers pass an identifier they have just found or
// taken from order_. The early return keeps a repeated activation out of the state changes.
void Layout::SetActive(QvxUniqueID id) {
  if (id == active_) return;
  active_ = id;
  changes_.Record(QvxStateChange_ActiveFrame);
}

// ---- Active frame and drawing order ----

bool Layout::Activate(QvxUniqueID id) {
  if (!Find(id)) return false;
  SetActive(id);
  return true;
}

bool Layout::ActivateTop() {
  if (order_.Empty()) return false;
  SetActive(order_.Front()->id);
  return true;
}

// With A, B, C from back to front, Pop(1) gives B, C, A and activates A. Popping the frame already
// in front moves nothing and records no order change, but it still makes that frame active.
bool Layout::Pop(int position) {
  if (position < 1 || position > Count()) return false;
  if (position != Count()) {
    changes_.OrderAboutToChange();
    order_.MoveToFront(position);
    changes_.Record(QvxStateChange_DrawingOrder);
  }
  SetActive(order_.Front()->id);
  return true;
}

// With A, B, C from back to front, Push(3) gives C, A, B and activates B, the new front frame, not
// the one that was pushed. Push(1) moves nothing but still activates the front frame.
bool Layout::Push(int position) {
  if (position < 1 || position > Count()) return false;
  if (position != 1) {
    changes_.OrderAboutToChange();
    order_.MoveToBack(position);
    changes_.Record(QvxStateChange_DrawingOrder);
  }
  SetActive(order_.Front()->id);
  return true;
}

// In an empty layout this is Push(0), which the range test refuses.
bool Layout::PushTop() { return Push(Count()); }

// ---- Lightweight walks ----

void Layout::WalkStart() { walks_.push_back(1); }

bool Layout::WalkNext(bool* noWalk) {
  *noWalk = walks_.empty();
  if (walks_.empty()) return false;
  // A reference into walks_, so that the increment below advances the stored cursor. Starting at 1
  // with four frames, the walk visits positions 1, 2 and 3 and leaves out the front one. After the
  // last it stays open, and further calls return false until WalkEnd.
  int& next = walks_.back();
  // Positions are asked afresh, so a frame deleted during the walk cannot
  // make the cursor point past the end.
  if (next > Count() - 1) return false;
  SetActive(order_.At(next)->id);
  ++next;
  return true;
}

bool Layout::WalkEnd() {
  // Closes the innermost walk; the one around it goes on from its own cursor.
  if (walks_.empty()) return false;
  walks_.pop_back();
  return true;
}

// ---- Frames ----

std::string Layout::CheckFrame(const Frame& frame) const {
  return CheckFrameFields(frame, [this](QvxUniqueID dataset) { return FindDataset(dataset) != nullptr; });
}

// The frame's fields are not checked here, so a caller runs CheckFrame first. When no identifier
// is left, the return comes before the order or the change book is touched.
QvxUniqueID Layout::AddFrame(Frame frame, bool activate) {
  frame.id = NewId();
  QvxUniqueID id = frame.id;
  if (id == 0) return 0;
  auto owned = std::make_unique<Frame>(std::move(frame));
  changes_.OrderAboutToChange();
  // The pointer stays good after the next line, because moving the unique_ptr into index_ hands
  // over ownership without moving the frame itself.
  order_.AddFront(owned.get());
  index_[id] = std::move(owned);
  changes_.Record(QvxStateChange_FrameCreatedOrDeleted);
  // The first frame becomes active even when activate is false, so that a layout with frames has
  // an active one.
  if (activate || active_ == 0) SetActive(id);
  return id;
}

bool Layout::Delete(QvxUniqueID id) {
  if (!Find(id) || Count() <= 1) return false;
  changes_.OrderAboutToChange();
  // The pointer must leave order_ before the index entry goes, since erasing that entry destroys
  // the frame.
  order_.Remove(id);
  index_.erase(id);
  // Without this the deleted identifier would stay among those Picked returns.
  std::erase(picked_, id);
  changes_.Record(QvxStateChange_FrameCreatedOrDeleted);
  // A front frame exists here because the only frame of a layout is refused above. Until this call
  // active_ still names the deleted frame.
  if (active_ == id) SetActive(order_.Front()->id);
  return true;
}

bool Layout::SetGeometry(QvxUniqueID id, double x, double y, double width, double height) {
  Frame* frame = FindMutable(id);
  // All four values are tested before the first is written, so a refused call leaves the old
  // geometry whole.
  if (!frame || !IsValidPosition(x, y) || !IsValidSize(width, height)) return false;
  if (frame->x == x && frame->y == y && frame->width == width && frame->height == height)
    return true;
  frame->x = x;
  frame->y = y;
  frame->width = width;
  frame->height = height;
  changes_.Record(QvxStateChange_FrameGeometry);
  return true;
}

bool Layout::SetName(QvxUniqueID id, const std::string& name) {
  Frame* frame = FindMutable(id);
  // A refusal returns false, whereas setting the name it already has returns true without a
  // record. The other attribute setters below follow the same pattern.
  if (!frame || !CheckText(name).empty()) return false;
  if (frame->name != name) {
    frame->name = name;
    changes_.Record(QvxStateChange_FrameAttributes);
  }
  return true;
}

bool Layout::SetPlotType(QvxUniqueID id, int plotType) {
  Frame* frame = FindMutable(id);
  if (!frame || !IsValidPlotType(plotType)) return false;
  if (frame->plotType != plotType) {
    frame->plotType = plotType;
    changes_.Record(QvxStateChange_FrameAttributes);
  }
  return true;
}

bool Layout::SetLinkGroup(QvxUniqueID id, int linkGroup) {
  Frame* frame = FindMutable(id);
  if (!frame || !IsValidLinkGroup(linkGroup)) return false;
  if (frame->linkGroup != linkGroup) {
    frame->linkGroup = linkGroup;
    changes_.Record(QvxStateChange_FrameAttributes);
  }
  return true;
}

bool Layout::SetDataset(QvxUniqueID id, QvxUniqueID dataset) {
  Frame* frame = FindMutable(id);
  if (!frame || (dataset != 0 && !FindDataset(dataset))) return false;
  if (frame->dataset != dataset) {
    frame->dataset = dataset;
    changes_.Record(QvxStateChange_FrameAttributes);
  }
  return true;
}

bool Layout::SetAux(QvxUniqueID id, const AuxItem& item) {
  Frame* frame = FindMutable(id);
  if (!frame || !CheckAuxItem(item).empty()) return false;
  // The place found serves both cases: it is the item to overwrite, or the insertion point that
  // keeps the vector sorted for later look-ups.
  auto it = AuxPlace(frame->aux, item.name);
  if (it == frame->aux.end() || it->name != item.name) {
    frame->aux.insert(it, item);
  } else {
    if (it->value == item.value && it->type == item.type && it->retain == item.retain) return true;
    *it = item;
  }
  changes_.Record(QvxStateChange_FrameAuxData);
  return true;
}

bool Layout::RemoveAux(QvxUniqueID id, const std::string& name) {
  Frame* frame = FindMutable(id);
  if (!frame) return false;
  auto it = AuxPlace(frame->aux, name);
  // Without the name test, a missing name would erase the item that sorts just after it.
  if (it == frame->aux.end() || it->name != name) return false;
  frame->aux.erase(it);
  changes_.Record(QvxStateChange_FrameAuxData);
  return true;
}

QvxUniqueID Layout::AddDataset(std::optional<std::string> title) {
  // The title is tested before NewId, so that a refused title uses up no identifier. A dataset
  // without a title is accepted.
  if (title && !CheckText(*title).empty()) return 0;
  QvxUniqueID id = NewId();
  if (id == 0) return 0;
  datasets_.push_back({id, std::move(title)});
  return id;
}

// ---- Paper, work area, view ----

bool Layout::SetPaper(double width, double height) {
  if (!IsValidPaperSize(width, height)) return false;
  if (width == paperWidth_ && height == paperHeight_) return true;
  // The view is left as it is; FitPaper or FitPicked adapts it to the new size.
  paperWidth_ = width;
  paperHeight_ = height;
  changes_.Record(QvxStateChange_FrameGeometry);
  return true;
}

bool Layout::SetWorkArea(int width, int height) {
  // Both sides must be positive because FitBox derives the zoom from them, and conversions to
  // paper units divide by that zoom.
  if (width <= 0 || height <= 0) return false;
  if (width == workWidth_ && height == workHeight_) return true;
  workWidth_ = width;
  workHeight_ = height;
  changes_.Record(QvxStateChange_WorkAreaResized);
  return true;
}

void Layout::FitBox(double x, double y, double width, double height) {
  double zoom = kFitShare * std::min(workWidth_ / width, workHeight_ / height);
  view_.zoom = zoom;
  view_.offsetX = workWidth_ / 2.0 - zoom * (x + width / 2);
  view_.offsetY = workHeight_ / 2.0 - zoom * (y + height / 2);
}

void Layout::FitPaper() {
  FitBox(0, 0, paperWidth_, paperHeight_);
  changes_.Record(QvxStateChange_View);
}

// Frames at (1, 1) sized 2 x 2 and at (4, 2) sized 3 x 1 give a box from (1, 1) to (7, 3), fitted
// as 6 x 2. Edges that are finite can still lie too far apart: -1e308 and 1e308 differ by more
// than a double holds, and the finite tests then choose the paper.
void Layout::FitPicked() {
  bool any = false;
  double left = 0, top = 0, right = 0, bottom = 0;
  for (QvxUniqueID id : picked_) {
    const Frame* frame = Find(id);
    if (!frame) continue;
    // The first frame sets the box outright. Starting from the zeros above would always draw the
    // paper's origin into it.
    if (!any) {
      left = frame->x, top = frame->y;
      right = frame->x + frame->width, bottom = frame->y + frame->height;
      any = true;
      continue;
    }
    left = std::min(left, frame->x);
    top = std::min(top, frame->y);
    right = std::max(right, frame->x + frame->width);
    bottom = std::max(bottom, frame->y + frame->height);
  }
  // A box too small to divide by (a frame of a few ulps) falls back to the paper.
  if (any && right - left > 0 && bottom - top > 0 && std::isfinite(right - left) &&
      std::isfinite(bottom - top))
    FitBox(left, top, right - left, bottom - top);
  else
    FitBox(0, 0, paperWidth_, paperHeight_);
  changes_.Record(QvxStateChange_View);
}

bool Layout::SetView(const qvx::View& view) {
  // isnormal turns away zero, NaN, infinities and subnormals but lets negative numbers through,
  // hence the second test.
  if (!std::isnormal(view.zoom) || view.zoom <= 0 || !IsValidPosition(view.offsetX, view.offsetY))
    return false;
  if (view.zoom == view_.zoom && view.offsetX == view_.offsetX && view.offsetY == view_.offsetY)
    return true;
  view_ = view;
  changes_.Record(QvxStateChange_View);
  return true;
}

bool Layout::ZoomAboutCentre(double factor) {
  if (!std::isfinite(factor) || factor <= 0) return false;
  const double centreX = workWidth_ / 2.0, centreY = workHeight_ / 2.0;
  qvx::View zoomed;
  zoomed.zoom = view_.zoom * factor;
  // The distance from the offset to the centre grows by the same factor as the zoom. With centre
  // 400, offset 100, zoom 50 and factor 2, the new offset is 400 - 300 * 2 = -200 and the zoom
  // 100. Paper position 6 was at 100 + 50 * 6 = 400 and is now at -200 + 100 * 6 = 400.
  zoomed.offsetX = centreX - (centreX - view_.offsetX) * factor;
  zoomed.offsetY = centreY - (centreY - view_.offsetY) * factor;
  // SetView refuses a zoom that overflowed or underflowed, so repeated
  // zooming stops at the edge of the representable range instead of leaving
  // a view the conversions cannot invert.
  return SetView(zoomed);
}

double Layout::ConvertPosition(bool yAxis, int from, int to, double value, bool* known) const {
  double offset = yAxis ? view_.offsetY : view_.offsetX;
  bool valid = (from == QvxCoordSys_Paper || from == QvxCoordSys_WorkArea) &&
               (to == QvxCoordSys_Paper || to == QvxCoordSys_WorkArea);
  *known = valid;
  // Equal systems return the value untouched, so no rounding creeps in. Otherwise, with offset 100
  // and zoom 50, paper position 3 becomes pixel 250, and pixel 250 becomes 3 again.
  if (!valid || from == to) return value;
  if (from == QvxCoordSys_Paper) return offset + view_.zoom * value;
  return (value - offset) / view_.zoom;
}

// A length has no origin, so the offset plays no part: at zoom 50, 2 paper units are 100 pixels.
double Layout::ConvertDimension(int from, int to, double value, bool* known) const {
  bool valid = (from == QvxCoordSys_Paper || from == QvxCoordSys_WorkArea) &&
               (to == QvxCoordSys_Paper || to == QvxCoordSys_WorkArea);
  *known = valid;
  if (!valid || from == to) return value;
  if (from == QvxCoordSys_Paper) return view_.zoom * value;
  return value / view_.zoom;
}

// ---- Picking ----

bool Layout::Pick(QvxUniqueID id, bool collecting) {
  // Tested before the pick is cleared, so an unknown identifier leaves the earlier pick as it was.
  if (!Find(id)) return false;
  if (!collecting) picked_.clear();
  // Each identifier is held once, in the order of picking.
  if (std::find(picked_.begin(), picked_.end(), id) == picked_.end()) picked_.push_back(id);
  return true;
}

void Layout::DeselectAll() { picked_.clear(); }

// ---- Whole layouts ----

LayoutContents Layout::Contents() const {
  LayoutContents contents;
  contents.paperWidth = paperWidth_;
  contents.paperHeight = paperHeight_;
  contents.datasets = datasets_;
  // Frames are copied from back to front. Replace puts each one in front of those before it, so
  // the same stacking comes back.
  order_.ForEach([&](const Frame& frame) {
    contents.frames.push_back(frame);
    // Works on the copy just made; the live frame keeps its unretained items.
    std::erase_if(contents.frames.back().aux, [](const AuxItem& item) { return !item.retain; });
  });
  contents.active = active_;
  return contents;
}

std::string Layout::CheckContents(const LayoutContents& contents) const {
  if (!IsValidPaperSize(contents.paperWidth, 1)) return "paper.width: " + PaperSideRule();
  if (!IsValidPaperSize(1, contents.paperHeight)) return "paper.height: " + PaperSideRule();
  auto idReason = [](QvxUniqueID id) -> std::string {
    if (id < kFirstId) return "identifier must be above " + std::to_string(kFirstId - 1);
    if (id > kLastId) return "identifier must be at most " + std::to_string(kLastId);
    return {};
  };
  // Datasets and frames share this set because they share one sequence, so a frame may not reuse a
  // dataset's identifier.
  std::set<QvxUniqueID> ids;
  for (size_t i = 0; i < contents.datasets.size(); ++i) {
    const Dataset& dataset = contents.datasets[i];
    std::string at = "datasets[" + std::to_string(i) + "].";
    if (std::string reason = idReason(dataset.id); !reason.empty()) return at + "id: " + reason;
    if (!ids.insert(dataset.id).second) return at + "id: duplicate identifier";
    if (dataset.title)
      if (std::string reason = CheckText(*dataset.title, "the title"); !reason.empty()) return at + "title: " + reason;
  }
  // Copied before frame identifiers join the set; otherwise a frame could name another frame as
  // its dataset.
  std::set<QvxUniqueID> datasetIds = ids;
  for (size_t i = 0; i < contents.frames.size(); ++i) {
    const Frame& frame = contents.frames[i];
    std::string at = "frames[" + std::to_string(i) + "].";
    if (frame.id != 0) {
      if (std::string reason = idReason(frame.id); !reason.empty()) return at + "id: " + reason;
      if (!ids.insert(frame.id).second) return at + "id: duplicate identifier";
    }
    std::string reason = CheckFrameFields(frame, [&](QvxUniqueID dataset) { return datasetIds.count(dataset) != 0; });
    if (!reason.empty()) return at + reason;
  }
  // Frames without an identifier get new ones above every identifier of the
  // file and of the session; the sequence must not run out on the way.
  QvxUniqueID left = ids.empty() ? IdsLeft() : std::min(IdsLeft(), kLastId - *ids.rbegin());
  // Counts down one identifier for each frame that lacks one. If the file's highest is kLastId -
  // 1, at most one is left, and a second such frame is refused.
  for (size_t i = 0; i < contents.frames.size(); ++i) {
    if (contents.frames[i].id != 0) continue;
    if (left == 0)
      return "frames[" + std::to_string(i) + "].id: no identifier is left for this frame";
    --left;
  }
  // Searched among the frames alone, so a dataset's identifier is refused here.
  if (contents.active != 0) {
    bool found = false;
    for (const Frame& frame : contents.frames) found = found || frame.id == contents.active;
    if (!found) return "active: no frame has this identifier";
  }
  return {};
}

void Layout::Replace(LayoutContents contents) {
  // Every identifier in the contents is reserved before a new one is drawn. With the counter at
  // 150 and frames numbered 0 and 150, the first frame would otherwise also receive 150; now it
  // gets 151.
  for (const Dataset& dataset : contents.datasets) ReserveIdsThrough(dataset.id);
  for (const Frame& frame : contents.frames) ReserveIdsThrough(frame.id);
  for (Frame& frame : contents.frames)
    if (frame.id == 0) frame.id = NewId();
  paperWidth_ = contents.paperWidth;
  paperHeight_ = contents.paperHeight;
  datasets_ = std::move(contents.datasets);
  changes_.OrderAboutToChange();
  // The pointers go before the frames they lead to, as in Reset.
  order_.Clear();
  index_.clear();
  for (Frame& frame : contents.frames) {
    auto owned = std::make_unique<Frame>(std::move(frame));
    order_.AddFront(owned.get());
    // std::move is just a cast here: ownership passes inside the assignment, after owned->id has
    // been read for the key.
    index_[owned->id] = std::move(owned);
  }
  // Picks and walk cursors belong to the frames just replaced.
  picked_.clear();
  walks_.clear();
  QvxUniqueID active = contents.active;
  if (active == 0 && !order_.Empty()) active = order_.Front()->id;
  // Set directly and not through SetActive, because the loop below records the active-frame code
  // even when the identifier happens to be the same.
  active_ = active;
  FitBox(0, 0, paperWidth_, paperHeight_);
  for (int code : {QvxStateChange_FrameCreatedOrDeleted, QvxStateChange_ActiveFrame,
                   QvxStateChange_DrawingOrder, QvxStateChange_View,
                   QvxStateChange_FrameGeometry, QvxStateChange_FrameAttributes,
                   QvxStateChange_FrameAuxData})
    changes_.Record(code);
}

}  // namespace qvx::model
