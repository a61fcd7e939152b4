// host_state.h: the one simulated host inside libqvx, shared by the C
// operations (qvx_*.cpp) and the control interface (control_*.cpp).
//
// The layout and its bookkeeping live in the model; this adds the services a
// host offers add-ons: locks, drawing suspension and the busy indicator, host
// strings and argument lists, callbacks, menus, macros, registration and the
// responder. Library-internal: not installed beside qvx_control.h.
#pragma once

#include "qvx_control.h"
#include "qvx_ops.h"

#include <call_trace.h>
#include <fault_table.h>
#include <layout.h>
#include <state_changes.h>

#include <deque>
#include <map>
#include <memory_resource>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

struct QvxArgList_s {
  std::vector<std::pair<std::string, std::variant<QvxFunction, int64_t>>> entries;
};

namespace qvx::lib {

// What a QvxAddOnID points to: registrations are kept for the whole process
// (in a deque, so addresses stay put), so that an old id never dangles.
struct Registration {
  AddOnRegistration info;
  bool current = true;  // false once ResetHost has forgotten it
};

struct MenuEntry {
  bool live = true;  // false once ResetHost has forgotten it
  MenuOption option;
  bool isStandard = false;
  int standardMenu = 0;  // for standard menus: the number of qvx.h
  std::vector<MenuEntry*> options;  // standard menus only
};

// The default responder: answers no/cancel and logs, so nothing waits.
class DefaultResponder : public Responder {
 public:
  bool MessageBox(const std::string& text, int kind) override;
  bool GetSimpleText(const std::string& prompt, const std::string& defaultText,
                     std::string* answer) override;
};

struct HostState {
  HostState();

  // Forgets everything (see ResetHost in qvx_control.h).
  void Reset();

  // Host strings: every one handed out is counted until released.
  char* HandOut(const std::string& text);
  char* AllocateString(size_t length);  // zero-filled, room for length + 1
  bool Release(char* string);           // false: the host never handed it out

  // Called for every delivered state change.
  void OnStateChange(int code);

  void AuditError(std::string text);
  void Log(std::string text);

  int TotalLocks() const;

  model::StateChangeBook changes;
  model::Layout layout;
  model::CallTrace trace;
  model::FaultTable faults;

  // Locks and counters.
  std::map<const void*, int> lockStarts;  // per add-on
  int lockOn = 0;
  int drawingSuspended = 0;
  int busy = 0;
  bool redrawPending = false;
  bool idleRunning = false;

  // The strings handed out, with their lengths. Add-ons take and release
  // one for nearly every text they read, so the buffers and the map's nodes
  // come from a pool of the host's own rather than the process heap (under
  // Wine a heap allocation costs about as much as the call itself). A build
  // with AddressSanitizer takes them from the heap, so that it still sees a
  // string used after it was released.
  std::pmr::unsynchronized_pool_resource stringPool;
#if defined(__SANITIZE_ADDRESS__)
  std::pmr::memory_resource* stringMemory = std::pmr::new_delete_resource();
#else
  std::pmr::memory_resource* stringMemory = &stringPool;
#endif
  std::pmr::unordered_map<char*, size_t> strings{stringMemory};
  std::unordered_map<QvxArgList, std::unique_ptr<QvxArgList_s>> argLists;

  std::vector<QvxStateChangeCallback> stateCallbacks;
  std::vector<std::pair<QvxOnIdleCallback, QvxArbParam>> idleQueue;
  std::vector<std::pair<QvxPreDrawCallback, QvxArbParam>> preDraw;

  // Stable addresses; handles point here. Entries are never freed, only
  // marked dead at a reset, so a stale handle can never match a new entry.
  std::deque<MenuEntry> menuEntries;
  std::map<int, MenuEntry*> standardMenus;
  std::map<std::string, QvxMacroCommandCallback> macros;

  std::deque<Registration> registrations;

  static constexpr int kDefaultVersion = 1200000;
  int version = kDefaultVersion;
  bool batch = false;

  DefaultResponder defaultResponder;
  Responder* responder = nullptr;

  std::function<void()> redrawHandler;
  std::function<void(bool)> busyHandler;
  std::function<void(int)> stateObserver;

  std::vector<std::string> auditErrors;
  std::vector<std::string> logLines;
  std::string currentLayoutPath;
};

HostState& Host();

// The name table the trace reads, in the order of Op.
const std::vector<std::string>& OperationNames();

// Opens the trace record of one C operation; arguments are added in order,
// then Go() strikes an armed ThrowFromCall for this operation.
class Call {
 public:
  explicit Call(Op op) : op_(op) { Host().trace.Begin(static_cast<int>(op)); }
  Call& Int(long long v) { Host().trace.AddArg(model::TraceArg::OfInt(v)); return *this; }
  Call& Id(unsigned long long v) { Host().trace.AddArg(model::TraceArg::OfId(v)); return *this; }
  Call& Num(double v) { Host().trace.AddArg(model::TraceArg::OfDouble(v)); return *this; }
  Call& Bool(bool v) { Host().trace.AddArg(model::TraceArg::OfBool(v)); return *this; }
  Call& Text(const char* v) { Host().trace.AddText(v); return *this; }
  Call& Ptr(const void* v) { Host().trace.AddArg(model::TraceArg::OfPointer(v)); return *this; }
  void Go();

 private:
  Op op_;
};

// Runs a callback of an add-on; an exception it lets out is caught and logged
// here, since it must never unwind through the host.
template <typename F>
void RunAddOnCallback(const char* what, F&& callback) {
  try {
    callback();
  } catch (const std::exception& error) {
    Host().Log(std::string(what) + " let an exception out: " + error.what());
  } catch (...) {
    Host().Log(std::string(what) + " let an exception out");
  }
}

}  // namespace qvx::lib
