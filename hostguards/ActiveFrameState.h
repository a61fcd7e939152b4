// ActiveFrameState.h: gives the user back the frame that was active.
//
// Made on the stack around work that activates or reorders frames: it
// remembers the active frame when made and, when it goes out of scope on any
// path, re-activates that frame if it was not 0 and is no longer active (or
// the host cannot say which frame is). It takes no lock of its own; inside a
// FrameScope it ends inside the lock.
#pragma once

#include <qvx.h>

#include "ReleaseNoThrow.h"

class ActiveFrameState {
 public:
  ActiveFrameState() : m_remembered(QvxUtilFrameGetUniqueID()) {}
  ~ActiveFrameState() {
    ReleaseNoThrow([this] {
      if (m_remembered == 0) return;
      // Asking which frame is active only spares an activation, which never
      // reorders: a host that cannot tell is asked to activate it all the same.
      bool active = false;
      try {
        active = QvxUtilFrameGetUniqueID() == m_remembered;
      } catch (...) {
      }
      if (!active) QvxUtilFrameActivateByUniqueID(m_remembered);
    });
  }
  ActiveFrameState(const ActiveFrameState&) = delete;
  ActiveFrameState& operator=(const ActiveFrameState&) = delete;

  QvxUniqueID Remembered() const { return m_remembered; }

 private:
  QvxUniqueID m_remembered;
};
