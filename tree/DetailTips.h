// DetailTips.h: each item's details at a glance, as the tree-view's info tip.
//
// A frame's tip gives its plot type, dataset, link group, category, rectangle
// in paper units and whether it is hidden or maximized, read from the host
// when asked, with no host redraw; a group's tip (the root's too) how many
// frames it holds and how many of them are shown, from the model. The frame
// tree hands its tooltip's requests here (CQXTreeCtrl's handlers in
// TreeDetailTips.cpp); DetailTips.cpp says how the tooltip is driven.
#pragma once

#include "FrameDrag.h"
#include "ShownItems.h"

#include <classlib/treectrl.h>

#include <commctrl.h>

#include <string>

class DetailTips {
 public:
  // The tree's own tool in its tooltip, where the tree-view registers none.
  static constexpr UINT_PTR kTool = 1;

  DetailTips(CTreeCtrl& view, const ShownItems& items, const FrameDrag& drag)
      : m_view(view), m_items(items), m_drag(drag) {}
  DetailTips(const DetailTips&) = delete;
  DetailTips& operator=(const DetailTips&) = delete;

  // Makes the tree-view ask for info tips (TVS_INFOTIP) and, where its tooltip
  // holds no tool (the tree-view does not drive it), registers kTool; for
  // every new tree window.
  void Enable();
  // A mouse message of the tree, handed to the tooltip when kTool is the
  // tree's own (as the tooltip's own subclass would relay it).
  void Relay(UINT message, WPARAM wParam, LPARAM lParam) const;
  // The tooltip's format query (WM_NOTIFYFORMAT) for kTool: answered Unicode.
  bool AsksForUnicode(WPARAM wParam, LPARAM lParam) const;

  // The tip of an item: a frame's details, read from the host now without a
  // redraw of the host, or a group's frame counts, as the tree shows them;
  // empty for an item whose frame is no longer there.
  std::string Details(HTREEITEM item);
  // The tree-view's request (TVN_GETINFOTIP) answered in its buffer, cut to
  // fit; nothing when the details could not be read.
  void AnswerInfoTip(NMTVGETINFOTIPW& request);
  // kTool's text request (TTN_GETDISPINFOW or A): the tip of the item under
  // the pointer, asked of the tree's parent as the tree-view asks; the tool
  // shrinks to that item while its tip shows.
  void AnswerToolText(NMHDR* header);
  // kTool's tip went (TTN_POP): the tool covers the whole tree again.
  void ToolPopped();
  // After a change of the tree: a tip that shows and no longer says what its
  // item's tip would say now is taken down.
  void EndStale();

 private:
  std::wstring AtPointer();
  // The item whose line the pointer is on (its text or image), or null.
  HTREEITEM ItemAtPointer() const;

  CTreeCtrl& m_view;
  const ShownItems& m_items;
  const FrameDrag& m_drag;
  bool m_relays = false;  // kTool is in the tooltip
  // The last tip given, for EndStale.
  HTREEITEM m_lastItem = nullptr;
  std::string m_lastText;
};
