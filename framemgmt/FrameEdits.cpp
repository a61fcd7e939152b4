// Geometry edits: what hiding, showing, maximizing, restoring and placing
// write to a frame, decided from the frame as read, and the writing itself.
//
// A write that would leave a value as it is, is left out. A frame is only ever
// left moved once what brings it back is stored whole: when the host refuses
// a write of an edit, what the edit wrote before it is put back, so a refused
// edit leaves the frame as it was (a saved rectangle that was absent before
// cannot be removed again; it then holds the rectangle the frame still has).
#include <qvx.h>

#include <cmath>
#include <optional>

#include "QXAuxData.h"
#include "QXFrameMgmt.h"

namespace {

// Whether saving rect would leave the saved rectangle as it is: compared as
// the items store it, with six decimals, so that a frame standing between
// two millionths is not saved again, unchanged, each time it is hidden.
bool SameSaved(const FrameState& state, const Rect& rect) {
  if (!state.saved) return false;
  const auto same = [](double stored, double value) {
    return CQXAuxData::NumberText(stored) == CQXAuxData::NumberText(value);
  };
  const Rect& saved = *state.saved;
  return same(saved.x, rect.x) && same(saved.y, rect.y) && same(saved.width, rect.width) &&
         same(saved.height, rect.height);
}

// The saved rectangle as a way back from maximized: only one the host can
// give a frame (a finite position, a positive size). Items that read as
// something else (a layout saved that way, text that is no number) leave the
// frame with no way back, so that the maximized state can still end.
std::optional<Rect> WayBack(const FrameState& state) {
  if (!state.saved) return std::nullopt;
  const Rect& r = *state.saved;
  const bool usable = std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                      std::isfinite(r.height) && r.width > 0 && r.height > 0;
  if (!usable) return std::nullopt;
  return r;
}

GeometryEdit EditOf(const FrameState& state) {
  GeometryEdit edit;
  edit.before = state;
  return edit;
}

}  // namespace

GeometryEdit CQXFrameMgmt::HideEdit(const FrameState& state, const PaperSize& paper) {
  GeometryEdit edit = EditOf(state);
  // Where the frame would stand restored: a maximized frame without a saved
  // rectangle stays where it is.
  Rect at = state.rect;
  if (state.maximized) {
    if (const std::optional<Rect> back = WayBack(state)) at = *back;
    edit.maximized = false;
  }
  if (OverlapsPaper(at, paper) && !SameSaved(state, at)) edit.saved = at;
  const Rect hidden = HiddenRect(at);
  if (!(state.rect == hidden)) edit.rect = hidden;
  return edit;
}

GeometryEdit CQXFrameMgmt::ShowEdit(const FrameState& state) {
  GeometryEdit edit = EditOf(state);
  // Without a saved rectangle the frame stays where it is.
  if (!state.shown && state.saved) edit.rect = *state.saved;
  return edit;
}

GeometryEdit CQXFrameMgmt::MaximizeEdit(const FrameState& state, const Rect& maximized) {
  GeometryEdit edit = EditOf(state);
  // Restore needs a way back. A shown frame saves where it stands; a hidden
  // one keeps the rectangle saved when it was hidden, and one with none (moved
  // off the paper in the host) saves where it stands, off the paper. A frame
  // already maximized has its way back saved.
  if (!state.maximized && (state.shown || !state.saved) && !SameSaved(state, state.rect)) {
    edit.saved = state.rect;
  }
  // Exact comparison on purpose: the pre-draw upkeep decides this before every
  // redraw and must cost no write while the rectangle stays the same.
  if (state.rect == maximized) return edit;
  edit.rect = maximized;
  if (!state.maximized) edit.maximized = true;
  return edit;
}

GeometryEdit CQXFrameMgmt::RestoreEdit(const FrameState& state) {
  GeometryEdit edit = EditOf(state);
  if (!state.maximized) return edit;
  // No way back: the maximized state still ends, and the frame stays where
  // it is for the user to move.
  const std::optional<Rect> back = WayBack(state);
  if (back && !(state.rect == *back)) edit.rect = *back;
  edit.maximized = false;
  return edit;
}

GeometryEdit CQXFrameMgmt::PlaceEdit(const FrameState& state, const Rect& cell) {
  GeometryEdit edit = EditOf(state);
  // Left flagged, the pre-draw upkeep would fit it to the work area again.
  if (state.maximized) edit.maximized = false;
  if (!(state.rect == cell)) edit.rect = cell;
  return edit;
}

Outcome CQXFrameMgmt::ApplyEdit(const HostLock& lock, const GeometryEdit& edit) {
  if (edit.Empty()) return Outcome::Done;
  const std::optional<ActiveFrame> frame = ActiveFrame::Reach(lock, edit.before.id);
  if (!frame) return Outcome::NoSuchFrame;
  const FrameState& before = edit.before;
  // What was written, put back in reverse when a later write is refused.
  bool savedWritten = false;
  bool rectWritten = false;
  auto putBack = [&] {
    bool whole = true;
    if (rectWritten) whole = SetRect(*frame, before.rect) && whole;
    if (savedWritten && before.saved) whole = SetSavedRect(*frame, *before.saved) && whole;
    return whole ? Outcome::Refused : Outcome::PartlyChanged;
  };
  if (edit.saved) {
    // A refused item puts back the ones written before it itself.
    if (!SetSavedRect(*frame, *edit.saved)) return Outcome::Refused;
    savedWritten = true;
  }
  if (edit.rect) {
    if (!SetRect(*frame, *edit.rect)) return putBack();
    rectWritten = true;
  }
  if (edit.maximized && !SetMaximizedFlag(*frame, *edit.maximized)) return putBack();
  return Outcome::Done;
}
