#include "QXVarnelAuxData.h"

bool CQXVarnelAuxData::GetCategory(HostString& text) {
  LockGuard lock;
  if (GetString(VarnelAuxItem::Category, text)) return true;
  return GetString(VarnelAuxItem::ChartID, text);
}

bool CQXVarnelAuxData::SetFrameCategory(QvxUniqueID id, const char* text) {
  bool written = false;
  WholeLayoutPass([&] {
    ActOnFrame(id, FrameWalk::Counted,
               [&] { written = SetString(VarnelAuxItem::Category, text); });
  });
  return written;
}

bool CQXVarnelAuxData::GetFrameCategory(QvxUniqueID id, HostString& text) {
  bool read = false;
  WholeLayoutPass([&] {
    ActOnFrame(id, FrameWalk::Lightweight, [&] { read = GetCategory(text); });
  });
  return read;
}
