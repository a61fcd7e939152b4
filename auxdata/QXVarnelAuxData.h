// QXVarnelAuxData.h: the add-on's own auxiliary data items and the category
// of a frame.
//
// The category of a frame is its "Category" item, or its "ChartID" item when
// it has no "Category". A frame with neither has no category; what to show for
// it is the caller's choice.
#pragma once

#include <qvx.h>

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

class CQXVarnelAuxData : public CQXAuxData {
 public:
  CQXVarnelAuxData() = default;
  ~CQXVarnelAuxData() override = default;

  // The active frame's category, under the host lock.
  bool GetCategory(HostString& text);

  // Writes the "Category" item of frame id; false when no frame has id or the
  // host refused the write.
  bool SetFrameCategory(QvxUniqueID id, const char* text);
  // Writes the "Category" item of each listed frame, in the list's order; a
  // frame that is gone or refuses the write is skipped and the others go on.
  // False when any was skipped.
  bool SetFramesCategory(const QvxUniqueID* ids, int32_t count, const char* text);
  // Reads the category of frame id; false, with text untouched, when no frame
  // has id or the frame has no category.
  bool GetFrameCategory(QvxUniqueID id, HostString& text);
};
