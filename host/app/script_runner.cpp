#include "script_runner.h"

#include "layout_ops.h"
#include "pump.h"
#include "screenshot.h"
#include "script_error.h"
#include "text.h"

#include <qvx_control.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace qvxhost {

namespace {

const char* const kTypeNames[] = {"", "3D", "2D", "XY", "Sketch", "Polar"};

std::string TypeName(int type) {
  return type >= QvxPlotType_3D && type <= QvxPlotType_Polar ? kTypeNames[type] : "type" + std::to_string(type);
}

int ParseType(const std::string& text) {
  for (int t = QvxPlotType_3D; t <= QvxPlotType_Polar; ++t)
    if (text == kTypeNames[t]) return t;
  throw ScriptError("unknown plot type " + Quote(text) + " (3D, 2D, XY, Sketch or Polar)");
}

void Need(const std::vector<Token>& a, size_t n, const char* usage) {
  if (a.size() != n) throw ScriptError(std::string("usage: ") + usage);
}

const std::string& Text(const std::vector<Token>& a, size_t i, const char* what) {
  if (i >= a.size() || !a[i].quoted) throw ScriptError(std::string(what) + " must be given in double quotes");
  return a[i].text;
}

const std::string& Word(const std::vector<Token>& a, size_t i) {
  static const std::string none;
  return i < a.size() && !a[i].quoted ? a[i].text : none;
}

double Number(const std::vector<Token>& a, size_t i, const char* what) {
  const std::string& t = Word(a, i);
  char* end = nullptr;
  errno = 0;
  const double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
  if (t.empty() || *end != '\0' || errno != 0 || !std::isfinite(v))
    throw ScriptError(std::string(what) + " must be a number, not " + (t.empty() ? "nothing" : Quote(t)));
  return v;
}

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

qvx::Frame FrameNamed(const std::string& name) {
  auto f = qvx::FindFrameByName(name);
  if (!f) throw ScriptError("no frame is named " + Quote(name));
  return *f;
}

// Consecutive quoted words from i: a tree path.
TreePath PathFrom(const std::vector<Token>& a, size_t* i) {
  TreePath path;
  while (*i < a.size() && a[*i].quoted) path.push_back(a[(*i)++].text);
  if (path.empty()) throw ScriptError("a tree path (one or more quoted item texts) is missing");
  return path;
}

std::vector<std::string> FrameLines() {
  std::vector<std::string> lines;
  const auto frames = qvx::Frames();  // front to back
  const auto datasets = qvx::Datasets();
  const QvxUniqueID active = qvx::ActiveFrame();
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
  std::vector<qvx::AuxItem> items = FrameNamed(name).aux;
  std::sort(items.begin(), items.end(), [](const qvx::AuxItem& x, const qvx::AuxItem& y) {
    return x.name < y.name;
  });
  std::vector<std::string> lines;
  for (const auto& item : items) {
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

ScriptRunner::ScriptRunner(MainWindow& window, ScriptUi& ui, CScriptedModalService& modal, ModalPrinter& printer,
                           std::vector<std::string>& failures, std::string scriptName)
    : window_(window), ui_(ui), modal_(modal), printer_(printer), failures_(failures), name_(std::move(scriptName)) {}

int ScriptRunner::Run(const std::vector<std::string>& lines) {
  size_t next = 0;
  while (next < lines.size()) {
    const size_t index = next++;
    line_ = static_cast<int>(index) + 1;
    std::vector<Token> args;
    try {
      if (auto error = Tokenize(lines[index], &args)) throw ScriptError(*error);
      if (args.empty()) continue;
      if (QuitSeen()) throw ScriptError("the host has exited; no command can run after that");
      failures_.clear();
      Step(args, lines, &next);
      CheckFailures();
    } catch (const ScriptError& e) {
      std::fflush(stdout);
      std::fprintf(stderr, "%s:%d: error: %s\n", name_.c_str(), line_, e.what());
      std::fflush(stderr);
      return 1;
    }
  }
  try {
    failures_.clear();
    tree_.FlushPress();
    CheckFailures();
  } catch (const ScriptError& e) {
    std::fprintf(stderr, "%s:%d: error: %s\n", name_.c_str(), line_, e.what());
    return 1;
  }
  const std::vector<int> unused = ui_.UnusedAnswerLines();
  if (!unused.empty()) {
    std::fprintf(stderr, "%s:%d: error: this answer was armed but no host message or prompt asked for it\n",
                 name_.c_str(), unused.front());
    return 1;
  }
  return 0;
}

void ScriptRunner::CheckFailures() {
  if (!failures_.empty()) {
    const std::string first = failures_.front();
    failures_.clear();
    throw ScriptError(first);
  }
}

void ScriptRunner::Idle() {
  if (!RunUntilIdle()) throw ScriptError("the host never became idle: idle work keeps queueing more");
}

void ScriptRunner::Step(const Args& a, const std::vector<std::string>& lines, size_t* next) {
  const std::string& verb = Word(a, 0);
  if (verb.empty()) throw ScriptError("a line must start with a command word, not " + Quote(a[0].text));
  if (verb == "frame") return FrameCommand(a);
  if (verb == "aux") return AuxCommand(a);
  if (verb == "fault") return FaultCommand(a);
  if (verb == "dialog") return DialogCommand(a);
  if (verb == "tree") return TreeCommand(a);
  if (verb == "expect") return Expect(a, lines, next);
  if (verb == "print") {
    tree_.FlushPress();
    for (const std::string& l : Listing(a, 1, "print")) PrintLine(l);
    return;
  }
  HostCommand(a);
}

void ScriptRunner::HostCommand(const Args& a) {
  const std::string& verb = Word(a, 0);
  tree_.FlushPress();
  if (verb == "load") {
    Need(a, 2, "load \"FILE\"");
    if (auto error = OpenDocument(Text(a, 1, "the layout file")))
      throw ScriptError("cannot load the layout: " + *error);
    window_.UpdateTitleAndStatus();
  } else if (verb == "save") {
    Need(a, 2, "save \"FILE\"");
    if (auto error = SaveDocument(Text(a, 1, "the layout file")))
      throw ScriptError("cannot save the layout: " + *error);
    window_.UpdateTitleAndStatus();
  } else if (verb == "menu") {
    Need(a, 2, "menu \"TEXT\"");
    const std::string& text = Text(a, 1, "the menu option");
    window_.RefreshAddOnMenus();
    window_.PrepareMenus();
    bool grayed = false;
    const UINT id = window_.FindMenuCommand(text, &grayed);
    if (!id) throw ScriptError("the host's menus have no option " + Quote(text));
    if (grayed) throw ScriptError("the menu option " + Quote(text) + " is grayed");
    SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    DeliverPosted();
  } else if (verb == "macro") {
    Need(a, 3, "macro \"ADDON\" \"TEXT\"");
    const bool ok = qvx::SendMacroCommand(Text(a, 1, "the add-on name"), Text(a, 2, "the macro command"));
    PrintLine(ok ? "macro: true" : "macro: false");
    DeliverPosted();
  } else if (verb == "idle") {
    Need(a, 1, "idle");
    Idle();
  } else if (verb == "wait") {
    Need(a, 2, "wait MS");
    PumpFor(Integer(a, 1, "the time to wait", 0, 600000));
    Idle();
  } else if (verb == "paper") {
    Need(a, 3, "paper W H");
    const double w = Number(a, 1, "the paper width"), h = Number(a, 2, "the paper height");
    if (w <= 0 || h <= 0) throw ScriptError("the paper's width and height must be more than 0");
    if (!qvx::SetPaperSize(w, h)) {
      double ow = 0, oh = 0;
      qvx::PaperSize(&ow, &oh);
      if (ow != w || oh != h) throw ScriptError("the host refused the paper size");
    }
    window_.UpdateTitleAndStatus();
  } else if (verb == "workarea") {
    Need(a, 3, "workarea W H");
    const int w = Integer(a, 1, "the work area width", 100, 4000);
    const int h = Integer(a, 2, "the work area height", 100, 4000);
    window_.SetWorkAreaPixels(w, h);
    DeliverPosted();
    int aw = 0, ah = 0;
    qvx::WorkAreaSize(&aw, &ah);
    if (aw != w || ah != h)
      throw ScriptError("the work area could only be made " + std::to_string(aw) + "x" + std::to_string(ah));
  } else if (verb == "answer") {
    const std::string& what = Word(a, 1);
    if ((what == "yes" || what == "no" || what == "ok") && a.size() == 2) ui_.ArmBox(what, line_);
    else if (what == "cancel" && a.size() == 2) ui_.ArmCancel(line_);
    else if (what == "text" && a.size() == 3) ui_.ArmText(Text(a, 2, "the answer"), line_);
    else throw ScriptError("usage: answer yes|no|ok, answer text \"TEXT\" or answer cancel");
  } else if (verb == "echo") {
    Need(a, 2, "echo \"TEXT\"");
    PrintLine(Text(a, 1, "the text"));
  } else if (verb == "screenshot") {
    Need(a, 2, "screenshot \"FILE.png\"");
    DeliverPosted();
    if (auto error = WriteScreenshot(Text(a, 1, "the picture's file name"), {window_.hwnd(), TreeDriver::FindDialog()}))
      throw ScriptError("cannot write the screenshot: " + *error);
  } else {
    throw ScriptError("unknown command " + Quote(verb));
  }
}

void ScriptRunner::FrameCommand(const Args& a) {
  tree_.FlushPress();
  const std::string& what = Word(a, 1);
  if (what == "activate" || what == "delete") {
    Need(a, 3, "frame activate|delete \"NAME\"");
    const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
    if (what == "activate") {
      qvx::ActivateFrame(f.id);
    } else if (!qvx::DeleteFrame(f.id)) {
      throw ScriptError("the host refused to delete " + Quote(f.name) +
                        (qvx::Frames().size() == 1 ? ": a layout keeps at least one frame" : ""));
    }
  } else if (what == "move" || what == "resize") {
    Need(a, 5, "frame move \"NAME\" X Y, or frame resize \"NAME\" W H");
    const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
    const double u = Number(a, 3, what == "move" ? "X" : "W"), v = Number(a, 4, what == "move" ? "Y" : "H");
    if (what == "move") {
      if (!qvx::MoveFrame(f.id, u, v) && (f.x != u || f.y != v)) throw ScriptError("the host refused the move");
    } else {
      if (u <= 0 || v <= 0) throw ScriptError("a frame's width and height must be more than 0");
      if (!qvx::ResizeFrame(f.id, u, v) && (f.width != u || f.height != v))
        throw ScriptError("the host refused the size");
    }
  } else if (what == "set") {
    if (a.size() != 5) throw ScriptError("usage: frame set \"NAME\" name|type|link|dataset VALUE");
    const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
    const std::string& field = Word(a, 3);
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
      if (!a[4].quoted && a[4].text == "none") ds = 0;
      else ds = DatasetByTitle(Text(a, 4, "the dataset title (or none)"));
      same = ds == f.dataset;
      ok = qvx::SetFrameDataset(f.id, ds);
    } else {
      throw ScriptError("unknown frame field " + Quote(a[3].text) + " (name, type, link or dataset)");
    }
    if (!ok && !same) throw ScriptError("the host refused to set the " + field + " of " + Quote(f.name));
  } else if (what == "new") {
    Need(a, 8, "frame new \"NAME\" TYPE X Y W H");
    qvx::NewFrame f;
    f.name = Text(a, 2, "the frame name");
    f.plotType = ParseType(a[3].text);
    f.x = Number(a, 4, "X");
    f.y = Number(a, 5, "Y");
    f.width = Number(a, 6, "W");
    f.height = Number(a, 7, "H");
    if (f.width <= 0 || f.height <= 0) throw ScriptError("a frame's width and height must be more than 0");
    if (!qvx::AddFrame(f)) throw ScriptError("the host refused the new frame");
  } else {
    throw ScriptError("unknown frame command " + Quote(a.size() > 1 ? a[1].text : "") +
                      " (activate, delete, move, resize, set or new)");
  }
  window_.UpdateTitleAndStatus();
}

void ScriptRunner::AuxCommand(const Args& a) {
  tree_.FlushPress();
  const std::string& what = Word(a, 1);
  if (what == "set") {
    Need(a, 5, "aux set \"NAME\" \"ITEM\" \"TEXT\"");
    const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
    qvx::AuxItem item;
    item.name = Text(a, 3, "the item name");
    item.value = Text(a, 4, "the item text");
    if (item.name.empty()) throw ScriptError("an auxiliary data item needs a name");
    if (!qvx::SetFrameAux(f.id, item)) {
      bool same = false;
      for (const auto& i : f.aux) same = same || (i.name == item.name && i.value == item.value && i.type == 0 && i.retain);
      if (!same) throw ScriptError("the host refused to set " + Quote(item.name));
    }
  } else if (what == "remove") {
    Need(a, 4, "aux remove \"NAME\" \"ITEM\"");
    const qvx::Frame f = FrameNamed(Text(a, 2, "the frame name"));
    const std::string& item = Text(a, 3, "the item name");
    if (!qvx::RemoveFrameAux(f.id, item)) throw ScriptError(Quote(f.name) + " has no item " + Quote(item));
  } else {
    throw ScriptError("usage: aux set \"NAME\" \"ITEM\" \"TEXT\" or aux remove \"NAME\" \"ITEM\"");
  }
}

// ---- Host faults ----

namespace {

struct FaultName {
  const char* word;
  qvx::Fault fault;
};
constexpr FaultName kFaults[] = {
    {"aux-write", qvx::Fault::AuxWriteRefused},   {"link-group", qvx::Fault::LinkGroupChangeRefused},
    {"plot-type", qvx::Fault::PlotTypeChangeRefused}, {"delete", qvx::Fault::DeleteRefused},
    {"string-alloc", qvx::Fault::StringAllocFails}, {"idle-queue", qvx::Fault::IdleQueueRefused},
};
constexpr const char* kFaultUsage =
    "usage: fault aux-write|link-group|plot-type|delete|string-alloc|idle-queue [times N] [after N], "
    "fault throw \"OPERATION\" [times N] [after N], or fault clear";

}  // namespace

void ScriptRunner::FaultCommand(const Args& a) {
  tree_.FlushPress();
  const std::string& what = Word(a, 1);
  if (what == "clear") {
    Need(a, 2, "fault clear");
    qvx::ClearFaults();
    return;
  }
  size_t i = 2;
  std::string op;
  std::optional<qvx::Fault> fault;
  if (what == "throw") {
    op = Text(a, 2, "the operation that throws");
    fault = qvx::Fault::ThrowFromCall;
    i = 3;
  }
  for (const FaultName& f : kFaults)
    if (what == f.word) fault = f.fault;
  if (!fault)
    throw ScriptError(what.empty() ? std::string(kFaultUsage) : "unknown fault " + Quote(what) + "; " + kFaultUsage);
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
      throw ScriptError(kFaultUsage);
    }
  }
  if (!qvx::InjectFault(*fault, times, op, after))
    throw ScriptError("the host has no operation " + Quote(op) + " (names as in the call trace, e.g. \"FramePop\")");
}

void ScriptRunner::DialogCommand(const Args& a) {
  const std::string& what = Word(a, 1);
  if (what == "click") {
    Need(a, 3, "dialog click \"BUTTON TEXT\"");
    tree_.ClickButton(Text(a, 2, "the button text"));
  } else if (what == "close") {
    Need(a, 2, "dialog close");
    tree_.CloseDialog();
  } else if (what == "resize") {
    Need(a, 4, "dialog resize W H");
    tree_.ResizeDialog(Integer(a, 2, "the width", 1, 4000), Integer(a, 3, "the height", 1, 4000));
  } else {
    throw ScriptError("unknown dialog command (click, close or resize)");
  }
}

void ScriptRunner::TreeRightClick(const Args& a, size_t i, bool keyboard) {
  const TreePath path = PathFrom(a, &i);
  const std::string& how = Word(a, i);
  bool show = false;
  if (how == "choose") {
    std::vector<std::string> texts;
    for (size_t k = i + 1; k < a.size(); ++k) texts.push_back(Text(a, k, "a menu item"));
    if (texts.empty() || texts.size() > 2) throw ScriptError("choose needs one menu item text, or two for a submenu item");
    modal_.ChooseMenuItem(texts);
  } else if (how == "cancel" && a.size() == i + 1) {
    modal_.CancelMenu();
  } else if (how == "show" && a.size() == i + 1 && !keyboard) {
    modal_.CancelMenu();
    show = true;
  } else {
    throw ScriptError(keyboard ? "usage: tree contextkey PATH choose \"TEXT\" [\"TEXT\"] or cancel"
                               : "usage: tree rclick PATH choose \"TEXT\" [\"TEXT\"], cancel or show");
  }
  if (show) printer_.ShowNextMenu();
  const int before = printer_.MenusShown();
  try {
    if (keyboard) tree_.ContextKey(path);
    else tree_.RightClick(path);
  } catch (...) {
    modal_.Clear();
    printer_.ForgetShow();
    throw;
  }
  if (printer_.MenusShown() == before) {
    // The armed answer must not be left for a later, unrelated popup.
    modal_.Clear();
    printer_.ForgetShow();
    throw ScriptError("no context menu was shown");
  }
}

void ScriptRunner::TreeCommand(const Args& a) {
  const std::string& what = Word(a, 1);
  if (what == "rclick" || what == "contextkey") return TreeRightClick(a, 2, what == "contextkey");
  if (what == "click" || what == "dblclick") {
    size_t i = 2;
    const TreePath path = PathFrom(a, &i);
    TreeDriver::Part part = TreeDriver::Part::Label;
    if (what == "click" && i < a.size()) {
      const std::string& p = Word(a, i++);
      if (p == "check") part = TreeDriver::Part::Check;
      else if (p == "button") part = TreeDriver::Part::Button;
      else if (p != "label") throw ScriptError("usage: tree click PATH [check|label|button]");
    }
    if (i != a.size()) throw ScriptError(what == "click" ? "usage: tree click PATH [check|label|button]"
                                                          : "usage: tree dblclick PATH");
    if (what == "click") tree_.Click(path, part);
    else tree_.DoubleClick(path);
  } else if (what == "key") {
    if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && Word(a, 3) != "shift"))
      throw ScriptError("usage: tree key NAME [shift]");
    tree_.Key(a[2].text, a.size() == 4);
  } else if (what == "type") {
    if (a.size() < 3 || a.size() > 4 || (a.size() == 4 && Word(a, 3) != "shift"))
      throw ScriptError("usage: tree type \"CHARS\" [shift]");
    tree_.Type(Widen(Text(a, 2, "the characters")), a.size() == 4);
  } else if (what == "drag") {
    size_t i = 2;
    const TreePath source = PathFrom(a, &i);
    if (Word(a, i) != "to") throw ScriptError("usage: tree drag PATH to PATH [rest MS], or tree drag PATH to below");
    ++i;
    std::optional<TreePath> target;
    if (Word(a, i) == "below") ++i;
    else target = PathFrom(a, &i);
    int rest = 0;
    if (Word(a, i) == "rest") {
      rest = Integer(a, i + 1, "the rest time", 0, 600000);
      i += 2;
    }
    if (i != a.size()) throw ScriptError("usage: tree drag PATH to PATH [rest MS], or tree drag PATH to below");
    tree_.Drag(source, target, rest);
  } else if (what == "mouse") {
    const std::string& k = Word(a, 2);
    TreeDriver::MouseKind kind;
    if (k == "down") kind = TreeDriver::MouseKind::Down;
    else if (k == "move") kind = TreeDriver::MouseKind::Move;
    else if (k == "up") kind = TreeDriver::MouseKind::Up;
    else if (k == "rdown") kind = TreeDriver::MouseKind::RightDown;
    else if (k == "rup") kind = TreeDriver::MouseKind::RightUp;
    else throw ScriptError("usage: tree mouse down|move|up|rdown|rup X Y, or tree mouse down|move|up at PATH");
    POINT p{};
    if (Word(a, 3) == "at") {
      if (kind == TreeDriver::MouseKind::RightDown || kind == TreeDriver::MouseKind::RightUp)
        throw ScriptError("usage: tree mouse down|move|up at PATH");
      size_t i = 4;
      const TreePath path = PathFrom(a, &i);
      if (i != a.size()) throw ScriptError("usage: tree mouse down|move|up at PATH");
      p = tree_.LabelCentre(path);
    } else {
      Need(a, 5, "tree mouse down|move|up|rdown|rup X Y");
      p = {Integer(a, 3, "X", -10000, 10000), Integer(a, 4, "Y", -10000, 10000)};
    }
    tree_.Mouse(kind, p);
  } else {
    throw ScriptError("unknown tree command (click, dblclick, rclick, contextkey, key, type, drag or mouse)");
  }
}

std::vector<std::string> ScriptRunner::Listing(const Args& a, size_t at, const char* verb) {
  const std::string& what = Word(a, at);
  auto only = [&](size_t n) {
    if (a.size() != n)
      throw ScriptError(std::string("usage: ") + verb + " tree|frames|aux \"NAME\"|dialog|menu|audit|window|view|calls|log");
  };
  if (what == "tree") {
    only(at + 1);
    return TreeLines(tree_.Tree());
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
  throw ScriptError(std::string("usage: ") + verb + " tree|frames|aux \"NAME\"|dialog|menu|audit|window|view|calls|log");
}

std::vector<std::string> ScriptRunner::CallLines() {
  long long total = 0, reads = 0, writes = 0;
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
  logListed_ = log.size();
  return lines;
}

void ScriptRunner::Expect(const Args& a, const std::vector<std::string>& lines, size_t* next) {
  // The expected lines run to a line "end"; they are taken as written (blank
  // lines are skipped, trailing blanks ignored).
  const int startLine = line_;
  std::vector<std::string> expected;
  bool ended = false;
  while (*next < lines.size()) {
    std::string l = lines[(*next)++];
    while (!l.empty() && (l.back() == ' ' || l.back() == '\t' || l.back() == '\r')) l.pop_back();
    size_t first = l.find_first_not_of(" \t");
    if (first != std::string::npos && l.substr(first) == "end") {
      ended = true;
      break;
    }
    if (!l.empty()) expected.push_back(l);
  }
  if (!ended) throw ScriptError("expect has no line \"end\"");
  tree_.FlushPress();
  const std::vector<std::string> actual = Listing(a, 1, "expect");
  if (actual == expected) return;
  std::string diff = "the " + a[1].text + " listing differs from what was expected (- expected, + actual):";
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
