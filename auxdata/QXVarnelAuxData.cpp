#include "QXVarnelAuxData.h"

bool CQXVarnelAuxData::GetCategory(HostString& text) {
  LockGuard lock;
  if (GetString(VarnelAuxItem::Category, text)) return true;
  return GetString(VarnelAuxItem::ChartID, text);
}

bool CQXVarnelAuxData::SetFrameCategory(QvxUniqueID id, const char* text) {
  return SetFramesCategory(&id, 1, text);
}

bool CQXVarnelAuxData::SetFramesCategory(const QvxUniqueID* ids, int32_t count, const char* text) {
  // An identifier no frame has is a frame that is gone: skipped, and it makes
  // the result false. The user's frame comes back inside this lock.
  int32_t reached = 0;
  bool allWritten = true;
  LockGuard lock;
  ActOnFrames(ids, count, [&](QvxUniqueID) {
    ++reached;
    allWritten = SetString(VarnelAuxItem::Category, text) && allWritten;
  });
  const int32_t listed = ids != nullptr && count > 0 ? count : 0;
  return allWritten && reached == listed;
}

bool CQXVarnelAuxData::GetFrameCategory(QvxUniqueID id, HostString& text) {
  bool read = false;
  LockGuard lock;
  ActOnFrame(id, [&] { read = GetCategory(text); });
  return read;
}
