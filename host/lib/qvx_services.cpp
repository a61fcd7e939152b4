// qvx_services.cpp: the host services of qvx.h: registration, locks, drawing
// and the busy indicator, host strings, dialogs, menus, macros, argument lists,
// callbacks and the log.
#include "host_state.h"

#include <cstring>

using qvx::lib::Call;
using qvx::lib::Host;
using qvx::lib::HostState;
using qvx::lib::Op;

namespace {

// Refuses absurd lengths instead of letting an allocation throw through C.
constexpr int kMaxStringLength = 1 << 28;

// Looked up anew for each dialog, so a responder installed between two dialogs answers the second
// one. The default responder steps in when none is set.
qvx::Responder& CurrentResponder() {
  HostState& host = Host();
  return host.responder ? *host.responder : host.defaultResponder;
}

qvx::lib::MenuEntry* FindMenuEntry(QvxMenuHandle handle) {
  // Compared by address only: a stale handle (from before ResetHost) is never
  // dereferenced.
  for (auto& entry : Host().menuEntries)
    if (entry.live && reinterpret_cast<QvxMenuHandle>(&entry) == handle) return &entry;
  return nullptr;
}

}  // namespace

extern "C" {

// ---- Registration ----

QvxAddOnID QvxUtilAddOnRegister(int level, const char* name, const char* versionText,
                                const char* author) {
  Call(Op::AddOnRegister).Int(level).Text(name).Text(versionText).Text(author).Go();
  HostState& host = Host();
  // The address of this element becomes the add-on's identifier, so the container must not move
  // its elements as it grows. Registering the same name twice gives two separate entries and
  // identifiers.
  qvx::lib::Registration& registration = host.registrations.emplace_back();
  registration.info.level = level;
  // Null texts are stored as empty strings, because building a std::string from a null pointer is
  // undefined.
  registration.info.name = name ? name : "";
  registration.info.versionText = versionText ? versionText : "";
  registration.info.author = author ? author : "";
  return reinterpret_cast<QvxAddOnID>(&registration);
}

int QvxUtilGetQuorvixVersion(void) {
  Call(Op::GetQuorvixVersion).Go();
  return Host().version;
}

// ---- Locks ----

void QvxUtilLockOn(void) {
  Call(Op::LockOn).Go();
  HostState& host = Host();
  // Locks nest: two calls of QvxUtilLockOn need two of QvxUtilLockOff. The count and the hold on
  // changes move together, one step each.
  ++host.lockOn;
  host.changes.Hold();
}

void QvxUtilLockOff(void) {
  Call(Op::LockOff).Go();
  HostState& host = Host();
  // The hold on changes is shared with QvxUtilLockStart, so an unmatched call must return before
  // Release. Otherwise it could give up a hold that an add-on still relies on.
  if (host.lockOn == 0) {
    host.AuditError("LockOff without LockOn");
    return;
  }
  --host.lockOn;
  host.changes.Release();
}

void QvxUtilLockStart(QvxAddOnID addOn) {
  Call(Op::LockStart).Ptr(addOn).Go();
  HostState& host = Host();
  // Counted per add-on, with a first use starting from 0. The identifier is not compared with the
  // registrations.
  ++host.lockStarts[addOn];
  host.changes.Hold();
}

void QvxUtilLockFinish(QvxAddOnID addOn) {
  Call(Op::LockFinish).Ptr(addOn).Go();
  HostState& host = Host();
  auto it = host.lockStarts.find(addOn);
  // One add-on cannot finish a lock that another started, since only its own count is looked at.
  if (it == host.lockStarts.end() || it->second == 0) {
    host.AuditError("LockFinish without LockStart");
    return;
  }
  // An entry that reaches 0 is removed, so the map holds only add-ons with open locks. After two
  // starts, the first finish leaves 1 and the second erases the entry; each one releases one hold.
  if (--it->second == 0) host.lockStarts.erase(it);
  host.changes.Release();
}

// ---- Drawing and busy indicator ----

void QvxUtilDrawGraphics(bool on) {
  Call(Op::DrawGraphics).Bool(on).Go();
  HostState& host = Host();
  if (!on) {
    // Suspensions nest, so drawing counts as resumed only when each "off" has been met by an "on".
    ++host.drawingSuspended;
  } else if (host.drawingSuspended == 0) {
    host.AuditError("DrawGraphics(true) without DrawGraphics(false)");
  } else {
    --host.drawingSuspended;
  }
}

void QvxUtilPleaseWait(const char* text, bool show) {
  Call(Op::PleaseWait).Text(text).Bool(show).Go();
  HostState& host = Host();
  if (show) {
    // The handler hears only the change from idle to busy and back. For show, show, hide, hide the
    // count runs 1, 2, 1, 0, and the handler is called with true at the first step and false at
    // the last.
    if (host.busy++ == 0 && host.busyHandler) host.busyHandler(true);
  } else if (host.busy == 0) {
    host.AuditError("PleaseWait(hide) without PleaseWait(show)");
  } else if (--host.busy == 0 && host.busyHandler) {
    host.busyHandler(false);
  }
}

// ---- Strings ----

char* QvxUtilStringAlloc(int length, const char* tag) {
  Call(Op::StringAlloc).Int(length).Text(tag).Go();
  HostState& host = Host();
  // Tested while the length is still signed: a negative value cast to size_t would become huge.
  // The limit of 268435456 itself is accepted.
  if (length < 0 || length > kMaxStringLength) {
    host.Log("StringAlloc: length " + std::to_string(length) + " refused");
    return nullptr;
  }
  if (host.faults.Strike(static_cast<int>(qvx::Fault::StringAllocFails))) return nullptr;
  return host.AllocateString(static_cast<size_t>(length));
}

void QvxUtilStringDealloc(char** string) {
  Call(Op::StringDealloc).Ptr(string ? *string : nullptr).Go();
  HostState& host = Host();
  if (!string) {
    host.AuditError("StringDealloc with a null address");
    return;
  }
  if (!*string) return;  // releasing nothing is allowed, as with free(NULL)
  // Release says whether the host knew the string. After a successful release the caller's pointer
  // is cleared, so a second call with the same variable does nothing.
  if (!host.Release(*string)) {
    // Not ours: leave it alone rather than free memory the host never owned.
    host.AuditError("StringDealloc of a string the host never handed out");
    return;
  }
  *string = nullptr;
}

// ---- Dialogs ----

bool QvxUtilDialogMessageBox(const char* text, int kind) {
  Call(Op::DialogMessageBox).Text(text).Int(kind).Go();
  HostState& host = Host();
  // The range test relies on Information being the lowest kind and YesNo the highest. A kind added
  // outside that range would be shown as information.
  if (kind < QvxMessageBox_Information || kind > QvxMessageBox_YesNo) {
    host.Log("DialogMessageBox: unknown kind " + std::to_string(kind) + ", shown as information");
    kind = QvxMessageBox_Information;
  }
  // ScriptedResponder returns true for any message that is only acknowledged, and for a YesNo
  // question only when the answer is "yes".
  return CurrentResponder().MessageBox(text ? text : "", kind);
}

bool QvxUtilDialogGetSimpleText(const char* prompt, const char* defaultText, char** answer) {
  Call(Op::DialogGetSimpleText).Text(prompt).Text(defaultText).Go();
  HostState& host = Host();
  // Checked before the responder is asked, so that a call with nowhere to put the text does not
  // use up an armed answer.
  if (!answer) {
    host.Log("DialogGetSimpleText: no place for the answer");
    return false;
  }
  std::string text;
  // When the dialog is cancelled, the caller's answer pointer keeps its old value; only a
  // confirmed text creates a host string.
  if (!CurrentResponder().GetSimpleText(prompt ? prompt : "", defaultText ? defaultText : "", &text))
    return false;
  *answer = host.HandOut(text);
  return true;
}

// ---- Menus and macros ----

QvxMenuHandle QvxUtilMenuGetStandard(int menu) {
  Call(Op::MenuGetStandard).Int(menu).Go();
  HostState& host = Host();
  auto it = host.standardMenus.find(menu);
  if (it == host.standardMenus.end()) {
    host.Log("MenuGetStandard: no standard menu " + std::to_string(menu));
    return nullptr;
  }
  return reinterpret_cast<QvxMenuHandle>(it->second);
}

QvxMenuHandle QvxUtilMenuInsertOption(QvxMenuHandle parent, int position, const char* text,
                                      QvxMenuActivateCallback callback, QvxArbParam clientData) {
  Call(Op::MenuInsertOption).Ptr(parent).Int(position).Text(text).Ptr(reinterpret_cast<const void*>(callback)).Int(clientData).Go();
  HostState& host = Host();
  qvx::lib::MenuEntry* menu = FindMenuEntry(parent);
  // Only entries marked as standard menus take options, so the handle of an ordinary option is
  // refused as a parent.
  if (!menu || !menu->isStandard || !text) {
    host.Log("MenuInsertOption: no such menu, or no text");
    return nullptr;
  }
  // Both the menu's option list and the returned handle keep this entry's address, so menuEntries
  // must leave existing entries in place when it grows.
  qvx::lib::MenuEntry& option = host.menuEntries.emplace_back();
  option.option = {text, callback, clientData};
  // Position counts from 1; -1 (or any place past the end) appends.
  auto& options = menu->options;
  // With three options, position 2 inserts at index 1, ahead of the old second option, while 4, 0
  // and -1 all append. The test for at least 1 comes first, so the cast never sees a negative
  // number.
  if (position >= 1 && static_cast<size_t>(position) <= options.size())
    options.insert(options.begin() + (position - 1), &option);
  else
    options.push_back(&option);
  return reinterpret_cast<QvxMenuHandle>(&option);
}

bool QvxUtilMacroAddCommandCallback(const char* addOnName, QvxMacroCommandCallback callback) {
  Call(Op::MacroAddCommandCallback).Text(addOnName).Ptr(reinterpret_cast<const void*>(callback)).Go();
  if (!addOnName || !*addOnName || !callback) return false;
  // One callback is kept per name; adding the same name again replaces the earlier one.
  Host().macros[addOnName] = callback;
  return true;
}

bool QvxUtilMacroIsBatchModeActive(void) {
  Call(Op::MacroIsBatchModeActive).Go();
  return Host().batch;
}

// ---- Argument lists and callbacks ----

QvxArgList QvxUtilArgListAlloc(void) {
  Call(Op::ArgListAlloc).Go();
  auto list = std::make_unique<QvxArgList_s>();
  // The raw pointer is taken before the move, which leaves the local owner empty. From then on the
  // map owns the list and the pointer serves as handle and key.
  QvxArgList handle = list.get();
  Host().argLists.emplace(handle, std::move(list));
  return handle;
}

bool QvxUtilArgListAppendFunction(QvxArgList list, const char* key, QvxFunction function) {
  Call(Op::ArgListAppendFunction).Ptr(list).Text(key).Ptr(reinterpret_cast<const void*>(function)).Go();
  auto& lists = Host().argLists;
  // The handle is looked up as a key before it is followed, so a list already deallocated is
  // refused without being read.
  if (!lists.count(list) || !key) return false;
  // Keys are not checked for duplicates or meaning here; whoever reads the list decides.
  // QvxUtilStateChangeAddCallbackX lets the last entry of a key win.
  list->entries.emplace_back(key, function);
  return true;
}

bool QvxUtilArgListAppendInt(QvxArgList list, const char* key, int64_t value) {
  Call(Op::ArgListAppendInt).Ptr(list).Text(key).Int(value).Go();
  auto& lists = Host().argLists;
  if (!lists.count(list) || !key) return false;
  list->entries.emplace_back(key, value);
  return true;
}

void QvxUtilArgListDealloc(QvxArgList* list) {
  Call(Op::ArgListDealloc).Ptr(list ? *list : nullptr).Go();
  HostState& host = Host();
  if (!list || !*list) return;
  // Erasing the map entry also destroys the list, as the map owns it.
  if (host.argLists.erase(*list) == 0) {
    host.AuditError("ArgListDealloc of a list the host never handed out");
    return;
  }
  *list = nullptr;
}

bool QvxUtilStateChangeAddCallbackX(QvxArgList list) {
  Call(Op::StateChangeAddCallbackX).Ptr(list).Go();
  HostState& host = Host();
  if (!host.argLists.count(list)) {
    host.Log("StateChangeAddCallbackX: unknown argument list");
    return false;
  }
  QvxFunction function = nullptr;
  // The starting value of -1 cannot pass the later test for 2, so a list without the mode key is
  // refused.
  int64_t mode = -1;
  for (const auto& [key, value] : list->entries) {
    // An entry counts only if both key and value type fit. A CALLBACKFUNCTION appended as an
    // integer is logged as ignored, and the function stays null.
    if (key == QVX_KEY_CALLBACKFUNCTION && std::holds_alternative<QvxFunction>(value))
      function = std::get<QvxFunction>(value);
    else if (key == QVX_KEY_STATECHANGEMODE && std::holds_alternative<int64_t>(value))
      mode = std::get<int64_t>(value);
    else
      host.Log("StateChangeAddCallbackX: ignored key \"" + key + "\"");
  }
  if (!function || mode != 2) {
    host.Log("StateChangeAddCallbackX: needs a CALLBACKFUNCTION and STATECHANGEMODE 2");
    return false;
  }
  // Only the function pointer is kept, so the caller may deallocate the argument list straight
  // afterwards.
  host.stateCallbacks.push_back(reinterpret_cast<QvxStateChangeCallback>(function));
  return true;
}

bool QvxUtilOnIdleQueueAddCallback(QvxOnIdleCallback callback, QvxArbParam clientData) {
  Call(Op::OnIdleQueueAddCallback).Ptr(reinterpret_cast<const void*>(callback)).Int(clientData).Go();
  auto& host = Host();
  if (!callback) return false;
  if (host.faults.Strike(static_cast<int>(qvx::Fault::IdleQueueRefused))) return false;
  // The callback is stored with its client data and not run here. Adding the same pair twice
  // queues it twice.
  host.idleQueue.emplace_back(callback, clientData);
  return true;
}

bool QvxUtilEventAddPreDrawCallback(QvxPreDrawCallback callback, QvxArbParam clientData) {
  Call(Op::EventAddPreDrawCallback).Ptr(reinterpret_cast<const void*>(callback)).Int(clientData).Go();
  if (!callback) return false;
  Host().preDraw.emplace_back(callback, clientData);
  return true;
}

// ---- Log ----

void QvxUtilLogError(const char* text) {
  Call(Op::LogError).Text(text).Go();
  // A null text is logged as "(null)" rather than passed on as a null pointer.
  Host().Log(text ? text : "(null)");
}

}  // extern "C"
