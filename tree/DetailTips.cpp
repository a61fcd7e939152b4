// DetailTips.cpp: each item's details at a glance, as the tree-view's info
// tip (DetailTips.h).
//
// The tree-view asks its parent for an item's tip (TVN_GETINFOTIP) when the
// pointer rests on the item; the dialog reflects the request to the tree,
// which hands it here (AnswerInfoTip). A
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
// says what its item's tip says now is taken down (EndStale).
//
// Wine's tree-view (8.0) creates its tooltip window but registers no tool in
// it and never asks for info tips. Where the tooltip holds no tool, the tree
// registers one of its own over its whole window: the tooltip then asks the
// tree for the text (TTN_GETDISPINFO), and the tree asks its parent as the
// tree-view would, so both routes end in AnswerInfoTip. While a tip is shown the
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
#include "DetailTips.h"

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

  const FrameState placement = CQXFrameMgmt::ReadPlacement(frame, paper);
  const Rect& rect = placement.rect;
  text += "\r\nPosition: " + Units(rect.x) + ", " + Units(rect.y);
  text += "\r\nSize: " + Units(rect.width) + " x " + Units(rect.height);

  text += "\r\nState: ";
  if (!placement.shown && placement.maximized) {
    text += "hidden, maximized";
  } else if (!placement.shown) {
    text += "hidden";
  } else if (placement.maximized) {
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

HWND TooltipOf(const CWnd& tree) {
  return reinterpret_cast<HWND>(::SendMessageW(tree.GetSafeHwnd(), TVM_GETTOOLTIPS, 0, 0));
}

void SetToolRect(const CWnd& tree, const RECT& rect) {
  const HWND tips = TooltipOf(tree);
  if (tips == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = tree.GetSafeHwnd();
  tool.uId = DetailTips::kTool;
  tool.rect = rect;
  ::SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

void DetailTips::Enable() {
  m_relays = false;
  const HWND view = m_view.GetSafeHwnd();
  if (view == nullptr) return;
  const LONG_PTR style = ::GetWindowLongPtrW(view, GWL_STYLE);
  if ((style & TVS_INFOTIP) == 0) ::SetWindowLongPtrW(view, GWL_STYLE, style | TVS_INFOTIP);

  // A tree-view that drives its tooltip has registered its own tool in it.
  const HWND tips = TooltipOf(m_view);
  if (tips == nullptr || ::SendMessageW(tips, TTM_GETTOOLCOUNT, 0, 0) != 0) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.hwnd = view;
  tool.uId = kTool;
  tool.rect = kWholeTree;
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  // Set first: the tooltip asks for the character set while it adds the tool.
  m_relays = true;
  if (!::SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    m_relays = false;
    return;
  }
  ::SendMessageW(tips, TTM_SETMAXTIPWIDTH, 0, kTipWidth);
}

void DetailTips::Relay(UINT message, WPARAM wParam, LPARAM lParam) const {
  if (!m_relays) return;
  if (const HWND tips = TooltipOf(m_view)) {
    MSG relayed{m_view.GetSafeHwnd(), message, wParam, lParam, 0, {0, 0}};
    ::SendMessageW(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
  }
}

bool DetailTips::AsksForUnicode(WPARAM wParam, LPARAM lParam) const {
  return m_relays && lParam == NF_QUERY && reinterpret_cast<HWND>(wParam) == TooltipOf(m_view);
}

std::string DetailTips::Details(HTREEITEM item) {
  std::string details;
  const int32_t index = m_items.IndexOf(item);
  if (index < 0) return details;
  const TreeModel& model = m_items.Model();
  const TreeModel::Item& listed = model[index];
  if (listed.kind != ItemKind::Leaf) {
    const TreeModel::Counts counts = model.CountBelow(index);
    // The root of an empty layout: no tip.
    if (counts.frames > 0) {
      details = Plural(counts.frames, "frame", "frames") + ", " + std::to_string(counts.shown) +
                " shown";
    }
    if (listed.kind == ItemKind::Root && listed.text == TreeModel::kNotUpToDateRootText) {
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
  m_lastItem = item;
  m_lastText = details;
  return details;
}

HTREEITEM DetailTips::ItemAtPointer() const {
  CPoint point;
  ::GetCursorPos(&point);
  m_view.ScreenToClient(&point);
  UINT flags = 0;
  const HTREEITEM item = m_view.HitTest(point, &flags);
  return (flags & TVHT_ONITEM) != 0 ? item : nullptr;
}

void DetailTips::EndStale() {
  const HWND tips = TooltipOf(m_view);
  if (tips == nullptr || !::IsWindowVisible(tips)) return;
  const HTREEITEM item = ItemAtPointer();
  const HTREEITEM shownFor = m_lastItem;
  const std::string shownText = m_lastText;
  if (item != nullptr && item == shownFor && Details(item) == shownText) return;
  ::SendMessageW(tips, TTM_POP, 0, 0);
}

void DetailTips::AnswerInfoTip(NMTVGETINFOTIPW& request) {
  if (request.pszText == nullptr || request.cchTextMax <= 0) return;
  // Nothing is shown unless the whole text was made.
  std::string details;
  if (!AtCallbackBoundary("the item's details", [&] { details = Details(request.hItem); })) {
    details.clear();
  }
  CopyToTipBuffer(details, request.pszText, request.cchTextMax);
}

std::wstring DetailTips::AtPointer() {
  // No tip over the items a dragged frame passes.
  if (m_drag.IsDragging()) return {};
  const HTREEITEM item = ItemAtPointer();
  if (item == nullptr || m_view.GetParent() == nullptr) return {};
  // Asked of the parent exactly as the tree-view asks.
  wchar_t buffer[INFOTIPSIZE] = {};
  NMTVGETINFOTIPW request{};
  request.hdr.hwndFrom = m_view.GetSafeHwnd();
  request.hdr.idFrom = static_cast<UINT_PTR>(m_view.GetDlgCtrlID());
  request.hdr.code = TVN_GETINFOTIPW;
  request.pszText = buffer;
  request.cchTextMax = INFOTIPSIZE;
  request.hItem = item;
  request.lParam = static_cast<LPARAM>(m_view.GetItemData(item));
  ::SendMessageW(m_view.GetParent()->GetSafeHwnd(), WM_NOTIFY, request.hdr.idFrom,
                 reinterpret_cast<LPARAM>(&request));
  std::wstring text = buffer;
  if (text.empty()) return text;
  CRect rect;
  if (m_view.GetItemRect(item, &rect, FALSE)) SetToolRect(m_view, rect);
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

void DetailTips::AnswerToolText(NMHDR* header) {
  // The tooltip asks in the character set the tree answers its format query
  // with: Unicode. The ANSI form serves a tooltip that asks so all the same,
  // as well as the code page allows. An empty text shows no tip.
  const std::wstring text = AtPointer();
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

void DetailTips::ToolPopped() { SetToolRect(m_view, kWholeTree); }
