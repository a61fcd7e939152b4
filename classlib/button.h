// button.h: CButton, a push, check or radio button bound to its window.
#pragma once

#include "classlib_api.h"
#include "wnd.h"

#include <commctrl.h>

class CLASSLIB_API CButton : public CWnd {
 public:
  // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE (BM_GETCHECK / BM_SETCHECK).
  int GetCheck() const;
  void SetCheck(int check);

  DECLARE_MESSAGE_MAP()
};
