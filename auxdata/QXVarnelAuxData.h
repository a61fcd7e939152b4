// QXVarnelAuxData.h: the add-on's own auxiliary data items and the category
// of a frame.
//
// The category of a frame is its "Category" item, or its "ChartID" item when
// it has no "Category". A frame with neither has no category, and is listed
// and offered as kUncategorized.
#pragma once

#include <qvx.h>

#include <string>

#include "HostGuards.h"
#include "QXAuxData.h"

// The names of the items the add-on keeps per frame.
namespace VarnelAuxItem {
inline constexpr const char* Category = "Category";
inline constexpr const char* ChartID = "ChartID";
inline constexpr const char* X = "FramePos.X";
inline constexpr const char* Y = "FramePos.Y";
inline constexpr const char* Width = "FramePos.Width";
inline constexpr const char* Height = "FramePos.Height";
inline constexpr const char* IsMaximized = "FramePos.IsMaximized";
}  // namespace VarnelAuxItem

// What stands for the category of a frame that has none.
inline constexpr const char* kUncategorized = "Uncategorized";

class CQXVarnelAuxData : public CQXAuxData {
 public:
  using CQXAuxData::CQXAuxData;

  // The frame's category by the rule above; false when it has none.
  bool GetCategory(HostString& text) const;
  // The category as text, kUncategorized when the frame has none (or the
  // host handed out no string for it).
  std::string CategoryOrUncategorized() const;
  // Writes the "Category" item; false when the host refused.
  bool SetCategory(const char* text) { return SetString(VarnelAuxItem::Category, text); }
};
