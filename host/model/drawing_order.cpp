#include "drawing_order.h"

#include <algorithm>
#include <bit>

namespace qvx::model {

namespace {
constexpr int kMinSlots = 64;
}  // namespace

void DrawingOrder::Clear() {
  nodes_.clear();
  slots_.clear();
  holes_.clear();
  lo_ = hi_ = 0;
  lastPosition_ = 0;
}

Frame* DrawingOrder::At(int position) const { return slots_[SlotAt(position)].frame; }

Frame* DrawingOrder::Front() const { return nodes_.empty() ? nullptr : slots_[hi_ - 1].frame; }

int DrawingOrder::PositionOf(QvxUniqueID id) const {
  auto it = nodes_.find(id);
  if (it == nodes_.end()) return 0;
  const int slot = it->second;
  int holes = 0;  // up to and including the frame's slot
  for (int i = slot + 1; i > 0; i -= i & -i) holes += holes_[i];
  return slot + 1 - holes - lo_;
}

int DrawingOrder::SlotAt(int position) const {
  // The ends are the walks' steps: no descent for them.
  if (position == 1) return lo_;
  if (position == Count()) return hi_ - 1;
  if (lastPosition_ != 0 && position == lastPosition_ + 1) {
    int slot = lastSlot_ + 1;
    while (!slots_[slot].frame) ++slot;  // each hole once per walk
    lastPosition_ = position, lastSlot_ = slot;
    return slot;
  }
  // Every slot before lo_ counts (none is marked), so the frame is the
  // (lo_ + position)-th slot that is not a hole: the descent finds the last
  // 1-based index with fewer, and the 0-based slot of the same number follows
  // it. Each tree node at index + step covers step slots.
  const int size = static_cast<int>(slots_.size());
  int wanted = lo_ + position;
  int index = 0;
  for (int step = size; step > 0; step >>= 1) {
    if (index + step > size) continue;
    const int filled = step - holes_[index + step];
    if (filled < wanted) {
      index += step;
      wanted -= filled;
    }
  }
  lastPosition_ = position, lastSlot_ = index;
  return index;
}

void DrawingOrder::Mark(int slot, int delta) {
  const int size = static_cast<int>(slots_.size());
  for (int i = slot + 1; i <= size; i += i & -i) holes_[i] += delta;
}

void DrawingOrder::Place(Slot slot, int at) {
  slots_[at] = slot;
  *slot.home = at;
  if (Count() == 1 || at < lo_) lo_ = at;
  if (Count() == 1 || at >= hi_) hi_ = at + 1;
}

void DrawingOrder::Vacate(int slot) {
  slots_[slot] = {};
  lastPosition_ = 0;
  // A slot left at an end leaves the range, and so do the holes it uncovers
  // (each is stepped over once between rebuilds); one left inside is a hole.
  if (slot == lo_) {
    for (++lo_; lo_ < hi_ && !slots_[lo_].frame; ++lo_) Mark(lo_, -1);
  } else if (slot == hi_ - 1) {
    for (--hi_; hi_ > lo_ && !slots_[hi_ - 1].frame; --hi_) Mark(hi_ - 1, -1);
  } else {
    Mark(slot, 1);
  }
}

void DrawingOrder::Rebuild() {
  std::vector<Slot> frames;
  frames.reserve(nodes_.size());
  for (int slot = lo_; slot < hi_; ++slot)
    if (slots_[slot].frame) frames.push_back(slots_[slot]);
  const int count = static_cast<int>(frames.size());
  const int size = static_cast<int>(std::bit_ceil(static_cast<unsigned>(std::max(kMinSlots, 4 * count))));
  slots_.assign(size, {});
  holes_.assign(size + 1, 0);
  lo_ = (size - count) / 2;
  hi_ = lo_ + count;
  lastPosition_ = 0;
  for (int i = 0; i < count; ++i) {
    slots_[lo_ + i] = frames[i];
    *frames[i].home = lo_ + i;
  }
}

void DrawingOrder::AddFront(Frame* frame) {
  if (nodes_.empty() || hi_ == static_cast<int>(slots_.size())) Rebuild();
  const int at = nodes_.empty() ? lo_ : hi_;
  int* home = &nodes_.emplace(frame->id, 0).first->second;
  Place({frame, home}, at);
  lastPosition_ = 0;
}

bool DrawingOrder::Remove(QvxUniqueID id) {
  auto it = nodes_.find(id);
  if (it == nodes_.end()) return false;
  const int slot = it->second;
  nodes_.erase(it);
  if (nodes_.empty()) {
    Clear();
    return true;
  }
  Vacate(slot);
  if (static_cast<int>(slots_.size()) > kMinSlots && 8 * Count() < static_cast<int>(slots_.size())) Rebuild();
  return true;
}

void DrawingOrder::MoveToFront(int position) {
  if (hi_ == static_cast<int>(slots_.size())) Rebuild();
  const int from = SlotAt(position);
  const Slot moved = slots_[from];
  const int to = hi_;
  Vacate(from);
  Place(moved, to);
}

void DrawingOrder::MoveToBack(int position) {
  if (lo_ == 0) Rebuild();
  const int from = SlotAt(position);
  const Slot moved = slots_[from];
  const int to = lo_ - 1;
  Vacate(from);
  Place(moved, to);
}

}  // namespace qvx::model
