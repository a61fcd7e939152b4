// menu.cpp: the menu operations, and the owning menu's life.
#include "menu.h"

#include "modal.h"
#include "modulestate.h"
#include "wnd.h"

#include <utility>

// Forwards menu operations to Win32 on the stored handle, except popup tracking, which goes to the
// installed modal service so that a script can answer it. The owning class adds loading, transfer
// and destruction: it takes a menu only while empty and clears its handle whenever it gives one
// up.
CMenuHandle CMenuHandle::GetSubMenu(int pos) const { return CMenuHandle(::GetSubMenu(m_hMenu, pos)); }
int CMenuHandle::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenuHandle::GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
UINT CMenuHandle::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
BOOL CMenuHandle::DeleteMenu(UINT id, UINT flags) const { return ::DeleteMenu(m_hMenu, id, flags); }
// Win32 answers -1 for an item that does not exist, which arrives here as 0xFFFFFFFF.
UINT CMenuHandle::EnableMenuItem(UINT id, UINT enable) const {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}
DWORD CMenuHandle::CheckMenuItem(UINT id, UINT check) const { return ::CheckMenuItem(m_hMenu, id, check); }

// The rectangle is accepted but not passed on to the service.
UINT CMenuHandle::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) const {
  return AfxGetModalService()->TrackPopupMenu(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr);
}

CMenu::~CMenu() { DestroyMenu(); }

CMenu::CMenu(CMenu&& other) noexcept : CMenuHandle(other.Detach()) {}

CMenu& CMenu::operator=(CMenu&& other) noexcept {
  if (this != &other) {
    // Destroying a menu also destroys its submenus, so handles taken from the old one with
    // GetSubMenu end here.
    DestroyMenu();
    m_hMenu = other.Detach();
  }
  return *this;
}

BOOL CMenu::LoadMenu(UINT id) {
  if (m_hMenu) return FALSE;
  m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  return m_hMenu != nullptr;
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

HMENU CMenu::Detach() noexcept { return std::exchange(m_hMenu, nullptr); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  ::DestroyMenu(std::exchange(m_hMenu, nullptr));
  return TRUE;
}
