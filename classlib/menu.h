// menu.h: CMenu, a menu handle wrapper.
//
// The owning form (LoadMenu, Attach) is move-only and destroys its menu in the
// destructor, on every path. GetSubMenu gives a non-owning CMenu that never
// destroys; it lives as long as the CMenu it came from.
//
//     CMenu menu;
//     if (!menu.LoadMenu(132)) return;       // current module state's resources
//     menu.DeleteMenu(32782, MF_BYCOMMAND);  // by command: reaches into submenus
//     CMenu* popup = menu.GetSubMenu(0);
//     popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
//     // the chosen command arrives at this window's map as WM_COMMAND
#pragma once

#include "classlib_api.h"

#include <windows.h>

#include <memory>
#include <vector>

class CWnd;

class CLASSLIB_API CMenu {
 public:
  CMenu() noexcept = default;
  ~CMenu();
  CMenu(CMenu&& other) noexcept;
  CMenu& operator=(CMenu&& other) noexcept;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  HMENU m_hMenu = nullptr;
  HMENU GetSafeHmenu() const noexcept { return m_hMenu; }
  operator HMENU() const noexcept { return m_hMenu; }

  // FALSE when the resource is missing or a menu is held already.
  BOOL LoadMenu(UINT id);
  BOOL Attach(HMENU menu);  // takes ownership
  HMENU Detach() noexcept;
  BOOL DestroyMenu();       // a non-owning CMenu only forgets its handle

  // The popup at pos, or null. Valid while this CMenu holds its menu.
  CMenu* GetSubMenu(int pos);
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int pos) const;
  UINT GetMenuState(UINT id, UINT flags) const;
  BOOL DeleteMenu(UINT id, UINT flags);       // MF_BYCOMMAND or MF_BYPOSITION
  UINT EnableMenuItem(UINT id, UINT enable);  // MF_BYCOMMAND | MF_GRAYED, ...
  DWORD CheckMenuItem(UINT id, UINT check);   // MF_BYCOMMAND | MF_CHECKED, ...

  // Through the modal service. Returns what it returns: the chosen command
  // (0 when dismissed); without TPM_RETURNCMD the choice is also posted to
  // owner as WM_COMMAND, as Win32 does.
  UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

  bool IsOwning() const noexcept { return owns_; }

 private:
  void Release() noexcept;
  bool owns_ = true;
  std::vector<std::unique_ptr<CMenu>> subMenus_;  // non-owning wrappers handed out
};
