/*
 * Resolves a frame's category from its text items.
 */
#include "QXVarnelAuxData.h"

bool CQXVarnelAuxData::GetCategory(HostString& text) const {
  // A Category item of non-text type also falls through to ChartID.
  return GetString(VarnelAuxItem::Category, text) || GetString(VarnelAuxItem::ChartID, text);
}

std::string CQXVarnelAuxData::CategoryOrUncategorized() const {
  HostString text;
  if (!GetCategory(text) || !text) return kUncategorized;
  return text.CStr();
}
