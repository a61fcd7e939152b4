// TreeFilter.h: the tree's filter by name.
//
// A filter lists the frames whose name contains its text, compared as the
// user's locale compares text with case ignored (so for every script: Greek,
// Cyrillic and the rest fold as the platform folds them, not as ASCII does).
// The groups follow from the frames that remain (TreeModel::Build), so a
// group without a match is not listed; the root always is. An empty filter
// lists every frame.
#pragma once

#include "TreeModel.h"

#include <string>
#include <string_view>
#include <vector>

class NameFilter {
 public:
  // text: UTF-8, as the dialog's box holds it.
  explicit NameFilter(std::string_view text = {});

  bool IsEmpty() const { return m_text.empty(); }
  // Whether the UTF-8 name contains the filter's text.
  bool Matches(std::string_view name) const;

  // Keeps the frames whose name matches, in their order; the number read
  // before is the caller's.
  void Apply(std::vector<FrameEntry>& frames) const;

 private:
  std::wstring m_text;
};

// "12 of 340 frames", "1 of 1 frame": what the dialog says of a filter.
std::string FilterCountText(int listed, int total);
