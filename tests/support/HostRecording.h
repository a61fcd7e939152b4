// HostRecording.h: what the host saw while a piece of the add-on ran, for the
// tests that run an algorithm and the one it replaced from the same state and
// compare the two.
#pragma once

#include <qvx_control.h>

#include <set>
#include <string>
#include <vector>

struct HostRecording {
  std::vector<std::string> writes;  // the traced calls named in the set, "OP ARGS", in order
  std::vector<int> stateChanges;    // as the host delivered them
  long long calls = 0;              // every host call
};

// Clears the trace, runs act() with the delivered state changes observed, and
// records into `recording`; `writes` names the calls to keep from the trace.
template <class Act>
void RecordHost(const std::set<std::string>& writes, HostRecording& recording, Act&& act) {
  qvx::ClearTrace();
  recording = {};
  qvx::SetStateChangeObserver([&recording](int code) { recording.stateChanges.push_back(code); });
  act();
  qvx::SetStateChangeObserver(nullptr);
  recording.calls = qvx::TotalCalls();
  for (const qvx::TraceEntry& entry : qvx::Trace()) {
    if (writes.contains(entry.op)) recording.writes.push_back(entry.op + " " + entry.args);
  }
}
