// control_services.cpp: the control interface's services: idle processing,
// responder, menus and macros, audit, trace and fault injection.
#include "host_state.h"

#include <algorithm>

namespace qvx {

namespace {
using lib::Host;
using lib::HostState;
using lib::Op;
using lib::OperationNames;
using lib::RunAddOnCallback;
}  // namespace

// ---- Idle processing and drawing ----

void RunIdle() {
  // Host() returns one process-wide object, so the flags read here are the same ones that
  // OnStateChange and the other services change while callbacks run.
  HostState& host = Host();
  // A callback that pumps idle work itself must not run the queue it is in.
  if (host.idleRunning) return;
  host.idleRunning = true;
  // The destructor clears idleRunning on every way out. The redraw handler is not wrapped in
  // RunAddOnCallback, so an exception from it leaves this function; without the guard the flag
  // would stay set and later calls would return at once.
  struct Done {
    HostState& host;
    ~Done() { host.idleRunning = false; }
  } done{host};

  // While drawing is suspended the flag stays set and the redraw waits for a later call; the idle
  // queue below still runs.
  if (host.redrawPending && host.drawingSuspended == 0) {
    // The size is read again on each pass and the entry is copied, because a callback may add to
    // preDraw and move its storage.
    for (size_t i = 0; i < host.preDraw.size(); ++i) {
      // A pair, not a structured binding: clang 14 (the fuzzers' compiler)
      // cannot capture one.
      const auto entry = host.preDraw[i];
      // The result is not used: the host draws whatever a callback answers.
      RunAddOnCallback("a pre-draw callback", [&] { entry.first(entry.second); });
    }
    // What the pre-draw callbacks changed is part of this redraw.
    host.redrawPending = false;
    if (host.redrawHandler) {
      // Running a copy keeps the function alive if the handler replaces itself through
      // SetRedrawHandler or resets the host. The flag is already cleared, so a visible change made
      // by the handler asks for another redraw.
      auto handler = host.redrawHandler;
      handler();
    }
  }

  std::vector<std::pair<QvxOnIdleCallback, QvxArbParam>> queued;
  // Swapping empties the host's queue before the first callback runs, so additions cannot disturb
  // the loop. If A queues itself again, this call runs A once and leaves one entry for the next.
  queued.swap(host.idleQueue);
  for (const auto& entry : queued)
    RunAddOnCallback("an idle callback", [&] { entry.first(entry.second); });
}

bool IdleWorkPending() {
  HostState& host = Host();
  // The redraw half repeats RunIdle's own condition. A redraw held back by suspension does not
  // count, since calling RunIdle would not clear it.
  return !host.idleQueue.empty() || (host.redrawPending && host.drawingSuspended == 0);
}

bool RedrawPending() { return Host().redrawPending; }
bool DrawingSuspended() { return Host().drawingSuspended > 0; }
bool BusyShown() { return Host().busy > 0; }
void SetRedrawHandler(std::function<void()> handler) { Host().redrawHandler = std::move(handler); }
void SetBusyHandler(std::function<void(bool)> handler) { Host().busyHandler = std::move(handler); }
void SetStateChangeObserver(std::function<void(int)> observer) {
  Host().stateObserver = std::move(observer);
}

// ---- Modal dialogs ----

Responder* SetResponder(Responder* responder) {
  HostState& host = Host();
  // The earlier pointer goes back to the caller so that a temporary responder can be undone by
  // passing it in again. It may be null.
  Responder* previous = host.responder;
  host.responder = responder;
  return previous;
}

// ---- Menus and macros ----

std::vector<MenuOption> MenuOptions(int standardMenu) {
  HostState& host = Host();
  std::vector<MenuOption> result;
  auto it = host.standardMenus.find(standardMenu);
  if (it == host.standardMenus.end()) return result;
  // The entries are copied out, so the result stays usable when a callback changes the menu or
  // resets the host.
  for (const lib::MenuEntry* option : it->second->options) result.push_back(option->option);
  return result;
}

bool ChooseMenuOption(int standardMenu, const std::string& text) {
  // The loop walks a copy of the options, which lets the chosen callback add options or reset the
  // host. With duplicate texts the first one wins.
  for (const MenuOption& option : MenuOptions(standardMenu)) {
    if (option.text != text) continue;
    // An option without a callback still counts as chosen, and so does one whose callback throws:
    // the exception is logged and the result is true.
    if (option.callback) RunAddOnCallback("a menu callback", [&] { option.callback(option.clientData); });
    return true;
  }
  return false;
}

bool SendMacroCommand(const std::string& addOnName, const std::string& command) {
  HostState& host = Host();
  auto it = host.macros.find(addOnName);
  if (it == host.macros.end()) return false;
  QvxMacroCommandCallback callback = it->second;
  char* errorMessage = nullptr;
  // Stays false when the handler throws, because the assignment in the lambda is then never
  // reached.
  bool result = false;
  RunAddOnCallback("a macro command callback", [&] { result = callback(command.c_str(), &errorMessage); });
  // The message is looked at whatever the handler returned, so a successful command can also log
  // one. Logging comes before Release, which frees the buffer.
  if (errorMessage) {
    host.Log("macro \"" + command + "\" for " + addOnName + ": " + errorMessage);
    // The message is the add-on's host string, handed to the host: release it.
    if (!host.Release(errorMessage)) host.AuditError("macro error message is not a host string");
  }
  return result;
}

std::vector<AddOnRegistration> RegisteredAddOns() {
  std::vector<AddOnRegistration> result;
  // Reset keeps old registrations and only marks them as not current, so they have to be filtered
  // out here.
  for (const auto& registration : Host().registrations)
    if (registration.current) result.push_back(registration.info);
  return result;
}

int StateChangeCallbackCount() { return static_cast<int>(Host().stateCallbacks.size()); }
int PreDrawCallbackCount() { return static_cast<int>(Host().preDraw.size()); }

// ---- Audit, trace and log ----

Audit GetAudit() {
  // Takes a snapshot and changes nothing: the recorded errors are copied and stay until
  // ClearAuditErrors or a reset.
  HostState& host = Host();
  Audit audit;
  audit.locks = host.TotalLocks();
  audit.drawingSuspended = host.drawingSuspended;
  audit.busy = host.busy;
  audit.strings = static_cast<int>(host.strings.size());
  audit.argLists = static_cast<int>(host.argLists.size());
  audit.walks = host.layout.OpenWalks();
  audit.errors = host.auditErrors;
  return audit;
}

void ClearAuditErrors() { Host().auditErrors.clear(); }

void ClearTrace() { Host().trace.Clear(); }

std::vector<TraceEntry> Trace() {
  std::vector<TraceEntry> result;
  for (auto& entry : Host().trace.Entries()) result.push_back({std::move(entry.op), std::move(entry.args)});
  return result;
}

int TraceCount(const std::string& op) {
  auto& trace = Host().trace;
  return static_cast<int>(trace.Count(trace.OpIndex(op)));
}

long long TotalCalls() { return Host().trace.Total(); }

namespace {

CallKind KindOf(Op op) {
  // The table is expanded from the QVX_OPERATIONS list and indexed by the number of the operation,
  // so Op must number the operations from 0 in the order of that list.
  static constexpr CallKind kKinds[] = {
#define QVX_OP_KIND(name, kind) CallKind::kind,
      QVX_OPERATIONS(QVX_OP_KIND)
#undef QVX_OP_KIND
  };
  return kKinds[static_cast<int>(op)];
}

}  // namespace

std::vector<CallCount> CallCounts() {
  const auto& trace = Host().trace;
  const auto& names = OperationNames();
  std::vector<CallCount> result;
  // Operations with a count of 0 are left out. The index serves the count, the name and the kind
  // alike, so all three must share one order.
  for (int op = 0; op < static_cast<int>(Op::Count); ++op)
    if (const long long count = trace.Count(op)) result.push_back({names[op], count, KindOf(static_cast<Op>(op))});
  // The comparison is by bytes: FramePush comes before FramePushTop, and capitals come before
  // small letters.
  std::sort(result.begin(), result.end(), [](const CallCount& a, const CallCount& b) { return a.op < b.op; });
  return result;
}

std::vector<std::string> LogLines() { return Host().logLines; }

// ---- Fault injection ----

bool InjectFault(Fault fault, int times, const std::string& op, int after) {
  HostState& host = Host();
  if (fault == Fault::ThrowFromCall) {
    // Call::Go asks for faults by names from OperationNames, so a misspelt name would arm a fault
    // that no call could ever match. It is refused before anything is armed.
    if (host.trace.OpIndex(op) < 0) {
      host.Log("InjectFault: ThrowFromCall needs the name of an operation, not \"" + op + "\"");
      return false;
    }
    host.faults.Arm(static_cast<int>(fault), times, op, after);
    return true;
  }
  // Whatever op the caller gave is dropped here, and an empty name is armed in its place.
  host.faults.Arm(static_cast<int>(fault), times, {}, after);
  return true;
}

void ClearFaults() { Host().faults.Clear(); }

}  // namespace qvx
