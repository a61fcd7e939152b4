// ControlPos.h: keeps a resizable dialog's controls anchored to its right and
// bottom edges.
//
// Each registered control moves with, or stretches to, the right or bottom
// edge as the parent's client area changes. Changes are measured from the
// client size the parent had when it was bound (the base size): while the
// client area is smaller than that, the controls stay where they were in that
// direction, so shrinking below the base never pushes a control over its
// neighbours, and any sequence of sizes that ends at one size lays the
// controls out as a single change to that size would.
//
// The positioner holds window handles, not control objects, so it works for
// controls that have no wrapper object as well.
#pragma once

#include "classlib/classlib.h"

#include <cstdint>
#include <memory>
#include <vector>

class CControlPos {
 public:
  // Combinable anchor flags of one registration.
  enum Anchor : int32_t {
    AnchorMoveX = 1,  // left and right edges move by the width change
    AnchorMoveY = 2,  // top and bottom edges move by the height change
    AnchorSizeX = 4,  // the right edge moves by the width change
    AnchorSizeY = 8,  // the bottom edge moves by the height change
  };

  explicit CControlPos(CWnd* parent = nullptr);
  virtual ~CControlPos();
  CControlPos(const CControlPos&) = delete;
  CControlPos& operator=(const CControlPos&) = delete;

  // Moves and sizes every registered control for the parent's current client
  // size, then records that size. Nothing without a parent.
  virtual void Relayout();
  // Records the parent's current client size as the size of the last layout.
  virtual void UpdateParentSize();

  // Binds the parent (not owned) and takes its current client size as the base.
  void SetParent(CWnd* parent);

  // Registers a control; false (and nothing added) without a parent or when
  // the control has no window.
  bool AddControl(CWnd* control, int32_t flags);
  // Registers the parent's child control with this id; false without a parent
  // or when the parent has no such control.
  bool AddControl(int id, int32_t flags);

  void RemoveAllControls();

 private:
  struct Registration {
    HWND window;
    int32_t flags;
  };

  bool AddWindow(HWND window, int32_t flags);

  CWnd* m_parent = nullptr;
  int32_t m_lastWidth = 0;
  int32_t m_lastHeight = 0;
  int32_t m_baseWidth = 0;
  int32_t m_baseHeight = 0;
  std::vector<std::unique_ptr<Registration>> m_registrations;  // in registration order
};
