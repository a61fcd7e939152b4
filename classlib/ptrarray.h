// ptrarray.h: CPtrArray, an array of object pointers. It owns nothing: the
// code that adds objects deletes them. An index out of range throws
// std::out_of_range naming the index and the size.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

class CPtrArray {
 public:
  using INT_PTR = std::ptrdiff_t;

  INT_PTR GetSize() const noexcept { return static_cast<INT_PTR>(items_.size()); }
  INT_PTR GetCount() const noexcept { return GetSize(); }
  bool IsEmpty() const noexcept { return items_.empty(); }

  void* GetAt(INT_PTR index) const { return items_[Check(index)]; }
  void SetAt(INT_PTR index, void* item) { items_[Check(index)] = item; }
  void*& ElementAt(INT_PTR index) { return items_[Check(index)]; }
  void* operator[](INT_PTR index) const { return GetAt(index); }
  void*& operator[](INT_PTR index) { return ElementAt(index); }

  // Returns the index of the added pointer.
  INT_PTR Add(void* item) { items_.push_back(item); return GetSize() - 1; }
  void InsertAt(INT_PTR index, void* item) {
    if (index < 0 || index > GetSize()) Fail(index);
    items_.insert(items_.begin() + index, item);
  }
  // Removes count pointers starting at index (the objects are not deleted).
  void RemoveAt(INT_PTR index, INT_PTR count = 1) {
    if (count < 0 || index < 0 || index + count > GetSize()) Fail(index + count - 1);
    items_.erase(items_.begin() + index, items_.begin() + index + count);
  }
  void RemoveAll() noexcept { items_.clear(); }

 private:
  std::size_t Check(INT_PTR index) const {
    if (index < 0 || index >= GetSize()) Fail(index);
    return static_cast<std::size_t>(index);
  }
  [[noreturn]] void Fail(INT_PTR index) const {
    throw std::out_of_range("CPtrArray: index " + std::to_string(index) + " out of range (size " +
                            std::to_string(items_.size()) + ")");
  }
  std::vector<void*> items_;
};
