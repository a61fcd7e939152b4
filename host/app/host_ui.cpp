/*
 * Asks the user through modal Windows dialogs, turning UTF-8 into UTF-16 on the way in and back on
 * the way out. Messages and file choices use the system's own dialogs. The text prompt is built in
 * memory by DialogTemplate and run by PromptProc, which shares a PromptState on GetSimpleText's
 * stack. Output strings are written only when the user confirms, so a cancelled question leaves
 * them as they were.
 */
#include "host_ui.h"

#include "log_caught.h"

#include <classlib/cstring.h>

#include <commdlg.h>

#include <vector>

namespace qvxhost {

namespace {

// These ids must differ from IDOK (1) and IDCANCEL (2), which the buttons use.
constexpr int kPromptEdit = 100;
constexpr int kPromptLabel = 101;

// An in-memory dialog template: the prompt needs no resource file of the host.
class DialogTemplate {
 public:
  // The parts must follow in exactly this order, as the system reads them one after another. Sizes
  // are in dialog units, not pixels.
  DialogTemplate(const wchar_t* caption, short cx, short cy) {
    Align(4);
    DLGTEMPLATE t{};
    t.style = DS_MODALFRAME | DS_CENTER | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = cx;
    t.cy = cy;
    Append(&t, sizeof t);
    Word(0);  // no menu
    Word(0);  // default class
    String(caption);
    // The point size and the typeface are expected here only because DS_SETFONT is set.
    Word(8);
    String(L"MS Shell Dlg");
  }
  void Control(const wchar_t* cls, const std::wstring& text, int id, DWORD style, short x, short y, short cx,
               short cy) {
    // Each item must start on a 4-byte boundary, and the strings before it may end off one: 46
    // bytes are padded to 48.
    Align(4);
    DLGITEMTEMPLATE item{};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = static_cast<WORD>(id);
    Append(&item, sizeof item);
    String(cls);
    String(text.c_str());
    Word(0);  // no creation data
    // Looked up again for each control, because appending may have moved the buffer. The system
    // creates only as many controls as cdit says.
    auto* head = reinterpret_cast<DLGTEMPLATE*>(bytes_.data());
    head->cdit++;
  }
  // Valid until the next Control call or the end of this object.
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* p, size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
  }
  void Word(WORD w) { Append(&w, sizeof w); }
  void String(const wchar_t* s) { Append(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
  void Align(size_t n) {
    while (bytes_.size() % n) bytes_.push_back(0);
  }
  std::vector<unsigned char> bytes_;
};

struct PromptState {
  std::wstring prompt, text;
};

// Messages can arrive before WM_INITDIALOG has stored the state, and state is null for those; only
// the command branches use the stored pointer.
INT_PTR HandlePrompt(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  auto* state = reinterpret_cast<PromptState*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      state = reinterpret_cast<PromptState*>(lp);
      SetDlgItemTextW(dlg, kPromptLabel, state->prompt.c_str());
      SetDlgItemTextW(dlg, kPromptEdit, state->text.c_str());
      // Selects the whole default text, so that typing replaces it.
      SendDlgItemMessageW(dlg, kPromptEdit, EM_SETSEL, 0, -1);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wp) == IDOK) {
        const int n = GetWindowTextLengthW(GetDlgItem(dlg, kPromptEdit));
        // One more than the length, for the NUL that GetDlgItemTextW writes: "abc" needs 4
        // characters and is cut back to 3.
        std::wstring text(static_cast<size_t>(n) + 1, L'\0');
        GetDlgItemTextW(dlg, kPromptEdit, text.data(), n + 1);
        text.resize(static_cast<size_t>(n));
        state->text = text;
        EndDialog(dlg, IDOK);
        return TRUE;
      }
      // Esc and the close box arrive here as well. The text in the state stays untouched.
      if (LOWORD(wp) == IDCANCEL) {
        EndDialog(dlg, IDCANCEL);
        return TRUE;
      }
      break;
    default: break;
  }
  return FALSE;
}

// The system calls this, so no exception may leave it; with noexcept one that did would end the
// process.
INT_PTR CALLBACK PromptProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) noexcept {
  try {
    return HandlePrompt(dlg, msg, wp, lp);
  } catch (...) {
    LogCaught("prompt dialog");
    return FALSE;
  }
}

}  // namespace

bool WindowsUi::MessageBox(const std::string& text, int kind) {
  // A kind not matched below gets the plain information box. Only a yes/no question can return
  // false.
  UINT type = MB_OK | MB_ICONINFORMATION;
  if (kind == QvxMessageBox_Error) type = MB_OK | MB_ICONERROR;
  if (kind == QvxMessageBox_Warning) type = MB_OK | MB_ICONWARNING;
  if (kind == QvxMessageBox_YesNo) type = MB_YESNO | MB_ICONQUESTION;
  const int r = MessageBoxW(owner_, Utf8ToWide(text).c_str(), L"Quorvix", type);
  return kind == QvxMessageBox_YesNo ? r == IDYES : true;
}

SaveAnswer WindowsUi::AskSaveChanges(const std::string& question) {
  switch (MessageBoxW(owner_, Utf8ToWide(question).c_str(), L"Quorvix", MB_YESNOCANCEL | MB_ICONWARNING)) {
    case IDYES: return SaveAnswer::Yes;
    case IDNO: return SaveAnswer::No;
    // Closing the box or a failure to show it also counts as Cancel, so neither is taken for leave
    // to discard changes.
    default: return SaveAnswer::Cancel;
  }
}

bool WindowsUi::GetSimpleText(const std::string& prompt, const std::string& defaultText, std::string* answer) {
  DialogTemplate t(L"Quorvix", 220, 66);
  t.Control(L"STATIC", L"", kPromptLabel, SS_LEFT, 7, 7, 206, 18);
  t.Control(L"EDIT", L"", kPromptEdit, WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 27, 206, 12);
  t.Control(L"BUTTON", L"OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 109, 45, 50, 14);
  t.Control(L"BUTTON", L"Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 163, 45, 50, 14);
  PromptState state{Utf8ToWide(prompt), Utf8ToWide(defaultText)};
  const INT_PTR r = DialogBoxIndirectParamW(GetModuleHandleW(nullptr), t.Get(), owner_, PromptProc,
                                            reinterpret_cast<LPARAM>(&state));
  // A dialog that could not be created returns 0 or -1, which is treated like Cancel.
  if (r != IDOK) return false;
  *answer = WideToUtf8(state.text);
  return true;
}

bool WindowsUi::ChooseFile(bool forSaving, const std::string& current, std::string* path) {
  std::wstring buf(MAX_PATH * 4, L'\0');
  const std::wstring start = Utf8ToWide(current);
  // A name that would leave no room for the final NUL is dropped, and the dialog then starts with
  // an empty name.
  if (start.size() < buf.size()) start.copy(buf.data(), start.size());
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner_;
  // Pairs of label and pattern, each ended by a NUL; the literal's own NUL after the last one
  // closes the list.
  ofn.lpstrFilter = L"Quorvix layouts (*.json)\0*.json\0All files (*.*)\0*.*\0";
  ofn.lpstrFile = buf.data();
  ofn.nMaxFile = static_cast<DWORD>(buf.size());
  ofn.lpstrDefExt = L"json";
  ofn.Flags = OFN_NOCHANGEDIR | (forSaving ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  const BOOL ok = forSaving ? GetSaveFileNameW(&ofn) : GetOpenFileNameW(&ofn);
  if (!ok) return false;
  *path = WideToUtf8(buf.c_str());
  return true;
}

}  // namespace qvxhost
