// Record.h: what a command is about to change, kept so that it can be put
// back.
//
// Before each write a command records the part of the frame it is about to
// change, as it stands: its geometry (rectangle, maximized flag, saved
// rectangle), its plot type, link group or category, and, for a command that
// moves frames in the drawing order, the whole order. When the host refuses a
// write or throws, the command puts back the record through the same host
// operations under the same lock, so that the layout is as
// it was (CommandRun.h). The same parts once the command has written
// everything (CaptureLeft: what the command knew from its writes, the rest
// read again) are the state the command left: the history's way to undo and
// redo.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "HostGuards.h"
#include "QXFrameMgmt.h"

namespace commands {

// One frame's recorded parts; a part not recorded is neither compared nor
// written.
struct FrameRecord {
  QvxUniqueID id = 0;
  std::optional<FrameState> geometry;  // rect, maximized and saved; `shown` is not compared
  std::optional<int> plotType;
  std::optional<int32_t> linkGroup;
  std::optional<std::string> category;  // as it reads: the item, ChartID, or kUncategorized
  // The geometry the command left, worked out from what it wrote (WriteEdit)
  // as the host gives it back; empty when the command did not write it that
  // way. Not a recorded part: neither compared nor written, and its `shown`
  // is not worked out. History::Add takes it instead of reading the frame.
  std::optional<FrameState> geometryLeft;

  bool operator==(const FrameRecord& other) const;
};

struct Record {
  std::vector<FrameRecord> frames;
  // The drawing order, back to front; empty when the command moves no frame in it.
  std::vector<QvxUniqueID> order;
  // The drawing order the command left, when it knows it from `order` and
  // the moves it made (CQXFrameMgmt's moves return it); empty otherwise. Not
  // a recorded part (neither compared nor written): History::Add takes it
  // instead of reading the whole order again.
  std::vector<QvxUniqueID> orderLeft;

  bool Empty() const { return frames.empty() && order.empty(); }
  bool operator==(const Record& other) const {
    return frames == other.frames && order == other.order;
  }

  // Adds what the frame is about to change; a part recorded once keeps its
  // first value, which is the state before the command.
  FrameRecord& Frame(QvxUniqueID id);
  void Geometry(const FrameState& state);
  // Reads the parts as the active frame has them now.
  void PlotType(const ActiveFrame& frame);
  void LinkGroup(const ActiveFrame& frame);
  void Category(const ActiveFrame& frame);
  // Reads the drawing order once; later calls keep the first.
  void Order(const HostLock& lock);

 private:
  // Where each frame's entry stands in `frames`, so that a record of many
  // frames is built in time in proportion to them; made again when `frames`
  // was filled directly.
  std::unordered_map<QvxUniqueID, size_t> m_index;
};

// The same parts of the same frames, and the order when `like` holds one, as
// the host has them now. A frame that is gone is left out.
Record Capture(const HostLock& lock, const Record& like);
// What the command that recorded `before` left of the parts it recorded, as
// Capture would read them once it is done: the order and each frame's
// geometry as the command knew them (orderLeft, geometryLeft), the rest read
// from the host (only the frames the command changed).
Record CaptureLeft(const HostLock& lock, const Record& before);

// Writes back what differs from the record, to each recorded frame that still
// exists, then the drawing order of the frames that exist. True when every
// write was taken; each frame that could not be put back is named in the
// host's log. Never throws.
bool PutBack(const HostLock& lock, const Record& record) noexcept;

}  // namespace commands
