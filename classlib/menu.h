// menu.h: CMenuHandle, a non-owning menu handle, and CMenu, the owning one.
//
// CMenu (LoadMenu, Attach) is move-only and destroys its menu in the
// destructor, on every path. CMenuHandle borrows a menu someone else owns and
// never destroys it: GetSubMenu gives one, valid while the menu it came from
// lives. Every menu operation is the handle's; a CMenu is a handle too.
//
//     CMenu menu;
//     if (!menu.LoadMenu(132)) return;       // current module state's resources
//     menu.DeleteMenu(32782, MF_BYCOMMAND);  // by command: reaches into submenus
//     CMenuHandle popup = menu.GetSubMenu(0);
//     popup.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
//     // the chosen command arrives at this window's map as WM_COMMAND
#pragma once

#include "classlib_api.h"

#include <windows.h>

class CWnd;

class CLASSLIB_API CMenuHandle {
 public:
  CMenuHandle() noexcept = default;
  explicit CMenuHandle(HMENU menu) noexcept : m_hMenu(menu) {}

  HMENU GetSafeHmenu() const noexcept { return m_hMenu; }
  operator HMENU() const noexcept { return m_hMenu; }

  // The popup at pos, or an empty handle.
  CMenuHandle GetSubMenu(int pos) const;
  int GetMenuItemCount() const;
  UINT GetMenuItemID(int pos) const;
  UINT GetMenuState(UINT id, UINT flags) const;
  BOOL DeleteMenu(UINT id, UINT flags) const;       // MF_BYCOMMAND or MF_BYPOSITION
  UINT EnableMenuItem(UINT id, UINT enable) const;  // MF_BYCOMMAND | MF_GRAYED, ...
  DWORD CheckMenuItem(UINT id, UINT check) const;   // MF_BYCOMMAND | MF_CHECKED, ...

  // Through the modal service. Returns what it returns: the chosen command
  // (0 when dismissed); without TPM_RETURNCMD the choice is also posted to
  // owner as WM_COMMAND, as Win32 does.
  UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr) const;

 protected:
  HMENU m_hMenu = nullptr;
};

class CLASSLIB_API CMenu : public CMenuHandle {
 public:
  CMenu() noexcept = default;
  ~CMenu();
  CMenu(CMenu&& other) noexcept;
  CMenu& operator=(CMenu&& other) noexcept;
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // FALSE when the resource is missing or a menu is held already.
  BOOL LoadMenu(UINT id);
  BOOL Attach(HMENU menu);  // takes ownership; FALSE when one is held already
  HMENU Detach() noexcept;  // gives ownership away
  BOOL DestroyMenu();       // FALSE when none is held
};
