// TreeDetailTips.cpp: the tree's window procedure, and the requests of its
// tooltip handed to the item details (DetailTips.h).
#include "QXTreeCtrl.h"

LRESULT CQXTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      // Before the tree acts on them, as the tooltip's own subclass would.
      m_tips.Relay(message, wParam, lParam);
      break;
    case TVM_GETITEMSTATE:
    case TVM_GETITEMW:
    case TVM_GETITEMA:
      // The selection of several items is the tree's own (MultiSelection.h).
      return m_selection.WithPickedState(message, wParam, lParam,
                                         CCheckTree::WindowProc(message, wParam, lParam));
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The tree-view repaints only its own selected item when the focus
      // comes or goes; the other selected items change their colours with it
      // (OnCustomDraw), so they are repainted too.
      const LRESULT result = CCheckTree::WindowProc(message, wParam, lParam);
      if (m_selection.HasSeveral()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_NOTIFYFORMAT:
      // The tooltip's question for the tree's own tool: texts come as UTF-16.
      if (m_tips.AsksForUnicode(wParam, lParam)) return NFR_UNICODE;
      break;
    default:
      break;
  }
  return CCheckTree::WindowProc(message, wParam, lParam);
}

void CQXTreeCtrl::OnGetInfoTip(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_tips.AnswerInfoTip(*reinterpret_cast<NMTVGETINFOTIPW*>(header));
}

void CQXTreeCtrl::OnDetailTipText(NMHDR* header, LRESULT* result) {
  *result = 0;
  m_tips.AnswerToolText(header);
}

void CQXTreeCtrl::OnDetailTipPop(NMHDR* /*header*/, LRESULT* result) {
  *result = 0;
  m_tips.ToolPopped();
}
