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
    FrameState state;
    state.id = id;
    state.rect = CQXFrameMgmt::GetRect(*frame);
    state.shown = OverlapsPaper(state.rect, paper);
    state.maximized = CQXFrameMgmt::IsFrameMaximized(*frame);
    if (!state.maximized || !state.shown) continue;
    CQXFrameMgmt::ApplyEdit(lock, CQXFrameMgmt::MaximizeEdit(state, *maximized));
  }
}

}  // namespace commands
