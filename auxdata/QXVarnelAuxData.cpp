#include "QXVarnelAuxData.h"

bool CQXVarnelAuxData::GetCategory(HostString& text) {
  LockGuard lock;
  if (GetString(VarnelAuxItem::Category, text)) return true;
  return GetString(VarnelAuxItem::ChartID, text);
}

bool CQXVarnelAuxData::SetFrameCategory(QvxUniqueID id, const char* text) {
  bool written = false;
  WholeLayoutPass([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (visited == id) written = SetString(VarnelAuxItem::Category, text);
    });
  });
  return written;
}

bool CQXVarnelAuxData::GetFrameCategory(QvxUniqueID id, HostString& text) {
  bool read = false;
  WholeLayoutPass([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) read = GetCategory(text);
    });
  });
  return read;
}
