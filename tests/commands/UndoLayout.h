// UndoLayout.h: a small layout with a frame of every kind, a snapshot of
// what the commands may change of it, every command that changes frames, and
// the host calls of a run to strike with a fault, for the tests of
// all-or-nothing commands and of undo and redo.
#pragma once

#include <gtest/gtest.h>
#include <qvx_control.h>

#include <charconv>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Commands.h"
#include "Drop.h"
#include "DropRules.h"
#include "support/HostFixture.h"

namespace undo_layout {

using commands::Arrangement;
using commands::Side;
using commands::Subject;
using Ids = std::vector<QvxUniqueID>;
using Frames = std::map<char, QvxUniqueID>;

// Back to front:
//   A  shown, with a saved rectangle      XY  dataset one  link 1  "Aero"
//   B  hidden, with one                   2D  dataset one  link 2  "Flow"
//   C  maximized, with its way back       XY  no dataset   link 1  "Aero"
//   D  off the paper, without one         2D  dataset two  link 2  (none)
//   E  shown where its saved one is       2D  dataset two  link 2  "" (under the root)
// B is the user's frame.
inline Frames MakeLayout() {
  ResetTestHost();
  const QvxUniqueID one = qvx::AddDataset("one");
  const QvxUniqueID two = qvx::AddDataset("two");
  const auto saved = [](const char* x, const char* y, const char* w, const char* h) {
    return std::vector<qvx::AuxItem>{{"FramePos.Height", h},
                                     {"FramePos.Width", w},
                                     {"FramePos.X", x},
                                     {"FramePos.Y", y}};
  };
  const auto make = [](const char* name, double x, double y, double w, double h, int plotType,
                       QvxUniqueID dataset, int link, std::vector<qvx::AuxItem> aux,
                       const char* category) {
    qvx::Frame frame;
    frame.name = name;
    frame.x = x;
    frame.y = y;
    frame.width = w;
    frame.height = h;
    frame.plotType = plotType;
    frame.dataset = dataset;
    frame.linkGroup = link;
    if (category) aux.push_back({"Category", category});
    frame.aux = std::move(aux);
    return qvx::AddFrame(frame);
  };
  Frames f;
  f['A'] = make("A", 1, 1, 2, 2, QvxPlotType_XY, one, 1, saved("3.000000", "3.000000", "2.000000", "2.000000"), "Aero");
  f['B'] = make("B", -100, -100, 2, 1.5, QvxPlotType_2D, one, 2,
                saved("2.000000", "4.000000", "2.000000", "1.500000"), "Flow");
  std::vector<qvx::AuxItem> maximized = saved("4.000000", "1.000000", "3.000000", "2.000000");
  maximized.push_back({"FramePos.IsMaximized", "TRUE"});
  f['C'] = make("C", 1, 1, 6, 5, QvxPlotType_XY, 0, 1, maximized, "Aero");
  f['D'] = make("D", 20, 3, 2, 2, QvxPlotType_2D, two, 2, {}, nullptr);
  f['E'] = make("E", 5, 4, 2, 2, QvxPlotType_2D, two, 2, saved("5.000000", "4.000000", "2.000000", "2.000000"), "");
  qvx::ActivateFrame(f['B']);
  return f;
}

// One frame as the commands see it: what a command may change.
struct Seen {
  std::string rect, plot, link, category, saved;
  bool maximized = false;
};

inline std::string Item(const qvx::Frame& frame, const std::string& name) {
  for (const qvx::AuxItem& item : frame.aux) {
    if (item.name == name) return item.value;
  }
  return "-";
}

inline std::string Number(double value) {
  char text[64];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

inline bool Logged(const std::string& text) {
  for (const std::string& line : qvx::LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

inline std::string RectOf(QvxUniqueID id) {
  const qvx::Frame frame = *qvx::FindFrame(id);
  return Number(frame.x) + " " + Number(frame.y) + " " + Number(frame.width) + " " +
         Number(frame.height);
}

struct Layout {
  std::vector<std::string> order;  // names, back to front
  std::map<std::string, Seen> frames;

  static Layout Now() {
    Layout layout;
    for (const QvxUniqueID id : qvx::DrawingOrder()) layout.order.push_back(qvx::FindFrame(id)->name);
    for (const qvx::Frame& frame : qvx::Frames()) {
      Seen seen;
      seen.rect = Number(frame.x) + " " + Number(frame.y) + " " + Number(frame.width) + " " +
                  Number(frame.height);
      seen.plot = std::to_string(frame.plotType);
      seen.link = std::to_string(frame.linkGroup);
      const std::string category = Item(frame, "Category");
      seen.category = category != "-" ? category : "Uncategorized";
      seen.saved = Item(frame, "FramePos.X") + " " + Item(frame, "FramePos.Y") + " " +
                   Item(frame, "FramePos.Width") + " " + Item(frame, "FramePos.Height");
      const std::string flag = Item(frame, "FramePos.IsMaximized");
      seen.maximized = flag == "TRUE";
      layout.frames[frame.name] = seen;
    }
    return layout;
  }

  // Whether this layout is `was` again. A saved rectangle that was absent
  // cannot be removed by an add-on; the one written in its place is not
  // compared.
  bool IsAsItWas(const Layout& was) const {
    if (order != was.order || frames.size() != was.frames.size()) return false;
    for (const auto& [name, then] : was.frames) {
      const auto found = frames.find(name);
      if (found == frames.end()) return false;
      const Seen& now = found->second;
      const bool savedAbsent = then.saved == "- - - -";
      if (now.rect != then.rect || now.plot != then.plot || now.link != then.link ||
          now.category != then.category || now.maximized != then.maximized ||
          (!savedAbsent && now.saved != then.saved)) {
        return false;
      }
    }
    return true;
  }

  std::string Text() const {
    std::string text;
    for (const std::string& name : order) text += name;
    for (const auto& [name, f] : frames) {
      text += "\n  " + name + ": " + f.rect + " max " + (f.maximized ? "1" : "0") + " saved " +
              f.saved + " plot " + f.plot + " link " + f.link + " cat \"" + f.category + "\"";
    }
    return text;
  }
};

// A command as the dialog runs it: what it tells the user, and what it
// changed (its record before), under the name the history keeps it by.
struct Ran {
  std::string message;
  commands::Record before;
};
template <class Result>
Ran R(const Result& result) {
  return {result.message, result.before};
}

struct CommandCase {
  const char* name;
  std::function<Ran(Frames&)> run;
  const char* answer = nullptr;             // the answer to a prompt it asks
};

inline DropPlace Place(GroupingMode grouping, bool root, bool group, bool beside) {
  DropPlace place;
  place.grouping = grouping;
  place.targetIsRoot = root;
  place.targetIsGroup = group;
  place.targetBesideDragged = beside;
  return place;
}

// Several frames dragged together onto one target, each with its own place.
inline Ran DropSeveral(const Frames& f, GroupingMode grouping, bool root, bool group,
                       std::vector<char> dragged, char representative, const char* category) {
  std::vector<commands::DraggedFrame> list;
  for (const char frame : dragged) list.push_back({f.at(frame), Place(grouping, root, group, false)});
  commands::DropFrames target;
  target.representative = representative ? f.at(representative) : 0;
  target.category = category;
  return R(commands::DropFrameList(list, target));
}

inline const CommandCase kCommands[] = {
    {"HideFrame", [](Frames& f) { return R(commands::HideFrames(Ids{f['C']}, Subject::Frame)); }},
    {"HideGroup",
     [](Frames& f) { return R(commands::HideFrames(Ids{f['A'], f['C'], f['D'], f['E']}, Subject::Group)); }},
    {"ShowFrame", [](Frames& f) { return R(commands::ShowFrames(Ids{f['B']})); }},
    {"ShowGroup", [](Frames& f) { return R(commands::ShowFrames(Ids{f['A'], f['B'], f['D']})); }},
    {"ShowOnly", [](Frames& f) { return R(commands::ShowOnly(Ids{f['B'], f['D']})); }},
    {"Fit", [](Frames& f) { return R(commands::FitFrames(Ids{f['A'], f['C']})); }},
    {"MaximizeShown", [](Frames& f) { return R(commands::MaximizeFrame(f['A'])); }},
    {"MaximizeOffPaper", [](Frames& f) { return R(commands::MaximizeFrame(f['D'])); }},
    {"Restore", [](Frames& f) { return R(commands::RestoreFrame(f['C'])); }},
    {"Cascade",
     [](Frames& f) { return R(commands::ArrangeShownFrames(Ids{f['A'], f['C'], f['E']}, Arrangement::Cascade)); }},
    {"TileVertically",
     [](Frames& f) {
       return R(commands::ArrangeShownFrames(Ids{f['A'], f['C'], f['E']}, Arrangement::TileVertically));
     }},
    {"TileHorizontally",
     [](Frames& f) {
       return R(commands::ArrangeShownFrames(Ids{f['E'], f['A']}, Arrangement::TileHorizontally));
     }},
    {"PopFrame", [](Frames& f) { return R(commands::PopToFront(Ids{f['A']}, Subject::Frame)); }},
    {"PopGroup", [](Frames& f) { return R(commands::PopToFront(Ids{f['A'], f['C'], f['B']}, Subject::Group)); }},
    {"PushGroup", [](Frames& f) { return R(commands::PushToBack(Ids{f['E'], f['C'], f['D']})); }},
    {"MoveUp",
     [](Frames& f) { return R(commands::MoveWithinGroup(f['A'], Side::InFront, GroupingMode::Category)); }},
    {"MoveBack",
     [](Frames& f) { return R(commands::MoveWithinGroup(f['E'], Side::Behind, GroupingMode::LinkGroup)); }},
    {"EditCategory", [](Frames& f) { return R(commands::EditCategory(Ids{f['A'], f['D'], f['E']})); },
     "Wake"},
    {"DropCategoryOnLeaf",
     [](Frames& f) {
       return R(commands::DropFrame(Place(GroupingMode::Category, false, false, false), {f['E'], f['B'], "Flow"}));
     }},
    {"DropPlotTypeOnGroup",
     [](Frames& f) {
       return R(commands::DropFrame(Place(GroupingMode::PlotType, false, true, false), {f['A'], f['D'], ""}));
     }},
    {"DropLinkGroupOnLeaf",
     [](Frames& f) {
       return R(commands::DropFrame(Place(GroupingMode::LinkGroup, false, false, false), {f['E'], f['A'], ""}));
     }},
    {"DropOnRoot",
     [](Frames& f) {
       return R(commands::DropFrame(Place(GroupingMode::None, true, true, false), {f['A'], 0, ""}));
     }},
    {"DropBesideLeaf",
     [](Frames& f) {
       return R(commands::DropFrame(Place(GroupingMode::None, false, false, true), {f['E'], f['B'], ""}));
     }},
    // A and D into B's category, as a block behind B: ADBCE.
    {"DropSeveralCategoryOnLeaf",
     [](Frames& f) { return DropSeveral(f, GroupingMode::Category, false, false, {'A', 'D'}, 'B', "Flow"); }},
    // A becomes 2D (E is already), both in front of the group's frame D: BCDAE.
    {"DropSeveralPlotTypeOnGroup",
     [](Frames& f) { return DropSeveral(f, GroupingMode::PlotType, false, true, {'A', 'E'}, 'D', ""); }},
    // A and C into link group 2, in front of E: BDEAC.
    {"DropSeveralLinkGroupOnGroup",
     [](Frames& f) { return DropSeveral(f, GroupingMode::LinkGroup, false, true, {'A', 'C'}, 'E', ""); }},
    // The hidden B and the off-paper D to the front: ACEBD.
    {"DropSeveralOnRoot",
     [](Frames& f) { return DropSeveral(f, GroupingMode::None, true, true, {'B', 'D'}, 0, ""); }},
};

// ---- The host calls of a run, to strike ----------------------------------------

// The write operations whose refusal the host can be asked for.
inline std::optional<qvx::Fault> RefusalOf(const std::string& op) {
  if (op == "AuxDataSetStrItem") return qvx::Fault::AuxWriteRefused;
  if (op == "LinkingSetValue") return qvx::Fault::LinkGroupChangeRefused;
  if (op == "FrameSetPlotType") return qvx::Fault::PlotTypeChangeRefused;
  return std::nullopt;
}

// One call of a host operation to strike: the call-th (from 0) of op.
struct Strike {
  std::string op;
  int call = 0;
  bool read = false;
};

inline std::string Text(const Strike& strike) {
  return strike.op + " call " + std::to_string(strike.call + 1) + (strike.read ? " (a read)" : "");
}

// The calls of the run since ClearTrace worth striking: every call of a write
// operation, and every call of a read operation made after the first write (a
// read before any write only ends a command that changed nothing yet).
inline std::vector<Strike> StrikesOf() {
  std::map<std::string, qvx::CallKind> kinds;
  for (const qvx::CallCount& count : qvx::CallCounts()) kinds[count.op] = count.kind;
  const std::vector<qvx::TraceEntry> trace = qvx::Trace();
  EXPECT_EQ(static_cast<long long>(trace.size()), qvx::TotalCalls()) << "the trace kept every call";
  std::vector<Strike> strikes;
  std::map<std::string, int> calls;  // of each operation so far
  bool written = false;
  for (const qvx::TraceEntry& entry : trace) {
    const int call = calls[entry.op]++;
    const qvx::CallKind kind = kinds[entry.op];
    if (kind == qvx::CallKind::Write) written = true;
    if (kind == qvx::CallKind::Write || (written && kind == qvx::CallKind::Read)) {
      strikes.push_back({entry.op, call, kind == qvx::CallKind::Read});
    }
  }
  return strikes;
}

// Arms the strike: the host refuses the call, or the call throws.
inline void Arm(const Strike& strike, bool refuse, int times) {
  if (refuse) {
    ASSERT_TRUE(RefusalOf(strike.op).has_value());
    // A refusal counts the calls of the one operation it refuses.
    qvx::InjectFault(*RefusalOf(strike.op), times, {}, strike.call);
  } else {
    ASSERT_TRUE(qvx::InjectFault(qvx::Fault::ThrowFromCall, times, strike.op, strike.call));
  }
}

}  // namespace undo_layout
