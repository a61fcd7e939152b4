// menu.cpp: owning and non-owning menu handles.
#include "menu.h"

#include "modal.h"
#include "modulestate.h"
#include "wnd.h"

CMenu::~CMenu() { Release(); }

CMenu::CMenu(CMenu&& other) noexcept
    : m_hMenu(other.m_hMenu), owns_(other.owns_), subMenus_(std::move(other.subMenus_)) {
  other.m_hMenu = nullptr;
  other.subMenus_.clear();
}

CMenu& CMenu::operator=(CMenu&& other) noexcept {
  if (this != &other) {
    Release();
    m_hMenu = other.m_hMenu;
    owns_ = other.owns_;
    subMenus_ = std::move(other.subMenus_);
    other.m_hMenu = nullptr;
    other.subMenus_.clear();
  }
  return *this;
}

void CMenu::Release() noexcept {
  if (m_hMenu && owns_) ::DestroyMenu(m_hMenu);
  m_hMenu = nullptr;
  owns_ = true;
  // Submenu wrappers already handed out stay valid objects, holding nothing.
  for (auto& sub : subMenus_) sub->m_hMenu = nullptr;
}

BOOL CMenu::LoadMenu(UINT id) {
  if (m_hMenu) return FALSE;
  m_hMenu = ::LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCEW(id));
  owns_ = true;
  return m_hMenu != nullptr;
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !menu) return FALSE;
  m_hMenu = menu;
  owns_ = true;
  return TRUE;
}

HMENU CMenu::Detach() noexcept {
  HMENU menu = m_hMenu;
  owns_ = false;  // so Release does not destroy what was handed away
  Release();
  return menu;
}

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  const BOOL owned = owns_;
  Release();
  return owned ? TRUE : FALSE;
}

CMenu* CMenu::GetSubMenu(int pos) {
  HMENU sub = ::GetSubMenu(m_hMenu, pos);
  if (!sub) return nullptr;
  for (auto& wrapper : subMenus_)
    if (wrapper->m_hMenu == sub) return wrapper.get();
  auto wrapper = std::make_unique<CMenu>();
  wrapper->m_hMenu = sub;
  wrapper->owns_ = false;
  subMenus_.push_back(std::move(wrapper));
  return subMenus_.back().get();
}

int CMenu::GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
UINT CMenu::GetMenuItemID(int pos) const { return ::GetMenuItemID(m_hMenu, pos); }
UINT CMenu::GetMenuState(UINT id, UINT flags) const { return ::GetMenuState(m_hMenu, id, flags); }
BOOL CMenu::DeleteMenu(UINT id, UINT flags) { return ::DeleteMenu(m_hMenu, id, flags); }
UINT CMenu::EnableMenuItem(UINT id, UINT enable) {
  return static_cast<UINT>(::EnableMenuItem(m_hMenu, id, enable));
}
DWORD CMenu::CheckMenuItem(UINT id, UINT check) { return ::CheckMenuItem(m_hMenu, id, check); }

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
  return AfxGetModalService()->TrackPopupMenu(m_hMenu, flags, x, y, owner ? owner->m_hWnd : nullptr);
}
