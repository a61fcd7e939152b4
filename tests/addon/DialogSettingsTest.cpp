// The dialog's settings across restarts of the host: the window's place and
// size, the sort order and the grouping are written under the add-on's
// registry key when the window closes or the module unloads with it open, and
// come back at the first opening after the module is loaded again. The
// fixture's store stands in for HKEY_CURRENT_USER, so what the tests write and
// read here is what the add-on would find there.
#include "AddOnFixture.h"

#include "resource.h"

#include <optional>

namespace {

constexpr wchar_t kSettingsKey[] = L"Software\\Quorvix\\varnel\\Dialog";

std::optional<DWORD> Setting(const wchar_t* entry) {
  DWORD value = 0;
  DWORD size = sizeof value;
  if (::RegGetValueW(HKEY_CURRENT_USER, kSettingsKey, entry, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
      ERROR_SUCCESS) {
    return std::nullopt;
  }
  return value;
}

void WriteSetting(const wchar_t* entry, int value) {
  const DWORD data = static_cast<DWORD>(value);
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, entry, REG_DWORD, &data, sizeof data), ERROR_SUCCESS);
}

void WritePlacement(const RECT& r) {
  WriteSetting(L"WindowLeft", r.left);
  WriteSetting(L"WindowTop", r.top);
  WriteSetting(L"WindowRight", r.right);
  WriteSetting(L"WindowBottom", r.bottom);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT WorkAreaOfTheScreen() {
  RECT work = {};
  ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

}  // namespace

class DialogSettingsTest : public AddOnFixture {
 protected:
  void SetUp() override {
    AddOnFixture::SetUp();
    StartHost();
  }

  void StartHost() {
    AddFrame("Alpha", QvxPlotType_XY);
    AddFrame("Beta", QvxPlotType_2D);
    AddFrame("Gamma", QvxPlotType_XY);
    CallEntry();
    RunIdle();
  }

  // The host shuts down (unloading the module, open dialog and all) and
  // starts again, with the same settings.
  void RestartHost() {
    qvx::ResetHost();
    qvx::SetResponder(&responder);
    UnloadModule();
    EXPECT_TRUE(DialogWindows().empty());
    ASSERT_TRUE(LoadModule());
    StartHost();
  }

  // Grouped by plot type: the XY frames sit in a group of their own.
  static bool GroupedByPlotType() { return Item({"All Frames", "XY", "Gamma"}) != nullptr; }

  // Opens the dialog, groups by plot type, sorts by name, and moves and
  // resizes it; the window's rectangle then.
  RECT ArrangeTheDialog() {
    EXPECT_TRUE(OpenDialog());
    ::SendMessageW(Control(IDC_FRAME_TREE), WM_COMMAND, ID_FRAME_GROUPBY_PLOTTYPE, 0);
    Pump();
    Click(IDC_SORT_BY_NAME);
    const RECT base = WindowRect(Dialog());
    ::SetWindowPos(Dialog(), nullptr, base.left + 70, base.top + 40, Width(base) + 50, Height(base) + 20,
                   SWP_NOZORDER);
    RunIdle();
    EXPECT_TRUE(GroupedByPlotType());
    return WindowRect(Dialog());
  }

  static void ExpectPlacement(const RECT& want) {
    const RECT got = WindowRect(Dialog());
    EXPECT_EQ(got.left, want.left);
    EXPECT_EQ(got.top, want.top);
    EXPECT_EQ(got.right, want.right);
    EXPECT_EQ(got.bottom, want.bottom);
  }
};

TEST_F(DialogSettingsTest, ClosingWritesThePlaceTheSortOrderAndTheGrouping) {
  const RECT arranged = ArrangeTheDialog();
  Click(IDCLOSE);
  EXPECT_EQ(Setting(L"WindowLeft"), static_cast<DWORD>(arranged.left));
  EXPECT_EQ(Setting(L"WindowTop"), static_cast<DWORD>(arranged.top));
  EXPECT_EQ(Setting(L"WindowRight"), static_cast<DWORD>(arranged.right));
  EXPECT_EQ(Setting(L"WindowBottom"), static_cast<DWORD>(arranged.bottom));
  EXPECT_EQ(Setting(L"SortOrder"), 0u);
  EXPECT_EQ(Setting(L"Grouping"), 2u);
}

TEST_F(DialogSettingsTest, AStartWithoutSettingsWritesNoneUntilTheDialogCloses) {
  ASSERT_TRUE(OpenDialog());
  HKEY key = nullptr;
  EXPECT_NE(::RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_FRAME_ORDER));
  EXPECT_NE(Item({"All Frames", "Gamma"}), nullptr) << "not grouped";
}

TEST_F(DialogSettingsTest, TheFirstOpeningAfterARestartShowsTheDialogAsItWasClosed) {
  const RECT arranged = ArrangeTheDialog();
  Click(IDCLOSE);
  RestartHost();
  qvx::ClearTrace();
  ASSERT_TRUE(OpenDialog());
  ExpectPlacement(arranged);
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_NAME));
  EXPECT_FALSE(IsChecked(IDC_SORT_BY_FRAME_ORDER));
  EXPECT_TRUE(GroupedByPlotType());
  // Built once, grouped from the start: one read of each frame's name.
  EXPECT_EQ(qvx::TraceCount("FrameGetName"), static_cast<int>(qvx::Frames().size()));
  ExpectHostBalanced();
}

TEST_F(DialogSettingsTest, ADialogLeftOpenWhenTheHostEndsIsKeptToo) {
  const RECT arranged = ArrangeTheDialog();
  RestartHost();
  ASSERT_TRUE(OpenDialog());
  ExpectPlacement(arranged);
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_NAME));
  EXPECT_TRUE(GroupedByPlotType());
}

// Within one run the dialog reopens where it closed; the settings of the last
// run are read at the first opening only.
TEST_F(DialogSettingsTest, SettingsAreReadAtTheFirstOpeningOnly) {
  const RECT arranged = ArrangeTheDialog();
  Click(IDCLOSE);
  WritePlacement({10, 10, 10 + Width(arranged) + 80, 10 + Height(arranged) + 80});
  WriteSetting(L"SortOrder", 1);
  ASSERT_TRUE(OpenDialog());
  ExpectPlacement(arranged);
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_NAME));
}

// A place saved on a screen that is gone (or at a larger resolution) comes
// back inside the screen's work area, as large as it fits.
TEST_F(DialogSettingsTest, APlaceOffTheScreenComesBackOnIt) {
  ASSERT_TRUE(OpenDialog());
  const RECT first = WindowRect(Dialog());
  Click(IDCLOSE);
  const RECT work = WorkAreaOfTheScreen();
  const struct {
    const char* name;
    RECT saved;
    RECT want;
  } cases[] = {
      {"right of the screen",
       {work.right + 500, work.top + 30, work.right + 500 + Width(first) + 40, work.top + 30 + Height(first)},
       {work.right - Width(first) - 40, work.top + 30, work.right, work.top + 30 + Height(first)}},
      {"above and left of it",
       {work.left - 3000, work.top - 2000, work.left - 3000 + Width(first), work.top - 2000 + Height(first)},
       {work.left, work.top, work.left + Width(first), work.top + Height(first)}},
      {"larger than it",
       {work.left - 10, work.top - 10, work.right + 300, work.bottom + 200},
       work},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WritePlacement(c.saved);
    RestartHost();
    ASSERT_TRUE(OpenDialog());
    ExpectPlacement(c.want);
    Click(IDCLOSE);
  }
}

// Settings that are not valid (written by hand, or by another version) are
// ignored one by one: each keeps the value of a first start.
TEST_F(DialogSettingsTest, SettingsThatAreNotValidKeepTheFirstStartsValues) {
  ASSERT_TRUE(OpenDialog());
  const RECT first = WindowRect(Dialog());
  Click(IDCLOSE);
  ASSERT_EQ(::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Quorvix"), ERROR_SUCCESS);
  WritePlacement({400, 300, 390, 500});  // right of the left edge
  WriteSetting(L"SortOrder", 7);
  WriteSetting(L"Grouping", 9);
  RestartHost();
  ASSERT_TRUE(OpenDialog());
  ExpectPlacement(first);
  EXPECT_TRUE(IsChecked(IDC_SORT_BY_FRAME_ORDER));
  EXPECT_NE(Item({"All Frames", "Gamma"}), nullptr) << "not grouped";
  Click(IDCLOSE);

  // A text where a number belongs, and a placement with an entry missing.
  const wchar_t text[] = L"2";
  ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"Grouping", REG_SZ, text, sizeof text),
            ERROR_SUCCESS);
  ASSERT_EQ(::RegDeleteKeyValueW(HKEY_CURRENT_USER, kSettingsKey, L"WindowLeft"), ERROR_SUCCESS);
  WriteSetting(L"WindowTop", 0);
  WriteSetting(L"WindowRight", 0);
  WriteSetting(L"WindowBottom", 0);
  RestartHost();
  ASSERT_TRUE(OpenDialog());
  ExpectPlacement(first);
  EXPECT_NE(Item({"All Frames", "Gamma"}), nullptr) << "not grouped";
}
