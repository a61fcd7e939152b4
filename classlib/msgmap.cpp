// msgmap.cpp: the search of a map chain.
#include "msgmap.h"

namespace {

// Finds the handler for a message by walking an object's maps from the most derived class to the
// root. DispatchToMap gets the first map from the virtual GetMessageMap, tests its entries in
// order with Matches, and runs the first that fits. The value that entry returns ends the search.
bool InRange(UINT id, const AFX_MSGMAP_ENTRY& e) noexcept { return id >= e.nID && id <= e.nLastID; }

bool Matches(const AFX_MSGMAP_ENTRY& e, const AFX_MSGCALL& call) noexcept {
  if (e.nMessage != call.message) return false;
  switch (call.message) {
    case WM_COMMAND: {
      const UINT code = HIWORD(call.wParam);
      // Code 0 entries take menu commands and BN_CLICKED, and accelerators
      // (code 1 with no control window).
      const bool codeOk = e.nCode == 0 ? (code == 0 || (code == 1 && call.lParam == 0)) : code == e.nCode;
      return codeOk && InRange(LOWORD(call.wParam), e);
    }
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(call.lParam);
      return hdr && hdr->code == e.nCode && hdr->idFrom >= e.nID && hdr->idFrom <= e.nLastID;
    }
    case AFX_WM_REFLECT_BASE + WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(call.lParam);
      return hdr && hdr->code == e.nCode;
    }
    default:
      // Other messages are told apart by number alone; the entry's code and ids are ignored.
      return true;
  }
}

}  // namespace

bool CCmdTarget::DispatchToMap(AFX_MSGCALL& call) {
  for (const AFX_MSGMAP* map = GetMessageMap(); map;
       map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
    // A null pfn ends the table, so an entry placed after the terminator is not reached.
    for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
      if (Matches(*e, call)) return e->pfn(this, call);
    }
  }
  return false;
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap() {
  static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr}};
  static const AFX_MSGMAP map = {nullptr, entries};
  return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const { return GetThisMessageMap(); }
