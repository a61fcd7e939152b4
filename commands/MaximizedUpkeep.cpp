#include "MaximizedUpkeep.h"

#include <optional>

#include "QXFrameMgmt.h"

namespace commands {

void MaximizedUpkeep::Run() {
  FrameScope scope;
  const HostLock& lock = scope.Lock();
  if (!m_known) {
    m_maximized.clear();
    CQXFrameMgmt::ReadDrawingOrder(lock, [this](const ActiveFrame& frame, int /*position*/) {
      if (CQXFrameMgmt::IsFrameMaximized(frame)) m_maximized.push_back(frame.Id());
    });
    m_known = true;
  }
  if (m_maximized.empty()) return;
  const std::optional<Rect> maximized = CQXFrameMgmt::GetMaximizedRect(lock);
  if (!maximized) return;  // no usable work area: the frames stay where they are
  const PaperSize paper = CQXFrameMgmt::GetPaperSize(lock);
  for (const QvxUniqueID id : m_maximized) {
    const std::optional<ActiveFrame> frame = ActiveFrame::Reach(lock, id);
    if (!frame) continue;
    // No saved rectangle is read: a frame that is maximized already has its
    // way back saved, and MaximizeEdit saves none for it.
    const FrameState state = CQXFrameMgmt::ReadPlacement(*frame, paper);
    if (!state.maximized || !state.shown) continue;
    CQXFrameMgmt::ApplyEdit(lock, CQXFrameMgmt::MaximizeEdit(state, *maximized));
  }
}

}  // namespace commands
