// CommandRun.h: how a command runs its writes all or nothing, and what it
// tells the user when it could not.
#pragma once

#include <string>

#include "Commands.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "Record.h"

namespace commands {

// How an all-or-nothing run ended: Done, Refused or Threw (Outcome,
// QXFrameMgmt.h), and whether putting back failed too.
//
// Not an Outcome alone: a run tells the user both why it stopped (a refusal
// and a throw have texts of their own, NotDoneMessage) and that the layout
// may be partly changed, and either stop can come with a failed put back.
// Outcome::PartlyChanged, one frame's operation's, stands for a refusal only,
// since such an operation never catches a throw.
struct Attempt {
  Outcome ending = Outcome::Done;
  bool partlyChanged = false;  // putting back failed too
  bool Done() const { return ending == Outcome::Done; }
};

// Runs apply(record), which records before each write and returns false at
// the first write the host refuses; a throw from the host is caught. On either,
// the record is put back under the same lock.
template <class Apply>
Attempt RunAllOrNothing(const HostLock& lock, Record& record, Apply apply) {
  Attempt attempt;
  try {
    if (apply(record)) return attempt;
    attempt.ending = Outcome::Refused;
  } catch (...) {
    attempt.ending = Outcome::Threw;
  }
  attempt.partlyChanged = !PutBack(lock, record);
  return attempt;
}

// What a command that was done tells its caller: the record of what it
// changed, as it was before. The record is moved out, so this comes last.
CommandResult Changed(const HostLock& lock, Record& record);

// A command's writes run all or nothing: writes(record) records before each
// write and returns false at the first the host refuses. Done, the result
// carries the record; not done, what was written is put back and the result
// tells `refused` or `threw` by how it ended (NotDoneMessage).
template <class Writes>
CommandResult RunRecorded(const HostLock& lock, const char* refused, const char* threw,
                          Writes writes);

// Records the edit's frame, then writes the edit; false when the host refused.
bool WriteEdit(const HostLock& lock, Record& record, const GeometryEdit& edit);

// A command's body, whose guards a host throw can leave too (taking the lock,
// a question asked before anything is written): the user is told `threw`.
template <class Body>
CommandResult Guarded(const char* threw, Body body) {
  try {
    return body();
  } catch (...) {
    return {threw};
  }
}

// The message for a command that was not done: `refused` or `threw` by how it
// ended, with the warning that the layout may be partly changed when putting
// back failed. Empty when it was done.
std::string NotDoneMessage(const Attempt& attempt, const char* refused, const char* threw);

template <class Writes>
CommandResult RunRecorded(const HostLock& lock, const char* refused, const char* threw,
                          Writes writes) {
  Record record;
  CommandResult result;
  const Attempt attempt = RunAllOrNothing(lock, record, [&](Record& rec) {
    if (!writes(rec)) return false;
    result = Changed(lock, rec);
    return true;
  });
  if (!attempt.Done()) return {NotDoneMessage(attempt, refused, threw)};
  return result;
}

}  // namespace commands
