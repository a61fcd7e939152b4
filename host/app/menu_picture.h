// menu_picture.h: a picture of a context menu as it really opens.
//
// A script's popups are answered by the class library's scripted service,
// which never shows them. For `tree rclick PATH picture "FILE.png"` this
// service stands in for one request: it opens the real popup menu, and once
// the menu is drawn, writes a screenshot of the dialog with the menu and
// dismisses the menu. The request then goes on to the scripted service as a
// dismissed one, so it is printed and recorded as every other popup.
//
// The menu's own modal loop runs meanwhile; a timer of this thread ends it, and
// a second one ends it in any case, so the script never waits on it.
#pragma once

#include <classlib/modal.h>

#include <optional>
#include <string>

namespace qvxhost {

class MenuPictureService : public CModalService {
 public:
  MenuPictureService(CScriptedModalService& inner, std::string path)
      : inner_(inner), path_(std::move(path)) {}

  int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                 UINT type) override {
    return inner_.MessageBox(owner, text, caption, type);
  }
  UINT TrackPopupMenu(HMENU menu, UINT flags, int x, int y, HWND owner) override;

  // Why no picture was written, when none was.
  const std::optional<std::string>& Error() const { return error_; }

 private:
  CScriptedModalService& inner_;
  std::string path_;
  std::optional<std::string> error_ = std::string("no context menu was shown");
};

}  // namespace qvxhost
