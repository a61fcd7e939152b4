// Drop.h: what a dragged frame does where it is dropped.
//
// The tree gathers where the drop happens (a DropPlace, DropRules.h) and which
// frames it concerns; the drop checks with the host that both frames are still
// there, lets DecideDrop judge, and carries an accepted drop out: a drop into
// another group first gives the frame that group's plot type, link group or
// category, then moves the frame in the drawing order (directly behind a frame
// it was dropped on, in front of a group's first frame when it stood behind
// it, to the front when dropped on the root). It reads the drawing order once,
// moves the frame first and writes its group last; when the host refuses or
// throws, the order is put back and nothing is changed.
// Several frames dragged together drop as DropFrameList says.
#pragma once

#include <qvx.h>

#include <span>
#include <string>

#include "Commands.h"
#include "DropRules.h"
#include "Record.h"

namespace commands {

struct DropFrames {
  QvxUniqueID dragged = 0;
  // The frame the target stands for: a leaf's own, a group's first; 0 for the
  // root.
  QvxUniqueID representative = 0;
  // The category a regrouping drop writes under Category: the target group's
  // text, kUncategorized on the root, empty for a leaf directly under it.
  std::string category;
};

// A drop's result is a command's (Commands.h), its `refresh` set when the drop
// was carried out or a frame is gone.
CommandResult DropFrame(DropPlace place, const DropFrames& frames);

// Several frames dragged together (a selection of several): each with the
// place of its own leaf, in tree order.
struct DraggedFrame {
  QvxUniqueID id = 0;
  DropPlace place;
};

// The drop of several frames on one target (representative and category as
// for one frame; DropFrames::dragged is not read). The rules are tried for
// each frame in turn, and the first that does not accept decides for all:
// nothing changes, and its text is told. Accepted, the frames move together
// as one block, in the drawing order they had among themselves: behind the
// frame dropped on, in front of a group's first frame that is not dragged, or
// to the front on the root; then every frame that needs it takes the target's
// group. One busy scope, one read of the drawing order; when the host refuses
// or throws, everything is put back, as for one frame.
CommandResult DropFrameList(std::span<const DraggedFrame> dragged, const DropFrames& target);

}  // namespace commands
