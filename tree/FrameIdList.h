// FrameIdList.h: frame identifiers taken from the tree's selection.
//
// The tree's collecting operations fill a heap array from the C runtime
// (malloc) and a signed 32-bit count, as the frame operations take them. This
// owner frees the array with free() when it goes out of scope, so a command
// cannot forget it on any path.
#pragma once

#include <qvx.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

class FrameIdList {
 public:
  FrameIdList() = default;
  ~FrameIdList() { std::free(m_ids); }
  FrameIdList(FrameIdList&& other) noexcept
      : m_ids(std::exchange(other.m_ids, nullptr)), m_count(std::exchange(other.m_count, 0)) {}
  FrameIdList& operator=(FrameIdList&& other) noexcept {
    if (this != &other) {
      std::free(m_ids);
      m_ids = std::exchange(other.m_ids, nullptr);
      m_count = std::exchange(other.m_count, 0);
    }
    return *this;
  }
  FrameIdList(const FrameIdList&) = delete;
  FrameIdList& operator=(const FrameIdList&) = delete;

  // The array and count as the frame operations take them (null and 0 when
  // empty or when the allocation failed).
  QvxUniqueID* Ids() const { return m_ids; }
  int32_t Count() const { return m_count; }
  bool Empty() const { return m_count == 0; }
  QvxUniqueID operator[](int32_t i) const { return m_ids[i]; }
  const QvxUniqueID* begin() const { return m_ids; }
  const QvxUniqueID* end() const { return m_ids + m_count; }

  // In-out access for CQXTreeCtrl::CollectFrameIds.
  QvxUniqueID*& ArrayRef() { return m_ids; }
  int32_t& CountRef() { return m_count; }

 private:
  QvxUniqueID* m_ids = nullptr;
  int32_t m_count = 0;
};
