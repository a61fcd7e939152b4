// TreeFrameCommands.cpp: the frame menu's commands on the selected frame.
//
// Each handler reads the selected leaf's frame identifier once and runs one or
// a few frame operations. None touches the tree: the host reports the changes
// and the tree follows at the next idle refresh.
//
// Guards are declared in the order they are taken, so they are given back in
// reverse on every path: the frame management object and the active-frame
// guard end before the busy scope, and the lock is finished last.
#include "QXTreeCtrl.h"

#include "ActiveFrameState.h"
#include "BusyScope.h"
#include "CommandMessages.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include <classlib/modal.h>

namespace {

using Side = CQXFrameMgmt::Side;

// The frame nearest to `id` on `side` whose group label equals id's (any frame
// when id has no label), or 0 when there is none. Each frame met is the active
// one, so its label is read where it stands: one step and one read per frame.
QvxUniqueID FindMoveReference(CQXTreeCtrl& tree, QvxUniqueID id, Side side) {
  const HostString label(tree.GetFrameGroupLabel(id));
  return CQXFrameMgmt::FindNearestFrame(id, side, [&] {
    return !label || tree.ActiveFrameGroupLabel(nullptr) == label.Get();
  });
}

void MoveWithinGroup(CQXTreeCtrl& tree, Side side) {
  LockGuard lock;
  BusyScope busy;
  ActiveFrameState active;
  const QvxUniqueID id = tree.GetSelectedFrameId();
  CQXFrameMgmt frames;
  const QvxUniqueID reference = FindMoveReference(tree, id, side);
  if (reference == 0) {
    return;
  }
  // Both operations change nothing when the reference lies on the wrong side
  // of id or is id itself, which is what the scan yields at the ends.
  if (side == Side::InFront) {
    frames.MoveFrameInFrontOf(id, reference);
  } else {
    frames.MoveFrameBehind(id, reference);
  }
}

}  // namespace

void CQXTreeCtrl::OnDeleteFrame() {
  LockGuard lock;
  const QvxUniqueID id = GetSelectedFrameId();
  const CModalOwnerScope asking(m_hWnd);  // the dialog waits for the answer
  if (!QvxUtilDialogMessageBox("Are you sure you want to delete this frame?",
                               QvxMessageBox_YesNo)) {
    return;
  }
  if (!CQXFrameMgmt().DeleteFrame(id)) {
    MessageBox(QvxUtilFrameGetCount() == 1 ? CommandMessage::LastFrame
                                           : CommandMessage::FrameNotDeleted);
  }
}

void CQXTreeCtrl::OnShowOnlyFrame() {
  LockGuard lock;
  const QvxUniqueID id = GetSelectedFrameId();
  bool allHidden = true;
  {
    // One redraw for hiding everything and showing one frame.
    DrawingBracket drawing;
    CQXFrameMgmt frames;
    allHidden = frames.HideAllFrames();
    frames.ShowFrame(id);
  }
  if (!allHidden) MessageBox(CommandMessage::FramesNotHidden);
}

void CQXTreeCtrl::OnShowFrame() {
  LockGuard lock;
  const QvxUniqueID id = GetSelectedFrameId();
  CQXFrameMgmt().ShowFrame(id);
}

void CQXTreeCtrl::OnHideFrame() {
  LockGuard lock;
  const QvxUniqueID id = GetSelectedFrameId();
  if (!CQXFrameMgmt().HideFrame(id)) MessageBox(CommandMessage::FrameNotHidden);
}

void CQXTreeCtrl::OnFitFrame() {
  LockGuard lock;
  const QvxUniqueID id = GetSelectedFrameId();
  CQXFrameMgmt().FitFramesToWorkArea(&id, 1);
}

// Maximize and Restore lock inside the operation itself.
void CQXTreeCtrl::OnMaximizeFrame() {
  const QvxUniqueID id = GetSelectedFrameId();
  if (!CQXFrameMgmt().MaximizeFrame(id)) MessageBox(CommandMessage::FrameNotMaximized);
}

void CQXTreeCtrl::OnRestoreFrame() {
  const QvxUniqueID id = GetSelectedFrameId();
  if (!CQXFrameMgmt().RestoreFrame(id)) MessageBox(CommandMessage::FrameNotRestored);
}

void CQXTreeCtrl::OnPopFrameToFront() {
  LockGuard lock;
  // The pop activates the frame; the user's active frame comes back.
  ActiveFrameState active;
  QvxUtilFramePopByUniqueID(GetSelectedFrameId());
}

void CQXTreeCtrl::OnPushFrameToBack() {
  LockGuard lock;
  BusyScope busy;
  // After a push the front frame is active; the user's active frame comes back.
  ActiveFrameState active;
  QvxUtilFramePushByUniqueID(GetSelectedFrameId());
}

void CQXTreeCtrl::OnMoveFrameUp() { MoveWithinGroup(*this, Side::InFront); }

void CQXTreeCtrl::OnMoveFrameBack() { MoveWithinGroup(*this, Side::Behind); }
