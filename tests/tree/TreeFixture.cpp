// TreeFixture.cpp: see TreeFixture.h.
#include "TreeFixture.h"

#include "AddOnID.h"
#include "support/HostAudit.h"

#include <functional>

// Gives each test a reset host, a real parent window and a tree, and turns the tree into text that
// a test can compare. SetUp installs the scripted responder and modal service and keeps the
// previous ones, which TearDown puts back once the windows are gone. Host callbacks are static
// functions, so s_current leads them to the running fixture; it is null outside a test. With auto
// refresh on, a state change goes through OnStateChange to an idle callback, and OnIdleRefresh
// then rebuilds the tree.
TreeFixture* TreeFixture::s_current = nullptr;

namespace {

// The template's tree: 169 x 155 dialog units at 7, 20 in 8-point MS Sans
// Serif, about this many pixels.
constexpr RECT kTreeRect{11, 33, 11 + 254, 33 + 252};
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS |
                             TVS_HASLINES | TVS_LINESATROOT;

// Writes the item, then its children one level deeper, so lines come out in tree order. A bold,
// expanded group at depth 1 gives "  [x] XY {bold,expanded}".
void AppendItem(CQXTreeCtrl& tree, HTREEITEM item, int depth, std::string& out) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  const int image = tree.GetCheckState(item);
  switch (image) {
    case Checked: out += "[x]"; break;
    case PartlyChecked: out += "[~]"; break;
    case Unchecked: out += "[ ]"; break;
    case Excluded: out += "[-]"; break;
    // A state outside the four prints its number, so it can't pass for a valid box in a
    // comparison.
    default: out += "[?" + std::to_string(image) + "]"; break;
  }
  out += ' ';
  out += tree.GetItemText(item).Str();
  const UINT state = tree.GetItemState(item, TVIS_BOLD | TVIS_EXPANDED | TVIS_SELECTED | TVIS_DROPHILITED);
  std::string flags;
  auto flag = [&](UINT bit, const char* name) {
    if ((state & bit) == 0) return;
    if (!flags.empty()) flags += ',';
    flags += name;
  };
  flag(TVIS_BOLD, "bold");
  flag(TVIS_EXPANDED, "expanded");
  flag(TVIS_SELECTED, "selected");
  flag(TVIS_DROPHILITED, "drop");
  if (!flags.empty()) out += " {" + flags + "}";
  out += '\n';
  for (HTREEITEM child = tree.GetChildItem(item); child != nullptr;
       child = tree.GetNextSiblingItem(child)) {
    AppendItem(tree, child, depth + 1, out);
  }
}

}  // namespace

void TreeFixture::SetUp() {
  // The reset comes first, so that the registration and all that follows go into the fresh host.
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(1, "Varnel", "1.0", "Varnel tests");
  ASSERT_NE(AddOnID, nullptr);
  m_previousResponder = qvx::SetResponder(&responder);
  m_previousModal = AfxSetModalService(&modal);
  s_current = this;

  const char* cls = AfxRegisterWndClass(0, ::LoadCursorW(nullptr, IDC_ARROW),
                                        reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  const RECT frame{40, 40, 40 + 380, 40 + 340};
  ASSERT_TRUE(parent.CreateEx(0, cls, "Tree test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, frame, nullptr, 0));
  tree.SetOwner(&owner);
  ASSERT_TRUE(tree.Create(kTreeStyle, kTreeRect, &parent, 1000));
  Pump();
}

void TreeFixture::TearDown() {
  Pump();
  // Checked after the pending messages have run and while the tree still exists.
  ExpectAuditClean();
  // GoogleTest runs TearDown even after a fatal failure in SetUp, so either window may never have
  // been made.
  if (tree.GetSafeHwnd() != nullptr) tree.DestroyWindow();
  if (parent.GetSafeHwnd() != nullptr) parent.DestroyWindow();
  Pump();
  AfxSetModalService(m_previousModal);
  qvx::SetResponder(m_previousResponder);
  s_current = nullptr;
}

QvxUniqueID TreeFixture::AddFrame(const FrameSpec& spec) {
  qvx::Frame frame;
  frame.name = spec.name;
  frame.plotType = spec.plotType;
  frame.dataset = spec.dataset;
  frame.linkGroup = spec.linkGroup;
  frame.x = spec.hidden ? -100.0 : 1.0;
  frame.y = spec.hidden ? -100.0 : 1.0;
  frame.width = 3.0;
  frame.height = 2.0;
  // An absent value adds no item at all, which differs from an item with an empty text.
  if (spec.category) frame.aux.push_back({"Category", *spec.category});
  if (spec.chartId) frame.aux.push_back({"ChartID", *spec.chartId});
  const QvxUniqueID id = qvx::AddFrame(frame);
  // ASSERT_NE needs a function returning void; this one reports the failure and still returns the
  // 0.
  EXPECT_NE(id, 0u) << "could not add frame " << spec.name;
  return id;
}

QvxUniqueID TreeFixture::AddDataset(std::optional<std::string> title) {
  return qvx::AddDataset(std::move(title));
}

HTREEITEM TreeFixture::Item(std::initializer_list<std::string> path) {
  HTREEITEM level = tree.GetRootItem();
  HTREEITEM found = nullptr;
  for (const std::string& text : path) {
    // Cleared at each level, or a missing text would return the match of the level above. Of
    // siblings with the same text the first wins; an empty path gives null.
    found = nullptr;
    for (HTREEITEM item = level; item != nullptr; item = tree.GetNextSiblingItem(item)) {
      if (tree.GetItemText(item).Str() == text) {
        found = item;
        break;
      }
    }
    if (found == nullptr) return nullptr;
    level = tree.GetChildItem(found);
  }
  return found;
}

std::string TreeFixture::PrintTree() {
  std::string out;
  for (HTREEITEM top = tree.GetRootItem(); top != nullptr; top = tree.GetNextSiblingItem(top)) {
    AppendItem(tree, top, 0, out);
  }
  return out;
}

void TreeFixture::Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

void TreeFixture::RunIdle() {
  // Messages run first, since their handlers may queue idle work for this same round.
  Pump();
  qvx::RunIdle();
  Pump();
}

void TreeFixture::OnStateChange(int code) {
  TreeFixture* self = s_current;
  if (self == nullptr || self->m_refreshQueued) return;
  switch (code) {
    case 5: case 6: case 7: case 41: case 42: case 43:
      // Changes that arrive before the idle callback runs share one refresh. The flag takes the
      // call's result, so a refused request leaves the next change free to try again.
      self->m_refreshQueued = QvxUtilOnIdleQueueAddCallback(&TreeFixture::OnIdleRefresh,
                                                            reinterpret_cast<QvxArbParam>(self));
      break;
    default:
      break;
  }
}

void TreeFixture::OnIdleRefresh(QvxArbParam fixture) {
  auto* self = reinterpret_cast<TreeFixture*>(fixture);
  if (self != s_current) return;
  // Cleared before the refresh, so that a state change during it can queue another.
  self->m_refreshQueued = false;
  if (self->tree.GetSafeHwnd() != nullptr) self->tree.RefreshTree(false);
}

void TreeFixture::EnableAutoRefresh() {
  QvxArgList args = QvxUtilArgListAlloc();
  // The cast hides the signature from the compiler: OnStateChange must keep the parameters the
  // host calls it with.
  QvxUtilArgListAppendFunction(args, QVX_KEY_CALLBACKFUNCTION,
                               reinterpret_cast<QvxFunction>(&TreeFixture::OnStateChange));
  QvxUtilArgListAppendInt(args, QVX_KEY_STATECHANGEMODE, 2);
  ASSERT_TRUE(QvxUtilStateChangeAddCallbackX(args));
  QvxUtilArgListDealloc(&args);
}

void TreeFixture::ExpectAuditClean() {
  ExpectHostAuditClean();
  EXPECT_FALSE(responder.HadUnexpected()) << "an unexpected host dialog was shown";
  // These checks are non-fatal, so every failure is listed and TearDown goes on to destroy the
  // windows.
  for (const std::string& failure : modal.Failures()) ADD_FAILURE() << "modal service: " << failure;
}
