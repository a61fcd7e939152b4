// drawing_order.h: the frames' drawing order, stacking position 1 (back) to N
// (front): the frame at a position, the position of a frame, and a move to the
// front or the back in O(log N); the walks' steps, which move a frame from one
// end to the other, in amortised O(1).
//
// The frames sit in a row of slots in drawing order, with free slots on both
// sides. A move to the front takes the free slot after the front frame, a move
// to the back the one before the back frame. A frame that leaves an end slot
// just shortens the range; one that leaves a slot inside it leaves a hole,
// and a Fenwick tree counts the holes, so a position is a prefix count and
// the frame at a position a descent through that tree. When a side runs out
// of free slots, or the row is many times larger than the frames, it is
// rebuilt around its middle with room on each side for as many moves as there
// are frames, so rebuilds cost O(1) per move. The order does not own the
// frames.
#pragma once

#include "model_types.h"

#include <unordered_map>
#include <vector>

namespace qvx::model {

class DrawingOrder {
 public:
  int Count() const { return static_cast<int>(nodes_.size()); }
  bool Empty() const { return nodes_.empty(); }
  void Clear();

  Frame* At(int position) const;         // 1..Count()
  Frame* Front() const;                  // null when empty
  int PositionOf(QvxUniqueID id) const;  // 1..Count(), 0 when absent

  void AddFront(Frame* frame);  // frame->id must not be in the order yet
  bool Remove(QvxUniqueID id);  // false when absent
  // Moves the frame at a valid position (1..Count()) to the front or the
  // back; the others keep their relative order.
  void MoveToFront(int position);
  void MoveToBack(int position);

  // Back to front.
  template <typename F>
  void ForEach(F&& visit) const {
    for (int slot = lo_; slot < hi_; ++slot)
      if (slots_[slot].frame) visit(*slots_[slot].frame);
  }

 private:
  // The frame and where the index keeps its slot number; both null when the
  // slot is free or a hole. The frame is held here, not behind the index, so
  // that reading the front frame or walking costs no look-up.
  struct Slot {
    Frame* frame = nullptr;
    int* home = nullptr;
  };
  int SlotAt(int position) const;
  void Place(Slot slot, int at);
  void Vacate(int slot);  // keeps lo_ and hi_ - 1 on occupied slots
  void Mark(int slot, int delta);  // a hole made (1) or left behind (-1)
  // A row of at least four times the frames (a power of two), the frames in
  // its middle, no holes.
  void Rebuild();

  std::unordered_map<QvxUniqueID, int> nodes_;  // each frame's slot; the values stay put
  std::vector<Slot> slots_;
  std::vector<int> holes_;  // Fenwick tree of the holes inside [lo_, hi_), 1-based
  int lo_ = 0, hi_ = 0;     // the frames lie in [lo_, hi_)
  // The last position found and its slot, valid until the order changes: the
  // lightweight walk asks for positions one after the other, and the next
  // one is then the next occupied slot.
  mutable int lastPosition_ = 0, lastSlot_ = 0;
};

}  // namespace qvx::model
