// DragFixture.cpp: see DragFixture.h.
#include "DragFixture.h"

#include <functional>
#include <optional>

namespace {

// Tick posts this id and TakeTimer kills it, so both work only while it equals the id the tree's
// drag uses.
constexpr UINT_PTR kDragTimer = 1;

// Searches depth first, each item before its children and then its next sibling, so among equal
// texts the topmost wins. A null item, such as the child of a leaf, ends the recursion.
HTREEITEM FindIn(CTreeCtrl& tree, HTREEITEM item, const std::string& text) {
  for (; item != nullptr; item = tree.GetNextSiblingItem(item)) {
    if (tree.GetItemText(item).Str() == text) return item;
    if (HTREEITEM found = FindIn(tree, tree.GetChildItem(item), text)) return found;
  }
  return nullptr;
}

LPARAM Packed(CPoint point) { return MAKELPARAM(point.x, point.y); }

}  // namespace

bool DragFixture::Dragging() {
  // What a drag holds: the common controls' drag image, the mouse capture,
  // and every key (Escape ends it).
  const bool dragging = ::ImageList_GetDragImage(nullptr, nullptr) != nullptr;
  // The drag image decides the answer; capture and key handling must agree with it, so a
  // half-started or half-ended drag fails at any call.
  EXPECT_EQ(::GetCapture() == tree.GetSafeHwnd(), dragging);
  EXPECT_EQ((tree.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS) != 0, dragging);
  return dragging;
}

HTREEITEM DragFixture::Find(const std::string& text) { return FindIn(tree, tree.GetRootItem(), text); }

CPoint DragFixture::TextPoint(HTREEITEM item) {
  CRect text;
  EXPECT_TRUE(tree.GetItemRect(item, &text, TRUE)) << "item not visible";
  return CPoint(text.left + 3, (text.top + text.bottom) / 2);
}

CPoint DragFixture::EmptyPoint() {
  // Stays clear of the bottom scroll margin: with a height of 300 and a margin of 20, y is 256.
  CPoint point(30, ClientHeight() - 2 * ScrollMargin() - 4);
  EXPECT_EQ(tree.HitTest(point), nullptr) << "the layout fills the tree";
  return point;
}

int DragFixture::ClientHeight() {
  CRect client;
  tree.GetClientRect(&client);
  return client.Height();
}

void DragFixture::Press(HTREEITEM item) {
  const CPoint down = TextPoint(item);
  const CPoint beyond(down.x + ::GetSystemMetrics(SM_CXDRAG) + 3, down.y);
  // Posted before the button goes down, because the tree control's own button-down handling waits
  // in a message loop for a move or a release. The queued move, past the system drag width, ends
  // that wait as a drag; sent afterwards, it would come too late.
  tree.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, Packed(beyond));
  tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, Packed(down));
}

void DragFixture::MoveTo(CPoint client) { tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, Packed(client)); }

void DragFixture::Release(CPoint client) { tree.SendMessage(WM_LBUTTONUP, 0, Packed(client)); }

void DragFixture::DragOnto(HTREEITEM from, HTREEITEM to) {
  ASSERT_NE(from, nullptr);
  ASSERT_NE(to, nullptr);
  Press(from);
  ASSERT_TRUE(Dragging()) << "the drag did not start";
  // Measured once the drag runs, so any scrolling the press caused is already counted.
  const CPoint target = TextPoint(to);
  MoveTo(target);
  Release(target);
}

void DragFixture::DragOnto(const std::string& from, const std::string& to) {
  DragOnto(Find(from), Find(to));
}

void DragFixture::PlacePointer(CPoint client) {
  CPoint screen = client;
  tree.ClientToScreen(&screen);
  ASSERT_TRUE(::SetCursorPos(screen.x, screen.y));
  Pump();
}

void DragFixture::Tick() {
  // The handler runs without waiting for the interval, and the message arrives even if no timer is
  // set.
  tree.PostMessage(WM_TIMER, kDragTimer, 0);
  Pump();
}

// KillTimer succeeds only for an existing timer, so asking also removes it: a second call returns
// false.
bool DragFixture::TakeTimer() { return ::KillTimer(tree.GetSafeHwnd(), kDragTimer) != FALSE; }

std::vector<std::string> DragFixture::Order() {
  std::vector<std::string> names;
  for (QvxUniqueID id : qvx::DrawingOrder()) {
    const std::optional<qvx::Frame> frame = qvx::FindFrame(id);
    // An id without a frame still takes its place, keeping the back-to-front positions right.
    names.push_back(frame ? frame->name : "?");
  }
  return names;
}

std::string DragFixture::GroupOf(const std::string& leaf) {
  const HTREEITEM item = Find(leaf);
  return item ? tree.GetItemText(tree.GetParentItem(item)).Str() : std::string();
}

std::vector<std::string> DragFixture::Messages() {
  std::vector<std::string> texts;
  for (const CScriptedModalService::Event& event : modal.Events()) {
    if (event.kind == CScriptedModalService::Event::MessageBoxShown) texts.push_back(event.text);
  }
  return texts;
}

HTREEITEM DragFixture::HighlightedItem() {
  HTREEITEM found = nullptr;
  // A std::function lets the lambda call itself; once found is set, the loops at every level stop.
  std::function<void(HTREEITEM)> visit = [&](HTREEITEM item) {
    for (; item != nullptr && found == nullptr; item = tree.GetNextSiblingItem(item)) {
      if (tree.GetItemState(item, TVIS_DROPHILITED) & TVIS_DROPHILITED) found = item;
      visit(tree.GetChildItem(item));
    }
  };
  visit(tree.GetRootItem());
  return found;
}

void DragFixture::ExpectDragEnded() {
  // Dragging only checks that the signs agree; here each must be gone by itself.
  EXPECT_EQ(tree.SendMessage(WM_GETDLGCODE) & DLGC_WANTALLKEYS, 0u) << "the tree still wants every key";
  EXPECT_NE(::GetCapture(), tree.GetSafeHwnd()) << "the tree kept the mouse capture";
  EXPECT_EQ(::ImageList_GetDragImage(nullptr, nullptr), nullptr) << "a drag image is still shown";
  EXPECT_EQ(HighlightedItem(), nullptr) << "an item is still drawn drop-highlighted";
  EXPECT_FALSE(TakeTimer()) << "timer 1 outlived the drag";
  ExpectAuditClean();
}

QvxUniqueID DragFixture::Frame(const std::string& name) {
  const std::optional<qvx::Frame> frame = qvx::FindFrameByName(name);
  EXPECT_TRUE(frame.has_value()) << "no frame " << name;
  return frame ? frame->id : 0;
}
