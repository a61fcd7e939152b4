// ControlPos.cpp: anchoring of a dialog's controls on resize.
#include "ControlPos.h"

#include <algorithm>

CControlPos::CControlPos(CWnd* parent) : m_parent(parent) {
  if (m_parent != nullptr) {
    UpdateParentSize();
  }
  // The first layout measures from the base size, whatever was recorded above.
  m_lastWidth = 0;
  m_lastHeight = 0;
}

CControlPos::~CControlPos() { RemoveAllControls(); }

void CControlPos::SetParent(CWnd* parent) {
  m_parent = parent;
  if (m_parent == nullptr || m_parent->GetSafeHwnd() == nullptr) {
    m_baseWidth = 0;
    m_baseHeight = 0;
    return;
  }
  CRect client;
  m_parent->GetClientRect(&client);
  m_baseWidth = client.right;
  m_baseHeight = client.bottom;
  UpdateParentSize();
}

void CControlPos::UpdateParentSize() {
  if (m_parent == nullptr || m_parent->GetSafeHwnd() == nullptr) {
    return;
  }
  CRect client;
  m_parent->GetClientRect(&client);
  m_lastWidth = client.right - client.left;
  m_lastHeight = client.bottom - client.top;
}

bool CControlPos::AddControl(CWnd* control, int32_t flags) {
  if (control == nullptr) {
    return false;
  }
  return AddWindow(control->GetSafeHwnd(), flags);
}

bool CControlPos::AddControl(int id, int32_t flags) {
  if (m_parent == nullptr || m_parent->GetSafeHwnd() == nullptr) {
    return false;
  }
  return AddWindow(::GetDlgItem(m_parent->GetSafeHwnd(), id), flags);
}

bool CControlPos::AddWindow(HWND window, int32_t flags) {
  if (m_parent == nullptr || m_parent->GetSafeHwnd() == nullptr || window == nullptr ||
      !::IsWindow(window)) {
    return false;
  }
  m_registrations.push_back(std::make_unique<Registration>(Registration{window, flags}));
  return true;
}

void CControlPos::RemoveAllControls() {
  while (!m_registrations.empty()) {
    m_registrations.pop_back();
  }
}

void CControlPos::Relayout() {
  if (m_parent == nullptr || m_parent->GetSafeHwnd() == nullptr) {
    return;
  }
  const HWND parent = m_parent->GetSafeHwnd();
  for (const std::unique_ptr<Registration>& entry : m_registrations) {
    CRect rect;
    // A control destroyed since it was registered is skipped, not moved.
    if (!::GetWindowRect(entry->window, &rect)) {
      continue;
    }
    CRect client;
    ::GetClientRect(parent, &client);
    // Both sizes are clamped to the base, so shrinking below it moves nothing.
    const int dX = std::max<int>(client.right, m_baseWidth) - std::max<int>(m_lastWidth, m_baseWidth);
    const int dY =
        std::max<int>(client.bottom, m_baseHeight) - std::max<int>(m_lastHeight, m_baseHeight);
    // The steps add up in this order: bottom, right, then the moves.
    if (entry->flags & AnchorSizeY) {
      rect.bottom += dY;
    }
    if (entry->flags & AnchorSizeX) {
      rect.right += dX;
    }
    if (entry->flags & AnchorMoveY) {
      rect.top += dY;
      rect.bottom += dY;
    }
    if (entry->flags & AnchorMoveX) {
      rect.left += dX;
      rect.right += dX;
    }
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    ::MoveWindow(entry->window, rect.left, rect.top, rect.Width(), rect.Height(), TRUE);
  }
  UpdateParentSize();
}
