// TreeDetailTips.cpp: each item's details at a glance, as the tree-view's info
// tip.
//
// The tree-view asks its parent for an item's tip (TVN_GETINFOTIP) when the
// pointer rests on the item; the dialog reflects the request back here. A
// frame's tip gives its plot type, dataset, link group, category, rectangle in
// paper units and whether it is hidden or maximized; a group's tip (the root's
// too) how many frames it holds and how many of them are shown.
//
// A frame's details are read from the host when the tip is asked for, never
// kept: the frame is reached by its identifier and read, under a host lock
// held around the whole read, so that the user's active frame is given back
// before the lock ends and the host has nothing to report and nothing to
// redraw. A group's counts are the model's: they are what the tree shows, and
// cost no host call. After a change of the tree a tip that shows and no longer
// says what its item's tip says now is taken down (EndStaleTip).
//
// Wine's tree-view (8.0) creates its tooltip window but registers no tool in
// it and never asks for info tips. Where the tooltip holds no tool, the tree
// registers one of its own over its whole window: the tooltip then asks the
// tree for the text (TTN_GETDISPINFO), and the tree asks its parent as the
// tree-view would, so both routes end in OnGetInfoTip. While a tip is shown the
// tool shrinks to the item's rectangle, so leaving the item ends the tip and
// the next item gets a tip of its own (TTN_POP widens the tool again).
//
// A tooltip asks a tool's window for texts in the character set that window
// answers its format query (WM_NOTIFYFORMAT) with, and Wine's tree-view
// answers none, which the tooltip takes for ANSI: every character outside the
// code page would show as a question mark. The tree answers Unicode for its
// own tool, so tips show every text as the host holds it.
//
// The tooltip learns of the pointer from the tree's window procedure, which
// relays the mouse messages to it (TTM_RELAYEVENT), rather than by subclassing
// the tree (TTF_SUBCLASS): under Wine a subclass puts two window-property
// look-ups, each a round trip to the Wine server, in front of every message
// the tree receives, and a refresh sends it several messages per item.
#include "QXTreeCtrl.h"

#include "CallbackBoundary.h"
#include "FrameGroups.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"

#include <cstdio>
#include <string>

#include <commctrl.h>

namespace {

// Paper units with two decimals: enough to place a frame by eye.
std::string Units(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The details of the active frame, one line each.
std::string ActiveFrameDetails(const ActiveFrame& frame, const PaperSize& paper) {
  std::string text;
  const int plotType = GetPlotType(frame);
  const char* typeName = PlotTypeName(plotType);
  text += "Plot type: ";
  text += typeName != nullptr ? typeName : std::to_string(plotType);

  text += "\r\nDataset: ";
  if (QvxUtilDataSetIsAvailable()) {
    HostString title;
    QvxUtilDataSetGetInfo(title.Receive(), nullptr, nullptr);
    text += title ? title.CStr() : "(untitled)";
  } else {
    text += "none";
  }

  text += "\r\nLink group: " + std::to_string(GetLinkGroup(frame));

  text += "\r\nCategory: " + CQXVarnelAuxData(frame).CategoryOrUncategorized();

  const Rect rect = CQXFrameMgmt::GetRect(frame);
  text += "\r\nPosition: " + Units(rect.x) + ", " + Units(rect.y);
  text += "\r\nSize: " + Units(rect.width) + " x " + Units(rect.height);

  const bool shown = OverlapsPaper(rect, paper);
  const bool maximized = CQXFrameMgmt::IsFrameMaximized(frame);
  text += "\r\nState: ";
  if (!shown && maximized) {
    text += "hidden, maximized";
  } else if (!shown) {
    text += "hidden";
  } else if (maximized) {
    text += "maximized";
  } else {
    text += "shown";
  }
  return text;
}

// "1 frame", "2 frames".
std::string Plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Copies UTF-8 text into the tree-view's buffer of `capacity` UTF-16 units,
// cut where it must be, never inside a surrogate pair, always terminated.
void CopyToTipBuffer(const std::string& text, wchar_t* buffer, int capacity) {
  if (buffer == nullptr || capacity <= 0) return;
  const std::wstring wide = Utf8ToWide(text);
  size_t length = wide.size();
  const auto room = static_cast<size_t>(capacity - 1);
  if (length > room) {
    length = room;
    if (length > 0 && wide[length - 1] >= 0xD800 && wide[length - 1] <= 0xDBFF) --length;
  }
  wide.copy(buffer, length);
  buffer[length] = L'\0';
}

// The tree's own tool covers any client point, whatever the tree's size.
constexpr RECT kWholeTree{0, 0, 0x7FFF, 0x7FFF};
constexpr int kTipWidth = 600;  // pixels; a maximum width lets lines break at "\r\n"

// The text handed to the tooltip must outlive the request; the tree lives on
// the host's one user-interface thread and one tip shows at a time.
std::wstring s_tipText;
std::string s_tipTextAnsi;

HWND TooltipOf(const CQXTreeCtrl& tree) {
  return reinterpret_cast<HWND>(::SendMessageW(tree.GetSafeHwnd(), TVM_GETTOOLTIPS, 0, 0));
}

void SetToolRect(const CQXTreeCtrl& tree, const RECT& rect) {
  const HWND tips = TooltipOf(tree);
  if (tips == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = tree.GetSafeHwnd();
  tool.uId = CQXTreeCtrl::kDetailTipTool;
  tool.rect = rect;
  ::SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

void CQXTreeCtrl::EnableDetailTips() {
  m_relaysToTips = false;
  if (GetSafeHwnd() == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrW(m_hWnd, GWL_STYLE);
  if ((style & TVS_INFOTIP) == 0) ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, style | TVS_INFOTIP);

  // A tree-view that drives its tooltip has registered its own tool in it.
  const HWND tips = TooltipOf(*this);
  if (tips == nullptr || ::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0) != 0) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = m_hWnd;
  tool.uId = kDetailTipTool;
  tool.rect = kWholeTree;
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  // Set first: the tooltip asks for the character set while it adds the tool.
  m_relaysToTips = true;
  if (!::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    m_relaysToTips = false;
    return;
  }
  ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
}

LRESULT CQXTreeCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The messages a tooltip's own subclass would relay, before the tree acts on
  // them, as that subclass would.
  switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      if (m_relaysToTips) {
        if (const HWND tips = TooltipOf(*this)) {
          MSG relayed{m_hWnd, message, wParam, lParam, 0, {0, 0}};
          ::SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
        }
      }
      break;
    case TVM_GETITEMSTATE:
    case TVM_GETITEMW:
    case TVM_GETITEMA:
      // The selection of several items is the tree's own (TreeMultiSelect.cpp).
      return WithPickedState(message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS: {
      // The tree-view repaints only its own selected item when the focus
      // comes or goes; the other selected items change their colours with it
      // (OnCustomDraw), so they are repainted too.
      const LRESULT result = CCheckTree::WindowProc(message, wParam, lParam);
      if (HasSeveralSelected()) ::InvalidateRect(m_hWnd, nullptr, FALSE);
      return result;
    }
    case WM_NOTIFYFORMAT:
      // The tooltip's question for the tree's own tool: texts come as UTF-16.
      if (m_relaysToTips && lParam == NF_QUERY && reinterpret_cast<HWND>(wParam) == TooltipOf(*this)) {
        return NFR_UNICODE;
      }
      break;
    default:
      break;
  }
  return CCheckTree::WindowProc(message, wParam, lParam);
}

std::string CQXTreeCtrl::GetItemDetails(HTREEITEM item) {
  std::string details;
  const int32_t index = IndexOf(item);
  if (index < 0) return details;
  const TreeModel::Item& listed = m_model[index];
  if (listed.kind != ItemKind::Leaf) {
    const TreeModel::Counts counts = m_model.CountBelow(index);
    // The root of an empty layout: no tip.
    if (counts.frames > 0) {
      details = Plural(counts.frames, "frame", "frames") + ", " + std::to_string(counts.shown) +
                " shown";
    }
    if (listed.kind == ItemKind::Root && !m_upToDate) {
      if (!details.empty()) details += "\r\n";
      details += "The layout could not be read in full; the tree is read again shortly.";
    }
  } else {
    // The lock outlives the read's own guards: the user's active frame is
    // back before it ends. A frame deleted since the last refresh has no
    // details: no tip.
    HostLock lock;
    const ActiveFrameState userFrame;
    ActOnFrame(lock, listed.frame, [&](const ActiveFrame& frame) {
      details = ActiveFrameDetails(frame, CQXFrameMgmt::GetPaperSize(lock));
    });
  }
  m_tipItem = item;
  m_tipText = details;
  return details;
}

void CQXTreeCtrl::EndStaleTip() {
  const HWND tips = TooltipOf(*this);
  if (tips == nullptr || !::IsWindowVisible(tips)) return;
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  UINT flags = 0;
  const HTREEITEM item = HitTest(point, &flags);
  const HTREEITEM shownFor = m_tipItem;
  const std::string shownText = m_tipText;
  const bool onItem = item != nullptr && (flags & TVHT_ONITEM) != 0;
  if (onItem && item == shownFor && GetItemDetails(item) == shownText) return;
  ::SendMessageW(tips, TTM_POP, 0, 0);
}

void CQXTreeCtrl::OnGetInfoTip(NMHDR* header, LRESULT* result) {
  *result = 0;
  auto* request = reinterpret_cast<NMTVGETINFOTIPW*>(header);
  if (request->pszText == nullptr || request->cchTextMax <= 0) return;
  // Nothing is shown unless the whole text was made.
  std::string details;
  if (!AtCallbackBoundary("the item's details", [&] { details = GetItemDetails(request->hItem); })) {
    details.clear();
  }
  CopyToTipBuffer(details, request->pszText, request->cchTextMax);
}

std::wstring CQXTreeCtrl::DetailTipAtPointer() {
  // No tip over the items a dragged frame passes.
  if (m_drag.IsDragging()) return {};
  CPoint point;
  ::GetCursorPos(&point);
  ScreenToClient(&point);
  UINT flags = 0;
  const HTREEITEM item = HitTest(point, &flags);
  if (item == nullptr || (flags & TVHT_ONITEM) == 0 || GetParent() == nullptr) return {};
  // Asked of the parent exactly as the tree-view asks.
  wchar_t buffer[INFOTIPSIZE] = {};
  NMTVGETINFOTIPW request{};
  request.hdr.hwndFrom = m_hWnd;
  request.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  request.hdr.code = TVN_GETINFOTIPW;
  request.pszText = buffer;
  request.cchTextMax = INFOTIPSIZE;
  request.hItem = item;
  request.lParam = static_cast<LPARAM>(GetItemData(item));
  ::SendMessageW(GetParent()->GetSafeHwnd(), WM_NOTIFY, request.hdr.idFrom,
                 reinterpret_cast<LPARAM>(&request));
  std::wstring text = buffer;
  if (text.empty()) return text;
  CRect rect;
  if (GetItemRect(item, &rect, FALSE)) SetToolRect(*this, rect);
  // Wine's tooltip draws its text two pixels narrower than it measured it and
  // cuts the last letter of the longest line; a no-break space closing every
  // line is what gets cut instead.
  std::wstring padded;
  for (const wchar_t c : text) {
    if (c == L'\r') padded += L'\u00A0';
    padded += c;
  }
  return padded + L'\u00A0';
}

void CQXTreeCtrl::OnDetailTipText(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The tooltip asks in the character set the tree answers its format query
  // with: Unicode. The ANSI form serves a tooltip that asks so all the same,
  // as well as the code page allows. An empty text shows no tip.
  const std::wstring text = DetailTipAtPointer();
  if (header->code == TTN_GETDISPINFOW) {
    s_tipText = text;
    auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
    info->lpszText = s_tipText.data();
    info->hinst = nullptr;
  } else {
    s_tipTextAnsi.assign(static_cast<size_t>(::WideCharToMultiByte(
                             CP_ACP, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                         '\0');
    ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), -1, s_tipTextAnsi.data(),
                          static_cast<int>(s_tipTextAnsi.size()), nullptr, nullptr);
    auto* info = reinterpret_cast<NMTTDISPINFOA*>(header);
    info->lpszText = s_tipTextAnsi.data();
    info->hinst = nullptr;
  }
}

void CQXTreeCtrl::OnDetailTipPop(NMHDR* /*header*/, LRESULT* result) {
  *result = 0;
  SetToolRect(*this, kWholeTree);
}
