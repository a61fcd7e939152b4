/*
 * Holds the single host object behind the C operations and the control interface, and does its
 * shared work: start-up and reset, string memory, state changes, logging and fault strikes. A
 * change reaches OnStateChange through the sink set in the constructor, marks the redraw that
 * RunIdle later performs, then goes to the add-ons' callbacks and last to the application's
 * observer. Strings are recorded with their lengths when allocated, and Release relies on that
 * record.
 */
#include "host_state.h"

#include <cstdio>
#include <cstring>

namespace qvx::lib {

namespace {

bool IsVisible(int code) {
  // Auxiliary data is not drawn; everything else on the table is.
  return code != QvxStateChange_FrameAuxData;
}

}  // namespace

// The trace is given the address of this vector and Call::Go indexes it by Op, so it must be one
// lasting object in the order of the operations.
const std::vector<std::string>& OperationNames() {
  static const std::vector<std::string> names = {
#define QVX_OP_NAME(name, kind) #name,
      QVX_OPERATIONS(QVX_OP_NAME)
#undef QVX_OP_NAME
  };
  return names;
}

HostState& Host() {
  // Built on first use, never destroyed: add-ons may still call in while the
  // process's static objects are torn down.
  static HostState* host = new HostState();
  return *host;
}

HostState::HostState() : layout(changes), trace(&OperationNames()) {
  // These lambdas capture this, so the object must stay at one address; Host() allocates it once
  // and never moves it.
  changes.SetSink([this](int code) { OnStateChange(code); });
  changes.SetSources([this] { return layout.ActiveId(); }, [this] { return layout.Order(); });
  // Also needed at start-up, since Reset is what creates the standard menus.
  Reset();
}

void HostState::Reset() {
  changes.Reset();
  layout.Reset();
  trace.Clear();
  faults.Clear();
  lockStarts.clear();
  lockOn = 0;
  drawingSuspended = 0;
  busy = 0;
  redrawPending = false;
  idleRunning = false;
  // The buffers go back before the map is cleared, because the map holds the only record of their
  // addresses and sizes.
  for (auto& [string, length] : strings) stringMemory->deallocate(string, length + 1, 1);
  strings.clear();
  argLists.clear();
  stateCallbacks.clear();
  idleQueue.clear();
  preDraw.clear();
  for (MenuEntry& entry : menuEntries) entry.live = false;
  standardMenus.clear();
  for (int menu : {QvxStandardMenu_File, QvxStandardMenu_Frame, QvxStandardMenu_View,
                   QvxStandardMenu_Tools, QvxStandardMenu_Help}) {
    // Adding to the end of a deque leaves earlier elements where they are, so the pointers in
    // standardMenus stay good.
    MenuEntry& entry = menuEntries.emplace_back();
    entry.isStandard = true;
    entry.standardMenu = menu;
    standardMenus[menu] = &entry;
  }
  // Each number used here must be in the loop above; operator[] would otherwise insert a null
  // pointer, which is then dereferenced.
  standardMenus[QvxStandardMenu_File]->option.text = "File";
  standardMenus[QvxStandardMenu_Frame]->option.text = "Frame";
  standardMenus[QvxStandardMenu_View]->option.text = "View";
  standardMenus[QvxStandardMenu_Tools]->option.text = "Tools";
  standardMenus[QvxStandardMenu_Help]->option.text = "Help";
  macros.clear();
  for (Registration& registration : registrations) registration.current = false;
  version = kDefaultVersion;
  batch = false;
  responder = nullptr;
  redrawHandler = nullptr;
  busyHandler = nullptr;
  stateObserver = nullptr;
  auditErrors.clear();
  logLines.clear();
  currentLayoutPath.clear();
}

char* HostState::AllocateString(size_t length) {
  // The extra byte is the terminator: for "abc" the length is 3 and 4 bytes are taken.
  // Deallocation must give the same size.
  char* string = static_cast<char*>(stringMemory->allocate(length + 1, 1));
  std::memset(string, 0, length + 1);
  strings.emplace(string, length);
  return string;
}

char* HostState::HandOut(const std::string& text) {
  char* string = AllocateString(text.size());
  std::memcpy(string, text.data(), text.size());
  return string;
}

bool HostState::Release(char* string) {
  // Looks up the address without reading the text, so a foreign pointer or a second release
  // returns false and frees nothing.
  auto it = strings.find(string);
  if (it == strings.end()) return false;
  // Copied first, since erasing the entry destroys the stored length.
  const size_t length = it->second;
  strings.erase(it);
  stringMemory->deallocate(string, length + 1, 1);
  return true;
}

void HostState::OnStateChange(int code) {
  if (IsVisible(code)) redrawPending = true;
  // By index: a callback may register another while it runs.
  for (size_t i = 0; i < stateCallbacks.size(); ++i) {
    QvxStateChangeCallback callback = stateCallbacks[i];
    RunAddOnCallback("a state-change callback", [&] { callback(code); });
  }
  if (stateObserver) {
    // A copy, so that the observer may replace itself while it runs.
    auto observer = stateObserver;
    observer(code);
  }
}

void HostState::AuditError(std::string text) {
  // The log copies the text before the next line moves it away; the order matters.
  logLines.push_back("audit: " + text);
  auditErrors.push_back(std::move(text));
}

void HostState::Log(std::string text) { logLines.push_back(std::move(text)); }

int HostState::TotalLocks() const {
  // With lockOn at 1 and two add-ons holding 2 and 1, the total is 4.
  int total = lockOn;
  for (const auto& [addOn, count] : lockStarts) total += count;
  return total;
}

void Call::Go() {
  HostState& host = Host();
  if (host.faults.Empty()) return;
  // The constructor has already begun the trace record, so a call that throws here is still
  // traced.
  if (host.faults.Strike(static_cast<int>(Fault::ThrowFromCall), OperationNames()[static_cast<int>(op_)]))
    throw InjectedFault();
}

bool DefaultResponder::MessageBox(const std::string& text, int kind) {
  Host().Log("message box (kind " + std::to_string(kind) + ", no responder): \"" + text + "\" -> " +
             (kind == QvxMessageBox_YesNo ? "no" : "ok"));
  // Only a yes/no question gets false; other kinds count as acknowledged.
  return kind != QvxMessageBox_YesNo;
}

bool DefaultResponder::GetSimpleText(const std::string& prompt, const std::string& defaultText,
                                     std::string*) {
  Host().Log("text prompt (no responder): \"" + prompt + "\" default \"" + defaultText +
             "\" -> cancel");
  // The answer string is left unwritten, as for a cancelled prompt.
  return false;
}

}  // namespace qvx::lib
