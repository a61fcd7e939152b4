// Cascade Shown Frames and the two Tile commands: the shown frames of the list
// placed on the paper, in list order, then the view fitted to the paper. None
// changes the drawing order.
#include <qvx.h>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <vector>

#include "BusyScope.h"
#include "CommandRun.h"
#include "Commands.h"
#include "FrameList.h"
#include "Messages.h"
#include "QXFrameMgmt.h"

namespace commands {

namespace {

// The shown frames of the list, in list order, and the states read. An
// identifier no frame has still takes its place in the arrangement (a cascade
// step, a tile cell) and moves nothing.
struct Gathered {
  PaperSize paper;
  std::vector<QvxUniqueID> shown;
  std::unordered_map<QvxUniqueID, FrameState> states;
};

Gathered Gather(const HostLock& lock, const std::vector<QvxUniqueID>& list) {
  Gathered gathered;
  gathered.paper = CQXFrameMgmt::GetPaperSize(lock);
  for (FrameState& state : CQXFrameMgmt::ReadFrames(lock, list)) {
    const QvxUniqueID id = state.id;
    gathered.states.emplace(id, std::move(state));
  }
  for (const QvxUniqueID id : list) {
    const auto found = gathered.states.find(id);
    if (found == gathered.states.end() || found->second.shown) gathered.shown.push_back(id);
  }
  return gathered;
}

std::optional<std::vector<Rect>> Decide(Arrangement arrangement, int32_t count,
                                        const PaperSize& paper) {
  switch (arrangement) {
    case Arrangement::Cascade:
      return CQXFrameMgmt::CascadeRects(count, paper);
    case Arrangement::TileVertically:
      return CQXFrameMgmt::TileRects(count, false, paper);
    case Arrangement::TileHorizontally:
      return CQXFrameMgmt::TileRects(count, true, paper);
  }
  return std::nullopt;
}

// A cascade from the last entry to the first, so that the last one sits at
// the paper's corner; a tile grid row by row. False at the first placement
// the host refuses.
bool Apply(const HostLock& lock, Record& record, const Gathered& gathered,
           const std::vector<Rect>& rects, bool lastToFirst) {
  const size_t count = gathered.shown.size();
  for (size_t step = 0; step < count; ++step) {
    const size_t i = lastToFirst ? count - 1 - step : step;
    const auto found = gathered.states.find(gathered.shown[i]);
    if (found == gathered.states.end()) continue;
    if (!WriteEdit(lock, record, CQXFrameMgmt::PlaceEdit(found->second, rects[i]))) return false;
  }
  return true;
}

}  // namespace

CommandResult ArrangeShownFrames(std::span<const QvxUniqueID> ids, Arrangement arrangement) {
  const bool cascade = arrangement == Arrangement::Cascade;
  const std::vector<QvxUniqueID> list = UniqueFrames(ids);
  return Guarded(Message::FramesNotArrangedError, [&]() -> CommandResult {
    BusyScope busy;
    const HostLock& lock = busy.Lock();
    std::optional<ActiveFrameState> active(std::in_place);
    const QvxUniqueID users = active->Remembered();
    const char* message = nullptr;
    Record record;
    CommandResult result;
    const Attempt attempt = RunAllOrNothing(lock, record, [&](Record& rec) {
      const Gathered gathered = Gather(lock, list);
      const std::optional<std::vector<Rect>> rects =
          Decide(arrangement, static_cast<int32_t>(gathered.shown.size()), gathered.paper);
      if (gathered.shown.empty()) {
        message = cascade ? Message::NoneShownToCascade : Message::NoneShownToTile;
        return true;
      }
      if (!rects) {
        message = cascade ? Message::NoRoomToCascade : Message::NoRoomToTile;
        return true;
      }
      if (!Apply(lock, rec, gathered, *rects, cascade)) return false;
      // Tiling gives the user's active frame back; a cascade leaves its list's
      // first frame active (the first one still there: a frame gone since the
      // tree was built only takes its step).
      active.reset();
      if (cascade) {
        const auto first = std::find_if(
            gathered.shown.begin(), gathered.shown.end(),
            [&gathered](QvxUniqueID id) { return gathered.states.contains(id); });
        if (first != gathered.shown.end()) ActiveFrame::Reach(lock, *first);
      }
      QvxUtilWorkViewFitPaper();
      result = Changed(lock, rec);
      return true;
    });
    if (!attempt.Done()) {
      // Put back as it was, the user's frame included.
      if (!active && users != 0) {
        ReleaseNoThrow([users] { QvxUtilFrameActivateByUniqueID(users); });
      }
      return {NotDoneMessage(attempt, Message::FramesNotArranged, Message::FramesNotArrangedError)};
    }
    if (message != nullptr) return {message};
    return result;
  });
}

}  // namespace commands
