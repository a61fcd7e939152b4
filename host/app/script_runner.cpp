/*
 * Runs a scenario script against the host and gives its exit status. Run reads a line, Tokenize
 * splits it, and Step finds the matching row of the command table and calls its handler, which
 * works on the host model, the main window or, through tree_, the dialog. A handler fails by
 * throwing ScriptError; Run prints it with the script's name and line and skips to the next
 * `finally`. Failures gathered in failures_ during a step are turned into the same error once the
 * handler returns. A mouse press may stay pending in tree_ between steps, so the table says for
 * each command whether it is completed first.
 */
#include "script_runner.h"

#include "layout_ops.h"
#include "menu_picture.h"
#include "pump.h"
#include "screenshot.h"
#include "script_error.h"
#include "text.h"

#include <classlib/cstring.h>
#include <model_types.h>
#include <qvx_control.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>

namespace qvxhost {

namespace {

std::string TypeName(int type) {
  const char* name = qvx::model::PlotTypeName(type);
  return name ? name : "type" + std::to_string(type);
}

// PlotTypeFromName gives 0 for a name it does not know, so 0 can never be a valid result here. The
// error lists the names that are accepted.
int ParseType(const std::string& text) {
  if (const int type = qvx::model::PlotTypeFromName(text)) return type;
  throw ScriptError("unknown plot type " + Quote(text) + " (" + qvx::model::PlotTypeNameList() + ")");
}

[[noreturn]] void UsageError(const char* usage) { throw ScriptError(std::string("usage: ") + usage); }

void Need(const std::vector<Token>& a, size_t n, const char* usage) {
  if (a.size() != n) UsageError(usage);
}

// Demands a quoted token, so a bare word is refused where free text belongs. The reference points
// into a and is valid only as long as the tokens are.
const std::string& Text(const std::vector<Token>& a, size_t i, const char* what) {
  if (i >= a.size() || !a[i].quoted) throw ScriptError(std::string(what) + " must be given in double quotes");
  return a[i].text;
}

// Gives the empty text when the token is missing or quoted. Handlers can therefore compare any
// position with a keyword without checking the size first, and a quoted "cancel" is never taken
// for the keyword. none is static so that the returned reference stays valid.
const std::string& Word(const std::vector<Token>& a, size_t i) {
  static const std::string none;
  return i < a.size() && !a[i].quoted ? a[i].text : none;
}

// The whole word must be read as a number. strtod also accepts "inf" and "nan", which isfinite
// refuses. The test for an empty word comes first in the condition because end is still null in
// that case.
double Number(const std::vector<Token>& a, size_t i, const char* what) {
  const std::string& t = Word(a, i);
  char* end = nullptr;
  errno = 0;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
    throw ScriptError(std::string(what) + " must be a number, not " + (t.empty() ? "nothing" : Quote(t)));
  return v;
}

// Like Number, but for whole decimal numbers from lo to hi, both included. Callers keep the bounds
// within int, since the result is narrowed at the end.
int Integer(const std::vector<Token>& a, size_t i, const char* what, long lo, long hi) {
  const std::string& t = Word(a, i);
  char* end = nullptr;
  errno = 0;
  const long v = t.empty() ? 0 : std::strtol(t.c_str(), &end, 10);
  if (t.empty() || *end != '\0' || errno != 0 || v < lo || v > hi)
    throw ScriptError(std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " +
                      std::to_string(hi) + ", not " + (t.empty() ? "nothing" : Quote(t)));
  return static_cast<int>(v);
}

// Returns a copy of the frame as it is now. Handlers use it to compare old values with new ones
// after a change, so it does not follow what the host does later.
qvx::Frame FrameNamed(const std::string& name) {
  auto f = qvx::FindFrameByName(name);
  if (!f) throw ScriptError("no frame is named " + Quote(name));
  return *f;
}

// Consecutive quoted words from i, or one word @N: a tree path.
TreePath PathFrom(const std::vector<Token>& a, size_t* i) {
  if (*i < a.size() && !a[*i].quoted && a[*i].text.size() > 1 && a[*i].text[0] == '@') {
    const std::string digits = a[*i].text.substr(1);
    // At most 18 digits are let through, so stoull cannot overflow: an unsigned 64-bit number
    // holds any 19-digit value. "@12" asks for the item shown at place 12.
    if (digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos)
      throw ScriptError("a place in the tree is @ and a whole number, not " + Quote(a[*i].text));
    ++*i;
    return ShownItemPath(std::stoull(digits));
  }
  TreePath path;
  while (*i < a.size() && a[*i].quoted) path.push_back(a[(*i)++].text);
  // On return *i stands on the first token that is not part of the path, where the caller goes on
  // reading its options.
  if (path.empty()) throw ScriptError("a tree path (one or more quoted item texts) is missing");
  return path;
}

std::vector<std::string> FrameLines() {
  std::vector<std::string> lines;
  const auto frames = qvx::Frames();  // front to back
  const auto datasets = qvx::Datasets();
  const QvxUniqueID active = qvx::ActiveFrame();
  // The list runs from front to back but the numbers count down, so with three frames the front
  // one is 3 and the rearmost is 1.
  int pos = static_cast<int>(frames.size());
  for (const qvx::Frame& f : frames) {
    std::string line = std::to_string(pos--) + " " + Quote(f.name) + " " + TypeName(f.plotType) +
                       " x=" + Fixed6(f.x) + " y=" + Fixed6(f.y) + " w=" + Fixed6(f.width) +
                       " h=" + Fixed6(f.height) + " link=" + std::to_string(f.linkGroup);
    if (f.dataset) {
      std::string title;
      for (const auto& d : datasets)
        if (d.id == f.dataset && d.title) title = *d.title;
      line += " data=" + Quote(title);
    }
    if (f.id == active) line += " active";
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> AuxLines(const std::string& name) {
  std::vector<std::string> lines;
  for (const qvx::AuxItem& item : FrameNamed(name).aux) {  // sorted by name
    std::string line = item.name + "=" + Quote(item.value);
    if (item.type != QvxAuxDataType_Text) line += " (type " + std::to_string(item.type) + ")";
    if (!item.retain) line += " (not retained)";
    lines.push_back(line);
  }
  return lines;
}

std::string AuditLine() {
  const qvx::Audit a = qvx::GetAudit();
  return "locks=" + std::to_string(a.locks) + " drawing-suspended=" + std::to_string(a.drawingSuspended) +
         " busy=" + std::to_string(a.busy) + " strings=" + std::to_string(a.strings) +
         " arglists=" + std::to_string(a.argLists);
}

std::string ViewLine() {
  const qvx::View v = qvx::CurrentView();
  return "view zoom=" + Fixed6(v.zoom) + " x=" + Fixed6(v.offsetX) + " y=" + Fixed6(v.offsetY);
}

// A client rectangle always starts at 0,0, so its right and bottom are the client size; the window
// rectangle is in screen coordinates and needs the subtraction.
std::string WindowLine(HWND hwnd) {
  RECT w{}, c{};
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  int aw = 0, ah = 0;
  qvx::WorkAreaSize(&aw, &ah);
  return "window x=" + std::to_string(w.left) + " y=" + std::to_string(w.top) +
         " w=" + std::to_string(w.right - w.left) + " h=" + std::to_string(w.bottom - w.top) +
         " client=" + std::to_string(c.right) + "x" + std::to_string(c.bottom) +
         " workarea=" + std::to_string(aw) + "x" + std::to_string(ah);
}

}  // namespace

// Apart from the name, everything is held by reference or pointer and must outlive the runner.
// settings may be null; SettingsClear then reports an error.
ScriptRunner::ScriptRunner(MainWindow& window, ScriptUi& ui, CScriptedModalService& modal, ModalPrinter& printer,
                           std::vector<std::string>& failures, std::string scriptName, SettingsStore* settings)
    : window_(window),
      ui_(ui),
      modal_(modal),
      printer_(printer),
      failures_(failures),
      name_(std::move(scriptName)),
      settings_(settings) {}

int ScriptRunner::Run(ScriptLines& script) {
  // The pointer is shared by every program on the display: where the last one
  // left it, it could rest over the tree and raise its item tips (host calls
  // of their own, a window in screenshots). A script starts with it in the
  // far corner, away from the dialog and the host window's usual place.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  // Once 1 it stays 1: a later part that succeeds does not hide an earlier failure.
  int status = 0;
  // After a failed step the lines up to the next `finally` are skipped; the
  // lines after a `finally` run in any case.
  bool skipping = false;
  std::string text;
  for (size_t next = 0; script.Get(next, &text);) {
    const size_t index = next++;
    line_ = static_cast<int>(index) + 1;
    std::vector<Token> args;
    // Lines are split even while skipping, since a `finally` must still be found. An unreadable
    // line among the skipped ones is passed over without an error.
    const std::optional<std::string> unreadable = Tokenize(text, &args);
    if (!unreadable && args.size() == 1 && !args[0].quoted && args[0].text == "finally") {
      // A part that failed has already reported its error, so its end is not checked again.
      // EndPart has to come before ForgetAnswers, which would otherwise drop the very answers it
      // looks for.
      if (!skipping) status |= EndPart();
      ui_.ForgetAnswers();  // armed for steps that did not run
      skipping = false;
      continue;
    }
    if (skipping) continue;
    try {
      if (unreadable) throw ScriptError(*unreadable);
      // Blank and comment lines leave here, before the test for an exited host, so they may follow
      // the step that closed it.
      if (args.empty()) continue;
      if (QuitSeen()) throw ScriptError("the host has exited; no command can run after that");
      // Failures left from before belong to no step; clearing them keeps them from being blamed on
      // this one.
      failures_.clear();
      Step(args, script, &next);
      CheckFailures();
    } catch (const ScriptError& e) {
      Report(line_, e.what());
      status = 1;
      skipping = true;
    }
  }
  if (!skipping) status |= EndPart();
  return status;
}

// stdout is flushed first so that the output of earlier steps comes before the error when both
// streams go to the same place.
void ScriptRunner::Report(int line, const std::string& reason) const {
  std::fflush(stdout);
  std::fprintf(stderr, "%s:%d: error: %s\n", name_.c_str(), line, reason.c_str());
  std::fflush(stderr);
}

// Ends a part of the script, at a `finally` or at the end of the lines, and returns 0 or 1 for the
// status. A press still pending is completed first, because doing so may fail or use up an armed
// answer. If several answers are left over, only the first line is named.
int ScriptRunner::EndPart() {
  try {
    failures_.clear();
    tree_.FlushPress();
    CheckFailures();
  } catch (const ScriptError& e) {
    Report(line_, e.what());
    return 1;
  }
  const std::vector<int> unused = ui_.UnusedAnswerLines();
  if (!unused.empty()) {
    Report(unused.front(), "this answer was armed but no host message or prompt asked for it");
    return 1;
  }
  return 0;
}

void ScriptRunner::CheckFailures() {
  if (!failures_.empty()) {
    // Copied before the clear, which destroys the string that front() refers to. Later failures of
    // the same step are dropped.
    const std::string first = failures_.front();
    failures_.clear();
    throw ScriptError(first);
  }
}

void ScriptRunner::Idle() {
  if (!RunUntilIdle()) throw ScriptError("the host never became idle: idle work keeps queueing more");
}

// ---- The commands ----

namespace {

// The '|'-separated words of a form, in order.
std::vector<std::string> Split(const char* words) {
  std::vector<std::string> out;
  std::string word;
  for (const char* p = words; *p; ++p) {
    if (*p == '|') {
      out.push_back(word);
      word.clear();
    } else {
      word += *p;
    }
  }
  if (!word.empty()) out.push_back(word);
  return out;
}

// "a, b or c" (last " or "), or "a, b, or c" (last ", or ").
std::string Join(const std::vector<std::string>& items, const char* last) {
  // Puts last before the final item and ", " before the others: a, b and c with " or " become "a,
  // b or c". A single item gets no separator, as the first place is tested before the last.
  std::string out;
  for (size_t i = 0; i < items.size(); ++i) out += (i == 0 ? "" : i + 1 == items.size() ? last : ", ") + items[i];
  return out;
}

}  // namespace

// The one list of commands, used both to find a handler and to build the error messages. A row
// holds the verb, the second words it answers to, its usage, its handler and whether Step
// completes a pending press first. Give all rows of a verb the same flag, since Step keeps the one
// it read last. A row with no second words matches at once, so no later row of that verb would be
// reached.
std::span<const ScriptRunner::Command> ScriptRunner::Commands() {
  // The order of a verb's forms is the order their words and usages are named in.
  static const Command kCommands[] = {
      {"load", "", "load \"FILE\"", &ScriptRunner::Load, true},
      {"save", "", "save \"FILE\"", &ScriptRunner::Save, true},
      {"menu", "", "menu \"TEXT\"", &ScriptRunner::Menu, true},
      {"macro", "", "macro \"ADDON\" \"TEXT\"", &ScriptRunner::Macro, true},
      {"idle", "", "idle", &ScriptRunner::IdleCommand, true},
      {"wait", "", "wait MS", &ScriptRunner::Wait, true},
      {"paper", "", "paper W H", &ScriptRunner::Paper, true},
      {"workarea", "", "workarea W H", &ScriptRunner::WorkArea, true},
      {"answer", "yes|no|ok", "answer yes|no|ok", &ScriptRunner::Answer, true},
      {"answer", "text", "answer text \"TEXT\"", &ScriptRunner::Answer, true},
      {"answer", "cancel", "answer cancel", &ScriptRunner::Answer, true},
      {"echo", "", "echo \"TEXT\"", &ScriptRunner::Echo, true},
      {"key", "", "key NAME [shift] [choose \"TEXT\" [\"TEXT\"] or cancel]", &ScriptRunner::KeyCommand, true},
      {"screenshot", "", "screenshot \"FILE.png\"", &ScriptRunner::Screenshot, true},
      {"unsaved", "ask|discard", "unsaved ask|discard", &ScriptRunner::Unsaved, true},
      {"settings", "clear", "settings clear", &ScriptRunner::SettingsClear, true},
      {"frame", "activate|delete", "frame activate|delete \"NAME\"", &ScriptRunner::FrameActivateOrDelete, true},
      {"frame", "move|resize", "frame move \"NAME\" X Y, or frame resize \"NAME\" W H", &ScriptRunner::FrameMoveOrResize,
       true},
      {"frame", "set", "frame set \"NAME\" name|type|link|dataset VALUE", &ScriptRunner::FrameSet, true},
      {"frame", "new", "frame new \"NAME\" TYPE X Y W H", &ScriptRunner::FrameNew, true},
      {"aux", "set", "aux set \"NAME\" \"ITEM\" \"TEXT\"", &ScriptRunner::AuxSet, true},
      {"aux", "remove", "aux remove \"NAME\" \"ITEM\"", &ScriptRunner::AuxRemove, true},
      {"fault", "aux-write|link-group|plot-type|delete|string-alloc|idle-queue",
       "fault aux-write|link-group|plot-type|delete|string-alloc|idle-queue [times N] [after N]",
       &ScriptRunner::FaultSet, true},
      {"fault", "throw", "fault throw \"OPERATION\" [times N] [after N]", &ScriptRunner::FaultSet, true},
      {"fault", "clear", "fault clear", &ScriptRunner::FaultClear, true},
      {"dialog", "click", "dialog click \"BUTTON TEXT\"", &ScriptRunner::DialogClick, false},
      {"dialog", "close", "dialog close", &ScriptRunner::DialogClose, false},
      {"dialog", "resize", "dialog resize W H", &ScriptRunner::DialogResize, false},
      {"tree", "click", "tree click PATH [check|label|button] [ctrl|shift]", &ScriptRunner::TreeClick, false},
      {"tree", "dblclick", "tree dblclick PATH [check|label]", &ScriptRunner::TreeClick, false},
      {"tree", "rclick", "tree rclick PATH choose \"TEXT\" [\"TEXT\"], cancel, show or picture \"FILE.png\"",
       &ScriptRunner::TreeRightClick, false},
      {"tree", "contextkey", "tree contextkey PATH choose \"TEXT\" [\"TEXT\"] or cancel", &ScriptRunner::TreeRightClick,
       false},
      {"tree", "key", "tree key NAME [shift] [ctrl]", &ScriptRunner::TreeKey, false},
      {"tree", "filter", "tree filter \"TEXT\"", &ScriptRunner::TreeFilter, false},
      {"tree", "type", "tree type \"CHARS\" [shift]", &ScriptRunner::TreeType, false},
      {"tree", "drag", "tree drag PATH to PATH [rest MS], or tree drag PATH to below", &ScriptRunner::TreeDrag, false},
      {"tree", "mouse", "tree mouse down|move|up|rdown|rup X Y, or tree mouse down|move|up at PATH",
       &ScriptRunner::TreeMouse, false},
      {"print", "", "print tree|visible|frames|aux \"NAME\"|dialog|tip|focus|menu|audit|window|title|view|calls|log",
       &ScriptRunner::Print, true},
      // expect reads its lines first and completes a pending press after that.
      {"expect", "", "expect tree|visible|frames|aux \"NAME\"|dialog|tip|focus|menu|audit|window|title|view|calls|log",
       &ScriptRunner::Expect, false},
  };
  return kCommands;
}

std::string ScriptRunner::Usages(const std::string& verb, const char* last) {
  std::vector<std::string> usages;
  for (const Command& c : Commands())
    if (verb == c.verb) usages.push_back(c.usage);
  return "usage: " + Join(usages, last);
}

void ScriptRunner::Step(const Args& a, ScriptLines& lines, size_t* next) {
  const std::string& verb = Word(a, 0);
  if (verb.empty()) throw ScriptError("a line must start with a command word, not " + Quote(a[0].text));
  // Kept for Expect, the handler that reads further lines itself and moves Run's position past
  // them.
  script_ = &lines;
  next_ = next;
  const Command* form = nullptr;
  bool known = false, flush = true;
  std::vector<std::string> words;  // of every form of the verb
  // The first matching form wins, but the loop runs on to collect the words of the verb's other
  // forms for the messages below.
  for (const Command& c : Commands()) {
    if (verb != c.verb) continue;
    known = true;
    flush = c.flushFirst;
    const std::vector<std::string> own = Split(c.words);
    words.insert(words.end(), own.begin(), own.end());
    if (!form && (own.empty() || std::find(own.begin(), own.end(), Word(a, 1)) != own.end())) form = &c;
  }
  // Done before the errors below, so even a line with an unknown verb completes a pending press;
  // flush starts as true for that case.
  if (flush) tree_.FlushPress();
  if (!known) throw ScriptError("unknown command " + Quote(verb));
  // Each handler gets its own row as well, so that one shared by several forms complains with the
  // usage of the form that was written.
  if (form) return (this->*form->run)(a, *form);
  // No form of the verb has that word.
  if (verb == "frame")
    throw ScriptError("unknown frame command " + Quote(a.size() > 1 ? a[1].text : "") + " (" + Join(words, " or ") + ")");
  if (verb == "fault") {
    const std::string& what = Word(a, 1);
    throw ScriptError(what.empty() ? FaultUsage() : "unknown fault " + Quote(what) + "; " + FaultUsage());
  }
  if (verb == "dialog" || verb == "tree") throw ScriptError("unknown " + verb + " command (" + Join(words, " or ") + ")");
  throw ScriptError(Usages(verb, " or "));
}

// ---- Host and layout ----

void ScriptRunner::Load(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  if (auto error = OpenDocument(Text(a, 1, "the layout file"))) throw ScriptError("cannot load the layout: " + *error);
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::Save(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  if (auto error = SaveDocument(Text(a, 1, "the layout file"))) throw ScriptError("cannot save the layout: " + *error);
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::Menu(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  const std::string& text = Text(a, 1, "the menu option");
  // The menus are brought up to date before the search, as the script may ask for an option no one
  // has opened a menu to see.
  window_.RefreshAddOnMenus();
  window_.PrepareMenus();
  bool grayed = false;
  const UINT id = window_.FindMenuCommand(text, &grayed);
  if (!id) throw ScriptError("the host's menus have no option " + Quote(text));
  if (grayed) throw ScriptError("the menu option " + Quote(text) + " is grayed");
  // SendMessageW returns only after the command has been handled, so a modal box it raises is
  // answered within this step. What it merely posted is delivered by the next call.
  SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
  DeliverPosted();
}

void ScriptRunner::Macro(const Args& a, const Command& c) {
  Need(a, 3, c.usage);
  const bool ok = qvx::SendMacroCommand(Text(a, 1, "the add-on name"), Text(a, 2, "the macro command"));
  // A false result is printed, not raised: the script decides by `expect` or by its output whether
  // that matters.
  PrintLine(ok ? "macro: true" : "macro: false");
  DeliverPosted();
}

void ScriptRunner::IdleCommand(const Args& a, const Command& c) {
  Need(a, 1, c.usage);
  Idle();
}

void ScriptRunner::Wait(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  // Timers fire while the time passes; the host is then brought to idle, so the next step sees the
  // finished state. The limit of 600000 ms is ten minutes.
  PumpFor(Integer(a, 1, "the time to wait", 0, 600000));
  Idle();
}

void ScriptRunner::Paper(const Args& a, const Command& c) {
  Need(a, 3, c.usage);
  const double w = Number(a, 1, "the paper width"), h = Number(a, 2, "the paper height");
  if (!qvx::SetPaperSize(w, h))
    throw ScriptError("the host refused the paper size: each side must be a number from 0.000001 to 1000000");
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::WorkArea(const Args& a, const Command& c) {
  Need(a, 3, c.usage);
  const int w = Integer(a, 1, "the work area width", 100, 4000);
  const int h = Integer(a, 2, "the work area height", 100, 4000);
  window_.SetWorkAreaPixels(w, h);
  DeliverPosted();
  // The size is read back because the window may not have become as large as asked; a script that
  // relies on the size must not go on with another.
  int aw = 0, ah = 0;
  qvx::WorkAreaSize(&aw, &ah);
  if (aw != w || ah != h)
    throw ScriptError("the work area could only be made " + std::to_string(aw) + "x" + std::to_string(ah));
}

void ScriptRunner::Answer(const Args& a, const Command&) {
  const std::string& what = Word(a, 1);
  // `answer text "X"` has three tokens, the other forms two. The line number is stored with the
  // answer so that EndPart can name the line if nothing asks for it.
  if (a.size() != (what == "text" ? 3u : 2u)) throw ScriptError(Usages("answer", " or "));
  if (what == "text") ui_.ArmText(Text(a, 2, "the answer"), line_);
  else if (what == "cancel") ui_.ArmCancel(line_);
  else ui_.ArmBox(what, line_);
}

void ScriptRunner::Echo(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  PrintLine(Text(a, 1, "the text"));
}

void ScriptRunner::Screenshot(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  // Queued paints are delivered first, so the picture shows the result of the steps before it.
  // Without an open dialog only the host window is pictured.
  DeliverPosted();
  if (auto error = WriteScreenshot(Text(a, 1, "the picture's file name"), {window_.hwnd(), TreeDriver::FindDialog()}))
    throw ScriptError("cannot write the screenshot: " + *error);
}

void ScriptRunner::Unsaved(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  window_.SetAskBeforeDiscarding(Word(a, 1) == "ask");
}

void ScriptRunner::SettingsClear(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  if (!settings_ || !settings_->Clear()) throw ScriptError("the settings store could not be emptied");
}

// ---- Frames ----

void ScriptRunner::FrameActivateOrDelete(const Args& a, const Command& c) {
  Need(a, 3, c.usage);
  const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
  if (Word(a, 1) == "activate") {
    qvx::ActivateFrame(f.id);
  } else if (!qvx::DeleteFrame(f.id)) {
    // The added reason is given only when this is the sole frame left.
    throw ScriptError("the host refused to delete " + Quote(f.name) +
                      (qvx::Frames().size() == 1 ? ": a layout keeps at least one frame" : ""));
  }
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::FrameMoveOrResize(const Args& a, const Command& c) {
  Need(a, 5, c.usage);
  const bool move = Word(a, 1) == "move";
  const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
  const double u = Number(a, 3, move ? "X" : "W"), v = Number(a, 4, move ? "Y" : "H");
  if (move) {
    // A false result alone is no error, since the host may also answer so when nothing changes.
    // Moving a frame that is at 1, 2 to 1, 2 passes; only a refused move to another place fails.
    if (!qvx::MoveFrame(f.id, u, v) && (f.x != u || f.y != v)) throw ScriptError("the host refused the move");
  } else {
    if (u <= 0 || v <= 0) throw ScriptError("a frame's width and height must be more than 0");
    if (!qvx::ResizeFrame(f.id, u, v) && (f.width != u || f.height != v))
      throw ScriptError("the host refused the size");
  }
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::FrameSet(const Args& a, const Command& c) {
  Need(a, 5, c.usage);
  const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
  const std::string& field = Word(a, 3);
  // ok is the host's answer and same tells whether the frame already had the value. The step fails
  // only when the host said no to a real change, as for a move.
  bool ok = true, same = false;
  if (field == "name") {
    const std::string& name = Text(a, 4, "the new name");
    same = name == f.name;
    ok = qvx::RenameFrame(f.id, name);
  } else if (field == "type") {
    const int type = ParseType(a[4].text);
    same = type == f.plotType;
    ok = qvx::SetFramePlotType(f.id, type);
  } else if (field == "link") {
    const int group = Integer(a, 4, "the link group", 1, 1000000);
    same = group == f.linkGroup;
    ok = qvx::SetFrameLinkGroup(f.id, group);
  } else if (field == "dataset") {
    QvxUniqueID ds = 0;
    // The bare word none takes the dataset away, while a quoted "none" is looked up as a title.
    // DatasetByTitle returns 0 for a title it does not find, so that 0 must be caught here or it
    // would detach the dataset.
    if (!a[4].quoted && a[4].text == "none") ds = 0;
    else if ((ds = DatasetByTitle(Text(a, 4, "the dataset title (or none)"))) == 0)
      throw ScriptError("the host refused the new dataset " + Quote(a[4].text));
    same = ds == f.dataset;
    ok = qvx::SetFrameDataset(f.id, ds);
  } else {
    throw ScriptError("unknown frame field " + Quote(a[3].text) + " (name, type, link or dataset)");
  }
  if (!ok && !same) throw ScriptError("the host refused to set the " + field + " of " + Quote(f.name));
  window_.UpdateTitleAndStatus();
}

// The dataset and link group are not part of the command and keep the defaults of qvx::Frame;
// `frame set` can change them afterwards.
void ScriptRunner::FrameNew(const Args& a, const Command& c) {
  Need(a, 8, c.usage);
  qvx::Frame f;
  f.name = Text(a, 2, "the frame name");
  f.plotType = ParseType(a[3].text);
  f.x = Number(a, 4, "X");
  f.y = Number(a, 5, "Y");
  f.width = Number(a, 6, "W");
  f.height = Number(a, 7, "H");
  if (f.width <= 0 || f.height <= 0) throw ScriptError("a frame's width and height must be more than 0");
  if (!qvx::AddFrame(f)) throw ScriptError("the host refused the new frame");
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::AuxSet(const Args& a, const Command& c) {
  Need(a, 5, c.usage);
  const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
  qvx::AuxItem item;
  item.name = Text(a, 3, "the item name");
  item.value = Text(a, 4, "the item text");
  if (item.name.empty()) throw ScriptError("an auxiliary data item needs a name");
  if (!qvx::SetFrameAux(f.id, item)) {
    bool same = false;
    // A refusal passes when the frame already holds an item with this name and text, of type 0 and
    // retained: the write would have changed nothing.
    for (const auto& i : f.aux) same = same || (i.name == item.name && i.value == item.value && i.type == 0 && i.retain);
    if (!same) throw ScriptError("the host refused to set " + Quote(item.name));
  }
}

void ScriptRunner::AuxRemove(const Args& a, const Command& c) {
  Need(a, 4, c.usage);
  const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
  const std::string& item = Text(a, 3, "the item name");
  if (!qvx::RemoveFrameAux(f.id, item)) throw ScriptError(Quote(f.name) + " has no item " + Quote(item));
}

// ---- Host faults ----

namespace {

struct FaultName {
  const char* word;
  qvx::Fault fault;
};
// The words must match those of the `fault` row in Commands. A word listed only there would reach
// FaultSet, find no entry here and be injected as ThrowFromCall with no operation.
constexpr FaultName kFaults[] = {
    {"aux-write", qvx::Fault::AuxWriteRefused},   {"link-group", qvx::Fault::LinkGroupChangeRefused},
    {"plot-type", qvx::Fault::PlotTypeChangeRefused}, {"delete", qvx::Fault::DeleteRefused},
    {"string-alloc", qvx::Fault::StringAllocFails}, {"idle-queue", qvx::Fault::IdleQueueRefused},
};

}  // namespace

std::string ScriptRunner::FaultUsage() { return Usages("fault", ", or "); }

void ScriptRunner::FaultClear(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  qvx::ClearFaults();
}

// Reads the fault, then options in pairs of word and number, each at most once and in either
// order. For `fault delete times 2 after 1` the loop sees "times" at 2 and "after" at 4, and ends
// at 6. Without options times stays -1 and after 0.
void ScriptRunner::FaultSet(const Args& a, const Command&) {
  const std::string& what = Word(a, 1);
  size_t i = 2;
  std::string op;
  qvx::Fault fault = qvx::Fault::ThrowFromCall;
  if (what == "throw") {
    op = Text(a, 2, "the operation that throws");
    i = 3;
  }
  // "throw" is in no entry, so the fault keeps the value it was set to above.
  for (const FaultName& f : kFaults)
    if (what == f.word) fault = f.fault;
  int times = -1, after = 0;
  bool timesGiven = false, afterGiven = false;
  for (; i < a.size(); i += 2) {
    const std::string& option = Word(a, i);
    if (option == "times" && !timesGiven) {
      times = Integer(a, i + 1, "times", 1, 1000000000);
      timesGiven = true;
    } else if (option == "after" && !afterGiven) {
      after = Integer(a, i + 1, "after", 0, 1000000000);
      afterGiven = true;
    } else {
      throw ScriptError(FaultUsage());
    }
  }
  if (!qvx::InjectFault(fault, times, op, after))
    throw ScriptError("the host has no operation " + Quote(op) + " (names as in the call trace, e.g. \"FramePop\")");
}

// ---- The dialog and its tree ----

void ScriptRunner::DialogClick(const Args& a, const Command& c) {
  Need(a, 3, c.usage);
  tree_.ClickButton(Text(a, 2, "the button text"));
}

void ScriptRunner::DialogClose(const Args& a, const Command& c) {
  Need(a, 2, c.usage);
  tree_.CloseDialog();
}

void ScriptRunner::DialogResize(const Args& a, const Command& c) {
  Need(a, 4, c.usage);
  tree_.ResizeDialog(Integer(a, 2, "the width", 1, 4000), Integer(a, 3, "the height", 1, 4000));
}

// Serves both the mouse and the keyboard way to a context menu. What happens to the menu is
// settled first, because the popup is requested while the click or key is still being handled, and
// afterwards it would be too late to answer it. show and picture are for the mouse form only.
void ScriptRunner::TreeRightClick(const Args& a, const Command& c) {
  const bool keyboard = Word(a, 1) == "contextkey";
  size_t i = 2;
  const TreePath path = PathFrom(a, &i);
  const std::string& how = Word(a, i);
  bool show = false;
  std::optional<MenuPictureService> picture;
  if (ArmMenuAnswer(a, i)) {
    // chosen or dismissed by the scripted service
  } else if (how == "show" && a.size() == i + 1 && !keyboard) {
    modal_.CancelMenu();
    show = true;
  } else if (how == "picture" && a.size() == i + 2 && !keyboard) {
    // The real menu opens, is pictured with the dialog and is dismissed.
    picture.emplace(modal_, Text(a, i + 1, "the picture's file name"));
  } else {
    UsageError(c.usage);
  }
  if (show) printer_.ShowNextMenu();
  // Taken before the click, so that a higher count afterwards proves this step opened a menu.
  const int before = printer_.MenusShown();
  // For a picture the service takes the place of the current one during this click only. It is a
  // local object, so the earlier service must be put back on the error path as well, or the class
  // library would keep a pointer to a destroyed object.
  CModalService* scripted = picture ? AfxSetModalService(&*picture) : nullptr;
  try {
    if (keyboard) tree_.ContextKey(path);
    else tree_.RightClick(path);
  } catch (...) {
    if (picture) AfxSetModalService(scripted);
    // The step failed, perhaps before its menu came up; the armed answer would otherwise go to the
    // next popup.
    ForgetMenuAnswer();
    throw;
  }
  if (picture) AfxSetModalService(scripted);
  ExpectMenuShown(before);
  // Looked at last: if no menu came up at all, ExpectMenuShown has already thrown the plainer
  // message.
  if (picture && picture->Error()) throw ScriptError("cannot write the picture of the menu: " + *picture->Error());
}

// Arms the scripted service from the words at i, and returns false with nothing armed when they
// are neither choose nor cancel. choose takes all the tokens that remain, so no option can follow
// it; two texts mean a submenu and an item in it.
bool ScriptRunner::ArmMenuAnswer(const Args& a, size_t i) {
  const std::string& how = Word(a, i);
  if (how == "choose") {
    std::vector<std::string> texts;
    for (size_t k = i + 1; k < a.size(); ++k) texts.push_back(Text(a, k, "a menu item"));
    if (texts.empty() || texts.size() > 2) throw ScriptError("choose needs one menu item text, or two for a submenu item");
    modal_.ChooseMenuItem(texts);
    return true;
  }
  if (how == "cancel" && a.size() == i + 1) {
    modal_.CancelMenu();
    return true;
  }
  return false;
}

void ScriptRunner::ForgetMenuAnswer() {
  modal_.Clear();
  printer_.ForgetShow();
}

void ScriptRunner::ExpectMenuShown(int shownBefore) {
  if (printer_.MenusShown() != shownBefore) return;
  // The armed answer must not be left for a later, unrelated popup.
  ForgetMenuAnswer();
  throw ScriptError("no context menu was shown");
}

// In `key F10 shift cancel` shift moves i to 3, and what is left is the menu's answer. With
// nothing left no menu is expected, and one that opens has no answer armed by this step.
void ScriptRunner::KeyCommand(const Args& a, const Command& c) {
  if (a.size() < 2 || a[1].quoted) UsageError(c.usage);
  size_t i = 2;
  const bool shift = Word(a, i) == "shift";
  if (shift) ++i;
  // A key that opens a menu takes the menu's answer, as a right click does.
  const bool menu = i < a.size();
  if (menu && !ArmMenuAnswer(a, i)) UsageError(c.usage);
  const int before = printer_.MenusShown();
  try {
    tree_.PressKey(a[1].text, shift);
  } catch (...) {
    if (menu) ForgetMenuAnswer();
    throw;
  }
  if (menu) ExpectMenuShown(before);
}

// The part may be left out and is then the label; a modifier in its place is recognised and left
// for the next test. `tree dblclick` takes neither button nor a modifier, so these end in the
// usage error.
void ScriptRunner::TreeClick(const Args& a, const Command& c) {
  const bool click = Word(a, 1) == "click";
  size_t i = 2;
  const TreePath path = PathFrom(a, &i);
  TreeDriver::Part part = TreeDriver::Part::Label;
  if (i < a.size() && Word(a, i) != "ctrl" && Word(a, i) != "shift") {
    const std::string& p = Word(a, i++);
    if (p == "check") part = TreeDriver::Part::Check;
    else if (p == "button" && click) part = TreeDriver::Part::Button;
    else if (p != "label") UsageError(c.usage);
  }
  TreeDriver::Modifier modifier = TreeDriver::Modifier::None;
  if (click && i < a.size() && (Word(a, i) == "ctrl" || Word(a, i) == "shift")) {
    modifier = Word(a, i++) == "ctrl" ? TreeDriver::Modifier::Ctrl : TreeDriver::Modifier::Shift;
  }
  if (i != a.size()) UsageError(c.usage);
  if (click) tree_.Click(path, part, modifier);
  else tree_.DoubleClick(path, part);
}

void ScriptRunner::TreeKey(const Args& a, const Command& c) {
  if (a.size() < 3 || a.size() > 5) UsageError(c.usage);
  bool shift = false, ctrl = false;
  for (size_t i = 3; i < a.size(); ++i) {
    // held refers to the flag this word would set. A word other than shift lands on ctrl and is
    // refused by the second half of the test; a flag already set means the word was given twice.
    bool& held = Word(a, i) == "shift" ? shift : ctrl;
    if (held || (Word(a, i) != "shift" && Word(a, i) != "ctrl")) UsageError(c.usage);
    held = true;
  }
  tree_.Key(a[2].text, shift, ctrl);
}

void ScriptRunner::TreeFilter(const Args& a, const Command& c) {
  if (a.size() != 3) UsageError(c.usage);
  tree_.Filter(Utf8ToWide(Text(a, 2, "the filter's text")));
}

void ScriptRunner::TreeType(const Args& a, const Command& c) {
  if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && Word(a, 3) != "shift")) UsageError(c.usage);
  tree_.Type(Utf8ToWide(Text(a, 2, "the characters")), a.size() == 4);
}

// In `tree drag "A" to "B" rest 500` the source ends at "to" (i = 3), the target at "rest" (i =
// 5), and i finishes at 7, the number of tokens. Any other end means surplus words. For `below`
// the target stays empty.
void ScriptRunner::TreeDrag(const Args& a, const Command& c) {
  size_t i = 2;
  const TreePath source = PathFrom(a, &i);
  if (Word(a, i) != "to") UsageError(c.usage);
  ++i;
  std::optional<TreePath> target;
  if (Word(a, i) == "below") ++i;
  else target = PathFrom(a, &i);
  int rest = 0;
  if (Word(a, i) == "rest") {
    rest = Integer(a, i + 1, "the rest time", 0, 600000);
    i += 2;
  }
  if (i != a.size()) UsageError(c.usage);
  tree_.Drag(source, target, rest);
}

void ScriptRunner::TreeMouse(const Args& a, const Command& c) {
  // The two halves of the usage, for a message that names only the half that was meant.
  constexpr const char* kAt = "tree mouse down|move|up at PATH";
  constexpr const char* kPixel = "tree mouse down|move|up|rdown|rup X Y";
  const std::string& k = Word(a, 2);
  // Set in each branch that goes on, as UsageError does not return.
  TreeDriver::MouseKind kind;
  if (k == "down") kind = TreeDriver::MouseKind::Down;
  else if (k == "move") kind = TreeDriver::MouseKind::Move;
  else if (k == "up") kind = TreeDriver::MouseKind::Up;
  else if (k == "rdown") kind = TreeDriver::MouseKind::RightDown;
  else if (k == "rup") kind = TreeDriver::MouseKind::RightUp;
  else UsageError(c.usage);
  POINT p{};
  if (Word(a, 3) == "at") {
    // The right button has no `at` form, so the message names only the half that was meant.
    if (kind == TreeDriver::MouseKind::RightDown || kind == TreeDriver::MouseKind::RightUp) UsageError(kAt);
    size_t i = 4;
    const TreePath path = PathFrom(a, &i);
    if (i != a.size()) UsageError(kAt);
    p = tree_.LabelCentre(path);
  } else {
    Need(a, 5, kPixel);
    // X and Y may be negative, which allows points to the left of or above the origin.
    p = {Integer(a, 3, "X", -10000, 10000), Integer(a, 4, "Y", -10000, 10000)};
  }
  tree_.Mouse(kind, p);
}

void ScriptRunner::Print(const Args& a, const Command& c) {
  for (const std::string& l : Listing(a, c.usage)) PrintLine(l);
}

// Builds the lines for both print and expect, so the text a script prints can be pasted after
// expect unchanged. The number of tokens is checked once the kind of listing is known, as aux
// takes a frame name and the others take nothing.
std::vector<std::string> ScriptRunner::Listing(const Args& a, const char* usage) {
  constexpr size_t at = 1;
  const std::string& what = Word(a, at);
  auto only = [&](size_t n) { Need(a, n, usage); };
  if (what == "tree") {
    only(at + 1);
    return TreeLines(tree_.Tree());
  }
  if (what == "visible") {
    only(at + 1);
    return VisibleTreeLines(tree_.Tree());
  }
  if (what == "frames") {
    only(at + 1);
    return FrameLines();
  }
  if (what == "aux") {
    only(at + 2);
    return AuxLines(Text(a, at + 1, "the frame name"));
  }
  if (what == "dialog") {
    only(at + 1);
    return DialogLines(tree_.Dialog());
  }
  if (what == "tip") {
    only(at + 1);
    return TipLines(tree_.Tree());
  }
  if (what == "focus") {
    only(at + 1);
    return {FocusLine(window_.hwnd())};
  }
  if (what == "menu") {
    only(at + 1);
    const auto* menu = printer_.LastMenu();
    if (!menu) throw ScriptError("no popup menu has been shown yet");
    return MenuLines(*menu);
  }
  if (what == "audit") {
    only(at + 1);
    return {AuditLine()};
  }
  if (what == "window") {
    only(at + 1);
    return {WindowLine(window_.hwnd())};
  }
  if (what == "title") {
    only(at + 1);
    return {"title " + Quote(window_.Title())};
  }
  if (what == "view") {
    only(at + 1);
    return {ViewLine()};
  }
  if (what == "calls") {
    only(at + 1);
    return CallLines();
  }
  if (what == "log") {
    only(at + 1);
    return NewLogLines();
  }
  UsageError(usage);
}

// Lists the calls made since the last such listing, not since the start. An operation listed at 5
// and now at 8 shows 3; one now at 2 was counted afresh and shows 2. Both print and expect move
// the starting point, even an expect that then fails.
std::vector<std::string> ScriptRunner::CallLines() {
  long long total = 0, reads = 0, writes = 0;
  // The first entry is held for the totals, which are known only after the loop.
  std::vector<std::string> lines{""};
  std::map<std::string, long long> now;
  for (const qvx::CallCount& c : qvx::CallCounts()) {
    now[c.op] = c.count;
    auto listed = callsListed_.find(c.op);
    long long calls = c.count;
    // Fewer than listed: the trace was cleared (a host reset) since then.
    if (listed != callsListed_.end() && listed->second <= c.count) calls -= listed->second;
    if (calls == 0) continue;
    total += calls;
    if (c.kind == qvx::CallKind::Read) reads += calls;
    if (c.kind == qvx::CallKind::Write) writes += calls;
    lines.push_back("  " + c.op + " " + std::to_string(calls));
  }
  // Replaced as a whole, so operations the trace no longer names are forgotten too.
  callsListed_ = std::move(now);
  lines[0] = "calls: total=" + std::to_string(total) + " reads=" + std::to_string(reads) +
             " writes=" + std::to_string(writes);
  return lines;
}

std::vector<std::string> ScriptRunner::NewLogLines() {
  const std::vector<std::string> log = qvx::LogLines();
  std::vector<std::string> lines;
  // A host reset starts the log afresh.
  for (size_t i = log.size() < logListed_ ? 0 : logListed_; i < log.size(); ++i)
    lines.push_back("log: " + Quote(log[i]));
  // With 4 lines listed before and 6 in the log now, the entries at 4 and 5 were added. Moving the
  // mark here means each line is listed once.
  logListed_ = log.size();
  return lines;
}

void ScriptRunner::Expect(const Args& a, const Command& c) {
  ScriptLines& lines = *script_;
  size_t* next = next_;
  // The expected lines run to a line "end"; they are taken as written (blank
  // lines are skipped, trailing blanks ignored).
  const int startLine = line_;
  std::vector<std::string> expected;
  bool ended = false;
  std::string l;
  while (lines.Get(*next, &l)) {
    // next is Run's own position, so Run carries on after the "end" line and does not take the
    // expected lines for commands.
    ++*next;
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.pop_back();
    size_t first = l.find_first_not_of(" \t");
    // "end" may be indented, while the expected lines keep their leading blanks, since listings
    // use indentation.
    if (first != std::string::npos && l.substr(first) == "end") {
      ended = true;
      break;
    }
    if (!l.empty()) expected.push_back(l);
  }
  if (!ended) throw ScriptError("expect has no line \"end\"");
  // Completed before the listing is made, so that the listing shows the state after the press.
  tree_.FlushPress();
  const std::vector<std::string> actual = Listing(a, c.usage);
  if (actual == expected) return;
  std::string diff = "the " + a[1].text + " listing differs from what was expected (- expected, + actual):";
  // Both sides advance on a difference and the comparison does not look for a new match. With A,
  // B, C expected and B, C listed it shows -A +B, -B +C, -C, so the first difference is the one to
  // read.
  size_t i = 0, j = 0;
  // A line-by-line comparison; lines only on one side are shown on their side.
  while (i < expected.size() || j < actual.size()) {
    if (i < expected.size() && j < actual.size() && expected[i] == actual[j]) {
      diff += "\n   " + expected[i];
      ++i, ++j;
      continue;
    }
    if (i < expected.size()) diff += "\n  -" + expected[i++];
    if (j < actual.size()) diff += "\n  +" + actual[j++];
  }
  line_ = startLine;
  throw ScriptError(diff);
}

}  // namespace qvxhost
