// AddOnFixture.cpp: loading the module and reading its windows.
#include "AddOnFixture.h"

#include "support/HostAudit.h"

#include <algorithm>

namespace {

// Takes the folder of the running executable and keeps its trailing separator, so a file name can
// be appended directly: C:\t\run.exe gives C:\t\. Empty when the path has no separator.
std::wstring ModuleFolder() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  const size_t slash = folder.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

// found carries the address of the caller's vector. Returning TRUE keeps the enumeration going, so
// a second dialog is collected too and Dialog() can refuse it.
BOOL CALLBACK CollectDialog(HWND window, LPARAM found) {
  wchar_t caption[64] = {};
  ::GetWindowTextW(window, caption, 64);
  if (std::wstring(caption) == L"Varnel Dialog") {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  }
  return TRUE;
}

}  // namespace

// Google Test skips the test body but still runs TearDown after a fatal failure here, so TearDown
// must cope with a module that was never loaded.
void AddOnFixture::SetUp() {
  qvx::ResetHost();
  qvx::SetResponder(&responder);
  m_previousModal = AfxSetModalService(&modal);
  std::string error;
  m_settings = qvxhost::SettingsStore::Open(std::nullopt, &error);
  ASSERT_TRUE(m_settings) << error;
  ASSERT_TRUE(LoadModule());
}

void AddOnFixture::TearDown() {
  if (HWND dialog = Dialog()) {
    ::SendMessageW(dialog, WM_CLOSE, 0, 0);
    Pump();
  }
  EXPECT_TRUE(DialogWindows().empty()) << "the dialog window did not close";
  ExpectHostBalanced();
  EXPECT_TRUE(modal.Failures().empty()) << "an unexpected message box or menu";
  EXPECT_FALSE(responder.HadUnexpected()) << "an unexpected host dialog";
  // The host forgets the module's callbacks before the module goes away.
  qvx::ResetHost();
  UnloadModule();
  AfxSetModalService(m_previousModal);
  // After the module: it writes its settings as it unloads.
  m_settings.reset();
}

bool AddOnFixture::LoadModule() {
  module = ::LoadLibraryW((ModuleFolder() + L"varnel.dll").c_str());
  return module != nullptr;
}

void AddOnFixture::UnloadModule() {
  if (module != nullptr) {
    // FreeLibrary drops one reference only; the module stays loaded while another remains, which
    // the handle check below catches.
    EXPECT_TRUE(::FreeLibrary(module));
    module = nullptr;
  }
  // The module must really be gone, or the next test would reuse its state.
  EXPECT_EQ(::GetModuleHandleW(L"varnel.dll"), nullptr);
}

void AddOnFixture::CallEntry() {
  ASSERT_NE(module, nullptr);
  auto entry = reinterpret_cast<void (*)()>(
      reinterpret_cast<void*>(::GetProcAddress(module, "InitQvxAddOn113")));
  ASSERT_NE(entry, nullptr) << "varnel.dll does not export InitQvxAddOn113";
  entry();
}

void AddOnFixture::StartWithThreeFrames() {
  AddFrame("Alpha", QvxPlotType_XY);
  AddFrame("Beta", QvxPlotType_2D);
  AddFrame("Gamma", QvxPlotType_XY);
  CallEntry();
  RunIdle();
}

bool AddOnFixture::OpenDialog() {
  const bool chosen = qvx::ChooseMenuOption(QvxStandardMenu_Tools, "&Advanced Varnel");
  Pump();
  return chosen && Dialog() != nullptr;
}

std::vector<HWND> AddOnFixture::DialogWindows() {
  std::vector<HWND> found;
  ::EnumThreadWindows(::GetCurrentThreadId(), &CollectDialog, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Null for two dialogs as well as for none, so lookups by control id fail on a duplicate.
HWND AddOnFixture::Dialog() {
  const std::vector<HWND> found = DialogWindows();
  return found.size() == 1 ? found.front() : nullptr;
}

HWND AddOnFixture::Control(int id) {
  HWND dialog = Dialog();
  return dialog ? ::GetDlgItem(dialog, id) : nullptr;
}

RECT AddOnFixture::WindowRect(HWND window) {
  RECT rect = {};
  ::GetWindowRect(window, &rect);
  return rect;
}

RECT AddOnFixture::ControlRect(int id) {
  // A RECT is passed as two points, mapped from the screen to the dialog: with the client origin
  // at 100 across, a left edge of 112 becomes 12.
  RECT rect = WindowRect(Control(id));
  ::MapWindowPoints(nullptr, Dialog(), reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void AddOnFixture::Click(int id) {
  ::SendMessageW(Control(id), BM_CLICK, 0, 0);
  Pump();
}

bool AddOnFixture::IsChecked(int id) {
  return ::SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Does not wait for input: it returns once the queue is empty. A handler that keeps posting
// messages would keep it here.
void AddOnFixture::Pump() {
  MSG msg;
  while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
}

// TRUE asks for the rectangle of the text alone, without icon or indent: 40 to 90 across and 16 to
// 32 down gives (43, 24). The item's parents must be expanded, since a hidden item has no
// rectangle.
POINT AddOnFixture::TextPoint(HWND tree, HTREEITEM item) {
  RECT text = {};
  TreeView_GetItemRect(tree, item, &text, TRUE);
  return {text.left + 3, (text.top + text.bottom) / 2};
}

void AddOnFixture::ChooseFromMenu(HWND tree, HTREEITEM item, std::vector<std::string> path) {
  // Armed first, because the menu opens and is answered inside RightClick.
  modal.ChooseMenuItem(std::move(path));
  RightClick(tree, item);
}

void AddOnFixture::RightClick(HWND tree, HTREEITEM item) {
  const POINT at = TextPoint(tree, item);
  POINT screen = at;
  ::ClientToScreen(tree, &screen);
  ::SetCursorPos(screen.x, screen.y);
  // Clears the messages the pointer move caused before the click. The button-up is then posted
  // ahead of the sent button-down, because the tree's handler for the press runs its own message
  // loop and waits there until it finds the release.
  Pump();
  ::PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
  ::SendMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
  Pump();
}

void AddOnFixture::BeginDrag(HWND tree, HTREEITEM item) {
  const POINT down = TextPoint(tree, item);
  // With the press at 43 and a drag width of 4, the move lands at 50. It is posted first, since
  // the press handler looks for it in the queue while it runs.
  const int beyond = down.x + ::GetSystemMetrics(SM_CXDRAG) + 3;
  ::PostMessageW(tree, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(beyond, down.y));
  ::SendMessageW(tree, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(down.x, down.y));
}

void AddOnFixture::RunIdle() {
  qvx::RunIdle();
  Pump();
}

std::string AddOnFixture::ItemText(HTREEITEM item) {
  wchar_t text[256] = {};
  TVITEMW tv = {};
  tv.mask = TVIF_TEXT | TVIF_HANDLE;
  tv.hItem = item;
  tv.pszText = text;
  tv.cchTextMax = 256;
  ::SendMessageW(Control(1000), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
  std::string utf8;
  for (const wchar_t* c = text; *c; ++c) utf8 += static_cast<char>(*c);  // the tests use ASCII
  return utf8;
}

// Descends one level per name and takes the first sibling whose text matches. Null when a name is
// missing or the path is empty.
HTREEITEM AddOnFixture::Item(std::initializer_list<std::string> path) {
  HWND tree = Control(1000);
  HTREEITEM item = nullptr;
  HTREEITEM level = TreeView_GetRoot(tree);
  for (const std::string& text : path) {
    item = nullptr;
    for (HTREEITEM candidate = level; candidate; candidate = TreeView_GetNextSibling(tree, candidate)) {
      if (ItemText(candidate) == text) {
        item = candidate;
        break;
      }
    }
    if (item == nullptr) return nullptr;
    level = TreeView_GetChild(tree, item);
  }
  return item;
}

int AddOnFixture::CountItems() {
  return static_cast<int>(::SendMessageW(Control(1000), TVM_GETCOUNT, 0, 0));
}

bool AddOnFixture::IsExpanded(HTREEITEM item) {
  return (TreeView_GetItemState(Control(1000), item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
}

QvxUniqueID AddOnFixture::AddFrame(const std::string& name, int plotType,
                                   std::vector<qvx::AuxItem> aux) {
  qvx::Frame frame;
  frame.name = name;
  frame.plotType = plotType;
  frame.x = 1;
  frame.y = 1;
  frame.width = 2;
  frame.height = 2;
  frame.aux = std::move(aux);
  return qvx::AddFrame(frame);
}

void AddOnFixture::ExpectHostBalanced() {
  ExpectHostAuditClean();
  for (const std::string& line : qvx::LogLines()) {
    EXPECT_EQ(line.find("let an exception out"), std::string::npos) << line;
  }
}

// The window keeps a raw pointer to this object, so the counter must stay at its address until the
// destructor removes the subclass.
RefreshCounter::RefreshCounter(HWND tree) : m_tree(tree) {
  ::SetWindowSubclass(m_tree, &Proc, 1, reinterpret_cast<DWORD_PTR>(this));
}

RefreshCounter::~RefreshCounter() {
  // The tree may be destroyed before the counter.
  if (::IsWindow(m_tree)) ::RemoveWindowSubclass(m_tree, &Proc, 1);
}

LRESULT CALLBACK RefreshCounter::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR, DWORD_PTR self) {
  if (message == WM_SETREDRAW && wParam == FALSE) {
    ++reinterpret_cast<RefreshCounter*>(self)->count;
  }
  return ::DefSubclassProc(window, message, wParam, lParam);
}
