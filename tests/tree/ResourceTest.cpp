// The add-on's resources as compiled into this module: the check bitmap,
// the two context menus and the dialog template.
#include "TreeFixture.h"

#include "resource.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- Bitmap 134 --------------------------------------------------------------

struct Bitmap {
  BITMAPINFOHEADER header{};
  std::vector<RGBQUAD> palette;
  // Stays null when the resource is not found, so both bitmap tests assert on it before they read
  // a pixel. Otherwise it points into the loaded resource itself, which nothing here copies or
  // frees, while the palette is a copy.
  const BYTE* bits = nullptr;

  // Palette index of pixel (x, y), y counted from the top.
  int Index(int x, int y) const {
    // Rows are padded to whole groups of four bytes. At 64 pixels of 4 bits that is 256 bits, (256
    // + 31) / 32 = 8 groups, so 32 bytes.
    const int rowBytes = ((header.biWidth * 4 + 31) / 32) * 4;
    // A bitmap with a positive height stores its bottom row first: with 16 rows, y = 0 is read
    // from stored row 15.
    const BYTE* row = bits + (header.biHeight - 1 - y) * rowBytes;
    const BYTE pair = row[x / 2];
    // Each byte holds two pixels, the left one in the high four bits: x = 5 is the low half of
    // byte 2.
    return (x % 2 == 0) ? pair >> 4 : pair & 0x0F;
  }
  COLORREF Colour(int x, int y) const {
    const RGBQUAD& q = palette[static_cast<size_t>(Index(x, y))];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
  }
};

Bitmap LoadCheckBitmap() {
  Bitmap bitmap;
  // Type 2 is RT_BITMAP, spelled as a number to get the wide form whatever the build's character
  // set.
  HRSRC found = ::FindResourceW(nullptr, MAKEINTRESOURCEW(IDB_CHECK_IMAGES), MAKEINTRESOURCEW(2));
  if (found == nullptr) return bitmap;
  // A bitmap resource has no BITMAPFILEHEADER, so the data begins directly with the info header.
  const BYTE* data = static_cast<const BYTE*>(::LockResource(::LoadResource(nullptr, found)));
  std::memcpy(&bitmap.header, data, sizeof bitmap.header);
  // A biClrUsed of zero means the full palette for the bit depth, which is 16 entries at 4 bits
  // per pixel.
  const int colours = bitmap.header.biClrUsed != 0 ? static_cast<int>(bitmap.header.biClrUsed) : 16;
  const auto* quads = reinterpret_cast<const RGBQUAD*>(data + bitmap.header.biSize);
  bitmap.palette.assign(quads, quads + colours);
  // The pixels follow the palette. With a 40-byte header and 16 colours of 4 bytes each they start
  // at byte 104.
  bitmap.bits = data + bitmap.header.biSize + colours * sizeof(RGBQUAD);
  return bitmap;
}

TEST(CheckBitmap, Is16Colour64By16WithoutTheMaskColour) {
  const Bitmap bitmap = LoadCheckBitmap();
  ASSERT_NE(bitmap.bits, nullptr) << "bitmap 134 missing";
  EXPECT_EQ(bitmap.header.biWidth, 64);
  EXPECT_EQ(bitmap.header.biHeight, 16);
  EXPECT_EQ(bitmap.header.biBitCount, 4);
  EXPECT_EQ(bitmap.header.biCompression, static_cast<DWORD>(BI_RGB));
  // The mask colour, RGB(0, 128, 128), may not even be an unused palette entry, so no pixel can
  // have it.
  for (const RGBQUAD& q : bitmap.palette) {
    EXPECT_FALSE(q.rgbRed == 0 && q.rgbGreen == 128 && q.rgbBlue == 128) << "mask colour in palette";
  }
}

// Checks four cells of 16 x 16 pixels side by side: first the white surroundings and black frame
// of each box, then the mark inside it.
TEST(CheckBitmap, FourBoxesWithTheirMarks) {
  const Bitmap bitmap = LoadCheckBitmap();
  ASSERT_NE(bitmap.bits, nullptr);
  const COLORREF white = RGB(255, 255, 255), black = RGB(0, 0, 0);
  for (int image = 0; image < 4; ++image) {
    const int left = image * 16;
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // The box is 13 pixels square. Its frame takes two pixels on each side, which leaves x 4
        // to 12 and y 3 to 11 for the mark. The second loop depends on these same limits.
        const bool inBox = x >= 2 && x <= 14 && y >= 1 && y <= 13;
        const bool onFrame = inBox && (x <= 3 || x >= 13 || y <= 2 || y >= 12);
        const COLORREF c = bitmap.Colour(left + x, y);
        if (!inBox) {
          EXPECT_EQ(c, white) << "background of image " << image << " at " << x << "," << y;
        } else if (onFrame) {
          EXPECT_EQ(c, black) << "frame of image " << image << " at " << x << "," << y;
        }
      }
    }
  }
  // The marks: count their pixels inside each 9 x 9 interior.
  const COLORREF marks[] = {RGB(0, 0, 0), RGB(128, 128, 128), 0, RGB(255, 0, 0)};
  for (int image = 0; image < 4; ++image) {
    // Image 2 has no mark, and its entry in marks is 0, which equals black. Excluding it by index
    // makes any pixel there that is not white count as a stray one.
    int markPixels = 0, otherPixels = 0;
    for (int y = 3; y <= 11; ++y) {
      for (int x = 4; x <= 12; ++x) {
        const COLORREF c = bitmap.Colour(image * 16 + x, y);
        if (c == white) continue;
        (image != 2 && c == marks[image] ? markPixels : otherPixels)++;
      }
    }
    EXPECT_EQ(otherPixels, 0) << "image " << image;
    if (image == 2) {
      EXPECT_EQ(markPixels, 0);
    } else {
      // Only a lower limit out of 81 pixels, so the shape of a mark can change without breaking
      // the test, but its colour cannot.
      EXPECT_GT(markPixels, 10) << "image " << image;
    }
  }
}

// ---- Menus 131 and 132 ----------------------------------------------------------

std::string Describe(const std::vector<CMenuItemInfo>& items) {
  // Builds one line for a whole menu by calling itself for submenus. A popup "File" with item 5
  // "Open", a separator and a grayed item 6 "Save" gives "File{5 Open|-|6 Save (grayed)}".
  std::string out;
  for (const CMenuItemInfo& item : items) {
    if (!out.empty()) out += "|";
    if (item.separator) {
      out += "-";  // Win32 reports separators as grayed; that says nothing
      continue;
    }
    if (item.isSubmenu) {
      // A submenu is written without an identifier, since its label and contents are what the
      // tests compare.
      out += item.text + "{" + Describe(item.submenu) + "}";
    } else {
      out += std::to_string(item.id) + " " + item.text;
    }
    // For a submenu the state follows the closing brace. The expected texts contain no state, so
    // an item that is grayed or checked in the resource fails the comparison.
    if (item.grayed) out += " (grayed)";
    if (item.checked) out += " (checked)";
  }
  return out;
}

// Returns "missing" instead of an empty text, so that a failed load shows plainly in the
// comparison's message.
std::string MenuResource(UINT id) {
  HMENU menu = ::LoadMenuW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id));
  if (menu == nullptr) return "missing";
  // The text must be complete before the menu is destroyed, because ReadMenu works from the live
  // handle.
  const std::string text = Describe(ReadMenu(menu));
  ::DestroyMenu(menu);
  return text;
}

TEST(ContextMenus, GroupMenuAsTheTableGivesIt) {
  EXPECT_EQ(MenuResource(IDR_MENU_GROUP),
            "Context Menu for Parent Nodes{"
            "Group By{32806 None|32808 Dataset|32809 Plot Type|32810 Link Group|32812 Category}|-|"
            "32771 Delete Group|-|32794 Show Only|32776 Show Group|32777 Hide Group|"
            "32795 Fit Shown Frames to Workarea|-|32816 Pop to Front|32815 Push to Back|-|"
            "32796 Cascade Shown Frames|32797 Tile Shown Frames Vertically|"
            "32798 Tile Shown Frames Horizontally|-|32799 Edit Category...}");
}

// The entries shared with the group menu have their own identifiers here, for example Dataset is
// 32803 and not 32808, so a command tells which menu it came from.
TEST(ContextMenus, FrameMenuAsTheTableGivesIt) {
  EXPECT_EQ(MenuResource(IDR_MENU_FRAME),
            "Context Menu for Leaf Nodes{"
            "Group By{32801 None|32803 Dataset|32804 Plot Type|32805 Link Group|32811 Category}|-|"
            "32788 Delete Frame|-|32791 Show Only|32782 Show Frame|32783 Hide Frame|"
            "32792 Fit Frame to Workarea|-|32813 Maximize|32814 Restore|-|"
            "32784 Pop to Front|32785 Push to Back|32786 Move Up|32787 Move Back|-|"
            "32793 Edit Category...}");
}

// ---- Dialog 129 -------------------------------------------------------------------

INT_PTR CALLBACK InertDialogProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

struct ControlCase {
  int id;
  const char* className;
  const char* text;
  // MapDialogRect scales the left and right fields horizontally and the other two vertically, so a
  // width and a height can travel in right and bottom.
  RECT dialogUnits;  // left, top, width, height
  DWORD styleBits;
  // Bits that must be clear. Checking styleBits alone would let extra styles pass.
  DWORD absentBits;
};

TEST(DialogTemplate, ControlsAsTheTableGivesThem) {
  // A real dialog is created because the conversion from dialog units needs its font. The
  // procedure returns FALSE for every message, which leaves all handling to the dialog manager.
  HWND dialog = ::CreateDialogParamW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_VARNEL_DIALOG),
                                     nullptr, InertDialogProc, 0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(CWnd::FromHandle(dialog)->GetWindowText().Str(), "Varnel Dialog");
  const DWORD style = static_cast<DWORD>(::GetWindowLongW(dialog, GWL_STYLE));
  const DWORD wanted = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
  EXPECT_EQ(style & wanted, wanted);
  EXPECT_EQ(style & WS_VISIBLE, 0u);
  // The template's size is that of the client area, so the result is compared with GetClientRect
  // and not with the window's outer size.
  RECT size{0, 0, 240, 200};
  ::MapDialogRect(dialog, &size);
  RECT client{};
  ::GetClientRect(dialog, &client);
  EXPECT_EQ(client.right, size.right);
  EXPECT_EQ(client.bottom, size.bottom);

  // The second radio button must lack WS_GROUP, or it would start a group of its own and no longer
  // exclude the first. The filter count must start hidden.
  const ControlCase controls[] = {
      {IDC_SORT_BY_NAME, "Button", "Sort by Name", {7, 7, 59, 10},
       BS_AUTORADIOBUTTON | WS_VISIBLE | WS_TABSTOP | WS_GROUP, 0},
      {IDC_SORT_BY_FRAME_ORDER, "Button", "Sort by Frame Order", {77, 7, 79, 10},
       BS_AUTORADIOBUTTON | WS_VISIBLE, WS_TABSTOP | WS_GROUP},
      {IDC_FRAME_TREE, "SysTreeView32", "Tree1", {7, 20, 169, 155},
       WS_VISIBLE | WS_BORDER | WS_TABSTOP | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
           TVS_SHOWSELALWAYS,
       TVS_DISABLEDRAGDROP},
      {IDCLOSE, "Button", "Close", {183, 7, 50, 14}, BS_DEFPUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0},
      {IDHELP, "Button", "Help", {183, 26, 50, 14}, BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP, 0},
      {IDC_FILTER, "Edit", "", {7, 180, 169, 13}, ES_AUTOHSCROLL | WS_VISIBLE | WS_BORDER | WS_TABSTOP, 0},
      {IDC_FILTER_COUNT, "Static", "", {183, 182, 50, 10}, SS_NOPREFIX, WS_VISIBLE},
  };
  for (const ControlCase& c : controls) {
    SCOPED_TRACE(c.text);
    HWND control = ::GetDlgItem(dialog, c.id);
    ASSERT_NE(control, nullptr);
    wchar_t cls[64] = {};
    ::GetClassNameW(control, cls, 64);
    EXPECT_EQ(CString(cls).Str(), c.className);
    EXPECT_EQ(CWnd::FromHandle(control)->GetWindowText().Str(), c.text);
    DWORD controlStyle = static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE));
    // The dialog manager may turn a control's border into a client edge.
    if ((::GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0) controlStyle |= WS_BORDER;
    EXPECT_EQ(controlStyle & c.styleBits, c.styleBits);
    EXPECT_EQ(controlStyle & c.absentBits, 0u);
    // The low four bits of a button style are a number, not flags. BS_PUSHBUTTON is 0, so the test
    // above would accept any kind for Help. The tree also gets the exact comparison, as its three
    // line and button styles add up to 7.
    if ((c.styleBits & 0x0F) != 0 || std::strcmp(c.className, "Button") == 0) {
      EXPECT_EQ(controlStyle & 0x0F, c.styleBits & 0x0F) << "button kind";
    }
    // Position and size are converted separately, as the dialog manager does.
    RECT place{c.dialogUnits.left, c.dialogUnits.top, c.dialogUnits.right, c.dialogUnits.bottom};
    ::MapDialogRect(dialog, &place);
    // GetWindowRect answers in screen coordinates. Both corners are mapped to the dialog's client
    // area, where the template's positions are measured.
    RECT actual{};
    ::GetWindowRect(control, &actual);
    ::MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&actual), 2);
    EXPECT_EQ(actual.left, place.left);
    EXPECT_EQ(actual.top, place.top);
    // The right and bottom fields of place hold the converted width and height, not edges.
    EXPECT_EQ(actual.right - actual.left, place.right);
    EXPECT_EQ(actual.bottom - actual.top, place.bottom);
  }
  ::DestroyWindow(dialog);
}

}  // namespace
