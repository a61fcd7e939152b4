// History.h: undo and redo of the dialog's commands that changed frames.
//
// The history lives as long as the module. Each entry is a command that was
// carried out: its name (the command's menu text, "Hide Frame", "Cascade
// Shown Frames", "Move" for a drop), the record of what it changed as it was
// before (Record.h), and the same parts as the command left them when the
// entry is added: the drawing order and the geometry as the command knew them
// from its writes, the other parts read again from its frames (CaptureLeft).
// Undo writes the before-state back, redo the after-state, each through the
// host operations the commands use, under one lock with drawing suspended,
// all or nothing.
//
// What the history forgets, so that an undo never overwrites what someone
// else did:
//   - an entry whose frames no longer read as the command left them (another
//     change in Quorvix, or by the user in the host, of a part the entry would
//     put back) is dropped, with every older one; the same for the entry that
//     redo would write, compared with the state undo left;
//   - when no frame of any entry exists any more (a new or loaded layout),
//     everything.
// Frames of an entry that are gone while others remain are skipped; the user
// is told. A new command empties what could be redone. Delete is not kept and
// clears nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Record.h"

namespace commands {

class History {
 public:
  // The entries kept; older ones are forgotten.
  static constexpr size_t kCapacity = 50;

  static History& Instance();

  // Keeps a command that changed frames (`before` not empty): takes what it
  // left (CaptureLeft), and forgets what could be redone.
  void Add(std::string name, Record before);

  // The name of what Undo and Redo would do; nothing when there is none.
  // Checks the entries against the layout first (see above).
  std::optional<std::string> UndoName();
  std::optional<std::string> RedoName();

  // What to tell the user, empty when all went well; nothing happens when
  // there is nothing to undo or redo.
  CommandResult Undo();
  CommandResult Redo();

  void Clear();
  size_t UndoCount() const { return m_done.size(); }

  // For a caller that hears every state change of the host (the add-on's
  // state-change callback): from FollowChanges(true) on, a check of the
  // entries against the layout holds until the next LayoutChanged, so that a
  // menu asking for both names checks once. Apply always checks again.
  // Without it (or after FollowChanges(false)) every name checks.
  void FollowChanges(bool heard) {
    m_following = heard;
    m_checked = false;
  }
  void LayoutChanged() { m_checked = false; }
  size_t RedoCount() const { return m_undone.size(); }

 private:
  struct Entry {
    std::string name;
    Record before;
    Record after;
  };
  // Forgets what the layout no longer allows (above); false when the layout
  // could not be read.
  bool Prune();
  // Prune, unless a check since the last change heard found nothing to forget.
  bool Checked();
  CommandResult Apply(bool undo);

  std::vector<Entry> m_done;    // oldest first
  std::vector<Entry> m_undone;  // the next to redo last
  bool m_following = false;     // every state change is told (LayoutChanged)
  bool m_checked = false;       // following, and Prune found the entries as they are
};

// Whether `now` (as Capture read it) shows the recorded parts of `recorded`
// for every frame that still exists, and the recorded order among them.
bool StillAsRecorded(const Record& now, const Record& recorded);

}  // namespace commands
