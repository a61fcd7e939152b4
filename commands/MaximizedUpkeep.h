// MaximizedUpkeep.h: keeps maximized frames fitted to the work area, before
// every redraw.
//
// A frame flagged maximized that is shown is given the maximized rectangle
// again whenever it no longer has it (the work area was resized, the view
// changed, the user moved it). A flagged frame that is hidden stays hidden:
// only Show, Maximize or the user brings it back on the paper.
//
// The upkeep keeps the identifiers of the flagged frames, so a redraw costs
// host calls in proportion to them, not to the layout, and writes nothing
// when nothing moved. The list is read again (one walk) after Invalidate,
// which the add-on calls whenever the host says frames were created or
// deleted or auxiliary data changed.
#pragma once

#include <qvx.h>

#include <vector>

namespace commands {

class MaximizedUpkeep {
 public:
  void Invalidate() { m_known = false; }
  void Run();

 private:
  std::vector<QvxUniqueID> m_maximized;
  bool m_known = false;
};

}  // namespace commands
