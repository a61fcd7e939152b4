// Every command and drop is all or nothing: with the host refusing, or
// throwing from, the n-th call of any write operation the command makes, the
// layout ends either as the command would leave it or exactly as it was, and
// a command not done tells the user once. Where putting back fails too, the
// user is told the layout may be partly changed, and the log names what.
//
// The writes of each command are found by running it once without a fault;
// then every write call is struck in turn, once (the put back succeeds) and
// from then on (the put back is struck too).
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
#include "Messages.h"
#include "support/HostFixture.h"

namespace {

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
Frames MakeLayout() {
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

std::string Item(const qvx::Frame& frame, const std::string& name) {
  for (const qvx::AuxItem& item : frame.aux) {
    if (item.name == name) return item.value;
  }
  return "-";
}

std::string Number(double value) {
  char text[64];
  const std::to_chars_result result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

bool Logged(const std::string& text) {
  for (const std::string& line : qvx::LogLines()) {
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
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

struct CommandCase {
  const char* name;
  std::function<std::string(Frames&)> run;  // what the user is told
  const char* answer = nullptr;             // the answer to a prompt it asks
};

DropPlace Place(GroupingMode grouping, bool root, bool group, bool beside) {
  DropPlace place;
  place.grouping = grouping;
  place.targetIsRoot = root;
  place.targetIsGroup = group;
  place.targetBesideDragged = beside;
  return place;
}

const CommandCase kCommands[] = {
    {"HideFrame", [](Frames& f) { return commands::HideFrames(Ids{f['C']}, Subject::Frame).message; }},
    {"HideGroup",
     [](Frames& f) { return commands::HideFrames(Ids{f['A'], f['C'], f['D'], f['E']}, Subject::Group).message; }},
    {"ShowFrame", [](Frames& f) { return commands::ShowFrames(Ids{f['B']}).message; }},
    {"ShowGroup", [](Frames& f) { return commands::ShowFrames(Ids{f['A'], f['B'], f['D']}).message; }},
    {"ShowOnly", [](Frames& f) { return commands::ShowOnly(Ids{f['B'], f['D']}).message; }},
    {"Fit", [](Frames& f) { return commands::FitFrames(Ids{f['A'], f['C']}).message; }},
    {"MaximizeShown", [](Frames& f) { return commands::MaximizeFrame(f['A']).message; }},
    {"MaximizeOffPaper", [](Frames& f) { return commands::MaximizeFrame(f['D']).message; }},
    {"Restore", [](Frames& f) { return commands::RestoreFrame(f['C']).message; }},
    {"Cascade",
     [](Frames& f) { return commands::ArrangeShownFrames(Ids{f['A'], f['C'], f['E']}, Arrangement::Cascade).message; }},
    {"TileVertically",
     [](Frames& f) {
       return commands::ArrangeShownFrames(Ids{f['A'], f['C'], f['E']}, Arrangement::TileVertically).message;
     }},
    {"TileHorizontally",
     [](Frames& f) {
       return commands::ArrangeShownFrames(Ids{f['E'], f['A']}, Arrangement::TileHorizontally).message;
     }},
    {"PopFrame", [](Frames& f) { return commands::PopToFront(Ids{f['A']}, Subject::Frame).message; }},
    {"PopGroup", [](Frames& f) { return commands::PopToFront(Ids{f['A'], f['C'], f['B']}, Subject::Group).message; }},
    {"PushGroup", [](Frames& f) { return commands::PushToBack(Ids{f['E'], f['C'], f['D']}).message; }},
    {"MoveUp",
     [](Frames& f) { return commands::MoveWithinGroup(f['A'], Side::InFront, GroupingMode::Category).message; }},
    {"MoveBack",
     [](Frames& f) { return commands::MoveWithinGroup(f['E'], Side::Behind, GroupingMode::LinkGroup).message; }},
    {"EditCategory", [](Frames& f) { return commands::EditCategory(Ids{f['A'], f['D'], f['E']}).message; },
     "Wake"},
    {"DropCategoryOnLeaf",
     [](Frames& f) {
       return commands::DropFrame(Place(GroupingMode::Category, false, false, false), {f['E'], f['B'], "Flow"})
           .message;
     }},
    {"DropPlotTypeOnGroup",
     [](Frames& f) {
       return commands::DropFrame(Place(GroupingMode::PlotType, false, true, false), {f['A'], f['D'], ""}).message;
     }},
    {"DropLinkGroupOnLeaf",
     [](Frames& f) {
       return commands::DropFrame(Place(GroupingMode::LinkGroup, false, false, false), {f['E'], f['A'], ""})
           .message;
     }},
    {"DropOnRoot",
     [](Frames& f) {
       return commands::DropFrame(Place(GroupingMode::None, true, true, false), {f['A'], 0, ""}).message;
     }},
    {"DropBesideLeaf",
     [](Frames& f) {
       return commands::DropFrame(Place(GroupingMode::None, false, false, true), {f['E'], f['B'], ""}).message;
     }},
};

// The write operations whose refusal the host can be asked for.
std::optional<qvx::Fault> RefusalOf(const std::string& op) {
  if (op == "AuxDataSetStrItem") return qvx::Fault::AuxWriteRefused;
  if (op == "LinkingSetValue") return qvx::Fault::LinkGroupChangeRefused;
  if (op == "FrameSetPlotType") return qvx::Fault::PlotTypeChangeRefused;
  return std::nullopt;
}

class AllOrNothingTest : public ::testing::TestWithParam<CommandCase> {
 protected:
  void TearDown() override {
    qvx::SetResponder(nullptr);
    qvx::ClearFaults();
  }

  // Runs the command on a fresh layout, with the fault armed when given.
  std::string Run(Frames& frames, const std::function<void()>& arm) {
    frames = MakeLayout();
    responder = qvx::ScriptedResponder();
    if (GetParam().answer) responder.AnswerText(GetParam().answer);
    qvx::SetResponder(&responder);
    qvx::ClearTrace();
    if (arm) arm();
    std::string message;
    EXPECT_NO_THROW(message = GetParam().run(frames));
    qvx::ClearFaults();
    return message;
  }

  qvx::ScriptedResponder responder;
};

TEST_P(AllOrNothingTest, AFaultAtAnyWriteLeavesTheLayoutWholeOrAsItWas) {
  Frames frames;
  const Layout before = (MakeLayout(), Layout::Now());
  ASSERT_EQ(Run(frames, nullptr), "") << "without a fault the command is done";
  const Layout done = Layout::Now();
  std::map<std::string, long long> writes;
  for (const qvx::CallCount& count : qvx::CallCounts()) {
    if (count.kind == qvx::CallKind::Write) writes[count.op] = count.count;
  }
  ASSERT_FALSE(writes.empty());
  const bool changes = !done.IsAsItWas(before);
  int struck = 0;
  for (const auto& [op, count] : writes) {
    for (int n = 0; n < count; ++n) {
      for (const bool refuse : {false, true}) {
        const std::optional<qvx::Fault> refusal = RefusalOf(op);
        if (refuse && !refusal) continue;
        for (const int times : {1, -1}) {
          SCOPED_TRACE(op + " call " + std::to_string(n + 1) + (refuse ? " refused" : " throws") +
                       (times < 0 ? " from then on" : " once"));
          const std::string message = Run(frames, [&, op = op, n] {
            if (refuse) {
              qvx::InjectFault(*refusal, times, {}, n);
            } else {
              qvx::InjectFault(qvx::Fault::ThrowFromCall, times, op, n);
            }
          });
          ++struck;
          const Layout after = Layout::Now();
          ExpectHostAuditClean();
          EXPECT_EQ(qvx::ActiveFrame(), frames['B']) << "the user's frame is given back";
          const bool whole = after.IsAsItWas(done);
          const bool asItWas = after.IsAsItWas(before);
          const bool partly = message.find(Message::LayoutPartlyChanged) != std::string::npos;
          if (times == 1) {
            EXPECT_TRUE(whole || asItWas) << after.Text() << "\nwas " << before.Text();
            EXPECT_FALSE(partly) << message;
          } else {
            EXPECT_TRUE(whole || asItWas || partly) << after.Text() << "\n" << message;
          }
          if (partly) {
            EXPECT_TRUE(Logged("could not be put back as it was"));
          }
          if (asItWas && changes) {
            EXPECT_NE(message, "") << "a command not done tells the user";
          } else if (whole && changes) {
            EXPECT_EQ(message, "");
          }
        }
      }
    }
  }
  EXPECT_GT(struck, 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, AllOrNothingTest, ::testing::ValuesIn(kCommands),
                         [](const ::testing::TestParamInfo<CommandCase>& info) { return info.param.name; });

}  // namespace
