// Commands.h: the tree's commands, each a plan over a list of frame
// identifiers.
//
// A command gathers what it needs from the host, decides what to write (pure
// functions of what it read), applies its writes under one guard (one host
// lock; where it moves frames, drawing suspended and the user's active frame
// given back before the lock ends), and only then returns what to tell the
// user, which the caller shows once every guard has ended. No command touches
// the tree: the host reports the changes, and the tree follows.
//
// A list holds a frame leaf's frame, or a group's frames in tree order. An
// identifier no frame has (the tree not yet refreshed after a deletion) is
// passed over; one listed twice counts once. Questions and prompts are asked
// before anything is written, through the host's own boxes.
#pragma once

#include <qvx.h>

#include <span>
#include <string>
#include <utility>

#include "FrameGroups.h"
#include "Record.h"

namespace commands {

// What a command acts on: a frame leaf, a group's frames, or the frames of
// several selected items. It decides the wording of the question and the
// message, and for a few commands the host's busy indicator (a selection is
// treated as a group is).
enum class Subject { Frame, Group, Selection };

// A command either changes everything it set out to or nothing: when the host
// refuses a write or throws, what it wrote is put back and the message says
// what could not be done.
struct CommandResult {
  CommandResult() = default;
  CommandResult(std::string text) : message(std::move(text)) {}  // NOLINT: a message alone
  CommandResult(const char* text) : message(text) {}             // NOLINT

  std::string message;  // what to tell the user; empty: nothing to tell
  // What a command that was carried out changed, as it was before it ran
  // (Capture reads the same parts as the command left them). Empty when
  // nothing changed or the command was not done.
  Record before;
  // The tree is to be rebuilt at once rather than at the next idle refresh:
  // a drop that was carried out, or one that found a frame gone (Drop.h).
  // The other commands leave it to the host's state changes.
  bool refresh = false;
};

// Delete Frame / Delete Group: asks first; a frame the host keeps (its last)
// is told. The one command that is not all or nothing: a deleted frame cannot
// be made again, so the frames deleted before a refusal stay deleted, and a
// host throw goes on to the callback boundary.
CommandResult DeleteFrames(std::span<const QvxUniqueID> ids, Subject subject);

// Show Only: every frame outside the list is hidden; the listed frames that
// are hidden are shown, from the last to the first. Listed frames that are
// shown stay as they are, maximized ones included.
CommandResult ShowOnly(std::span<const QvxUniqueID> ids);
// Show Frame / Show Group: each hidden frame of the list goes back to its
// saved rectangle, from the last to the first; one without stays where it is.
CommandResult ShowFrames(std::span<const QvxUniqueID> ids);
// Hide Frame / Hide Group, first to last. When the host refuses the hiding of
// any frame, every frame stays exactly as it was (maximized included).
CommandResult HideFrames(std::span<const QvxUniqueID> ids, Subject subject);
// Fit Frame / Fit Shown Frames to Workarea: the host's view fits the shown
// frames of the list; nothing moves.
CommandResult FitFrames(std::span<const QvxUniqueID> ids);

CommandResult MaximizeFrame(QvxUniqueID id);
CommandResult RestoreFrame(QvxUniqueID id);

// Pop to Front: the listed frames in front of all others, the list's first
// frontmost. Push to Back: behind all others, the list's last at the back.
// Both keep the user's active frame.
CommandResult PopToFront(std::span<const QvxUniqueID> ids, Subject subject);
CommandResult PushToBack(std::span<const QvxUniqueID> ids);

// Move Up / Move Back: directly past the nearest frame on that side whose
// group label under the mode is the frame's own (any frame under None).
enum class Side { InFront, Behind };
CommandResult MoveWithinGroup(QvxUniqueID id, Side side, GroupingMode mode);

// Cascade and tile the shown frames of the list, in list order.
enum class Arrangement { Cascade, TileVertically, TileHorizontally };
CommandResult ArrangeShownFrames(std::span<const QvxUniqueID> ids, Arrangement arrangement);

// Edit Category...: asks once, offering the first frame's category, and
// writes the answer to every frame of the list, or to none.
CommandResult EditCategory(std::span<const QvxUniqueID> ids);

}  // namespace commands
