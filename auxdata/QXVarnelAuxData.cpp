#include "QXVarnelAuxData.h"

bool CQXVarnelAuxData::GetCategory(HostString& text) {
  LockGuard lock;
  if (GetString(VarnelAuxItem::Category, text)) return true;
  return GetString(VarnelAuxItem::ChartID, text);
}

bool CQXVarnelAuxData::SetFrameCategory(QvxUniqueID id, const char* text) {
  return SetFramesCategory(&id, 1, text);
}

// Each frame is reached by its identifier rather than by a walk over all
// frames, so a list costs host calls in proportion to its length.
bool CQXVarnelAuxData::SetFramesCategory(const QvxUniqueID* ids, int32_t count, const char* text) {
  bool allWritten = true;
  WholeLayoutPass([&] {
    for (int32_t i = 0; ids != nullptr && i < count; ++i) {
      allWritten = QvxUtilFrameActivateByUniqueID(ids[i]) && SetString(VarnelAuxItem::Category, text) &&
                   allWritten;
    }
    // The user's frame comes back only after the lock is finished; until then
    // the front frame is active, as a walk over all frames leaves it.
    QvxUtilFrameActivateTop();
  });
  return allWritten;
}

bool CQXVarnelAuxData::GetFrameCategory(QvxUniqueID id, HostString& text) {
  bool read = false;
  WholeLayoutPass([&] {
    ActOnFrame(id, FrameWalk::Lightweight, [&] { read = GetCategory(text); });
  });
  return read;
}
