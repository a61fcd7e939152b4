// The frame commands reach each listed frame by its identifier and test it
// for being shown without a walk over all frames per entry. That may change
// only the host's reads: every write, in its order, the results, and the
// host's state afterwards (frames, saved rectangles and flags, drawing order,
// active frame, picked frames, view) must be what the earlier step-by-step
// algorithms gave. Each case runs both on the same layout, loaded afresh from
// one file, and compares.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "BusyScope.h"
#include "HostFixture.h"
#include "HostGuards.h"
#include "QXFrameMgmt.h"
#include "QXVarnelAuxData.h"
#include "support/HostRecording.h"

namespace {

// ---- The earlier algorithms, as the operations ran them step by step ----------

namespace before {

// The shown test as a lightweight walk over all frames.
bool IsFrameShown(QvxUniqueID id) {
  bool shown = true;
  WholeLayoutPass([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited != id) return;
      double x = 0, y = 0, width = 0, height = 0;
      QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
      double paperWidth = 0, paperHeight = 0;
      QvxUtilPaperGetDimensions(&paperWidth, &paperHeight);
      shown = CQXFrameMgmt::OverlapsPaper(x, y, width, height, paperWidth, paperHeight);
    });
  });
  return shown;
}

// The category read as a lightweight walk over all frames.
std::string FrameCategory(QvxUniqueID id) {
  bool read = false;
  HostString text;
  WholeLayoutPass([&] {
    LightweightWalk([&](QvxUniqueID visited, int) {
      if (visited == id) read = CQXVarnelAuxData().GetCategory(text);
    });
  });
  return std::to_string(read) + text.CStr();
}

void ShowFrame(QvxUniqueID id) {
  CQXFrameMgmt frames;
  WholeLayoutPass([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (visited != id || IsFrameShown(id)) return;
      double x = 0, y = 0, width = 0, height = 0;
      if (frames.GetSavedRect(id, x, y, width, height)) {
        QvxUtilFrameSetPosAndSize(x, y, width, height);
      }
    });
  });
}

bool RememberFramePosition(QvxUniqueID id) {
  CQXFrameMgmt frames;
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return true;
  if (!IsFrameShown(id) || frames.IsFrameMaximized(id)) return true;
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  return frames.SetSavedRect(id, x, y, width, height);
}

bool HideVisited(QvxUniqueID id) {
  CQXFrameMgmt frames;
  if (frames.IsFrameMaximized(id) && !frames.RestoreFrame(id)) return false;
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  if (!RememberFramePosition(id)) return false;
  QvxUtilFrameSetPosAndSize(-100.0, -100.0, width, height);
  return true;
}

bool HideFrame(QvxUniqueID id) {
  bool hidden = true;
  GuardedWalk([&] {
    CountedWalk([&](QvxUniqueID visited, int) {
      if (visited == id) hidden = HideVisited(id);
    });
  });
  return hidden;
}

bool HideAllFrames() {
  bool allHidden = true;
  GuardedWalk([&] {
    CountedWalk([&](QvxUniqueID visited, int) { allHidden = HideVisited(visited) && allHidden; });
  });
  return allHidden;
}

std::vector<QvxUniqueID> ShownFrames(const std::vector<QvxUniqueID>& ids) {
  std::vector<QvxUniqueID> shown;
  for (QvxUniqueID id : ids) {
    if (IsFrameShown(id)) shown.push_back(id);
  }
  return shown;
}

void FitFramesToWorkArea(const std::vector<QvxUniqueID>& ids) {
  BusyScope busy;
  QvxUtilPickDeselectAll();
  for (QvxUniqueID id : ids) {
    if (IsFrameShown(id)) QvxUtilPickAddFrameByUniqueID(true, id);
  }
  QvxUtilWorkViewFitSelectFrames();
  QvxUtilPickDeselectAll();
}

bool MaximizeFrame(QvxUniqueID id) {
  CQXFrameMgmt frames;
  LockGuard lock;
  ActiveFrameState active;
  if (!QvxUtilFrameActivateByUniqueID(id)) return true;
  const bool wasMaximized = frames.IsFrameMaximized(id);
  double x = 0, y = 0, width = 0, height = 0;
  QvxUtilFrameGetPosAndSize(&x, &y, &width, &height);
  if (!wasMaximized) {
    double sx = 0, sy = 0, sw = 0, sh = 0;
    const bool keepSaved = !IsFrameShown(id) && frames.GetSavedRect(id, sx, sy, sw, sh);
    if (!keepSaved && !frames.SetSavedRect(id, x, y, width, height)) return false;
  }
  int areaWidth = 0, areaHeight = 0;
  QvxUtilWorkAreaGetDimensions(&areaWidth, &areaHeight);
  const double xm = QvxUtilConvertXPosition(4, 3, 1.0);
  const double ym = QvxUtilConvertYPosition(4, 3, 1.0);
  const double wm = QvxUtilConvertXDimension(4, 3, static_cast<double>(areaWidth - 2));
  const double hm = QvxUtilConvertYDimension(4, 3, static_cast<double>(areaHeight - 2));
  if ((x == xm && y == ym && width == wm && height == hm) ||
      !QvxUtilFrameSetPosAndSize(xm, ym, wm, hm)) {
    return true;
  }
  if (!frames.SetMaximizedFlag(id, true) && !wasMaximized) {
    QvxUtilFrameSetPosAndSize(x, y, width, height);
    return false;
  }
  return true;
}

}  // namespace before

// ---- Layouts -----------------------------------------------------------------------

const char* const kNames[] = {"Pressure", "Pressure", "XY", "Wing", "All Frames", "Notes"};

std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

// A layout of every kind of frame the commands meet: shown ones, hidden ones
// with and without a saved rectangle, frames moved off the paper, maximized
// ones with and without a way back, half-saved rectangles, a frame large
// enough to stay shown when hidden, and names used twice.
std::vector<QvxUniqueID> MakeLayout(std::mt19937& random, int count) {
  std::vector<QvxUniqueID> ids;
  std::uniform_real_distribution<double> onPaper(0.0, 8.0);
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame;
    frame.name = kNames[random() % std::size(kNames)];
    frame.x = onPaper(random);
    frame.y = onPaper(random) * 0.8;
    frame.width = 1 + onPaper(random) / 4;
    frame.height = 1 + onPaper(random) / 4;
    auto saved = [&](double x, double y, int items = 4) {
      const double values[4] = {x, y, frame.width, frame.height};
      const char* names[4] = {"FramePos.X", "FramePos.Y", "FramePos.Width", "FramePos.Height"};
      for (int k = 0; k < items; ++k) frame.aux.push_back({names[k], Num(values[k])});
    };
    switch (random() % 10) {
      case 0: break;  // shown, nothing saved
      case 1: saved(frame.x, frame.y); break;
      case 2: saved(frame.x, frame.y); frame.x = frame.y = -100; break;  // hidden by the add-on
      case 3: frame.x = frame.y = -100; break;                           // hidden, no way back
      case 4: frame.x = 20; break;                                       // moved off the paper
      case 5: saved(25, 3); frame.x = 20; break;                         // off, saved off too
      case 6:  // maximized, with its way back
        saved(frame.x, frame.y);
        frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
        frame.x = frame.y = -0.4;
        frame.width = 11.8;
        frame.height = 8.9;
        break;
      case 7: frame.aux.push_back({"FramePos.IsMaximized", "TRUE"}); break;  // no way back
      case 8: saved(frame.x, frame.y, 2); frame.x = frame.y = -100; break;    // half saved
      case 9:  // too large to be hidden by moving it
        frame.width = frame.height = 120;
        saved(0.5, 0.5);
        frame.aux.push_back({"FramePos.IsMaximized", random() % 2 ? "FALSE" : "no"});
        break;
    }
    const QvxUniqueID id = qvx::AddFrame(frame);
    EXPECT_NE(id, 0u);
    ids.push_back(id);
  }
  return ids;
}

// A list as a group gives it, in any order, sometimes with an identifier no
// frame has (a stale tree) or a frame listed twice.
std::vector<QvxUniqueID> MakeList(std::mt19937& random, const std::vector<QvxUniqueID>& ids) {
  std::vector<QvxUniqueID> list;
  for (QvxUniqueID id : ids) {
    if (random() % 3 != 0) list.push_back(id);
  }
  std::shuffle(list.begin(), list.end(), random);
  if (random() % 3 == 0) {
    const auto at = static_cast<long>(random() % (list.size() + 1));
    list.insert(list.begin() + at, 0x7777777777ull);
  }
  if (!list.empty() && random() % 4 == 0) list.push_back(list[random() % list.size()]);
  return list;
}

// ---- What the host saw ----------------------------------------------------------------

// The calls that change what the user or a saved layout has, with arguments,
// in order. Walk steps, activations, locks and drawing brackets only serve to
// read or are balanced within the command.
const std::set<std::string> kWrites = {
    "FrameSetPosAndSize", "AuxDataSetStrItem",       "FrameDeleteActive",
    "FramePopByUniqueID", "FramePushByUniqueID",     "PickAddFrameByUniqueID",
    "PickDeselectAll",    "WorkViewFitSelectFrames", "WorkViewFitPaper",
    "DialogMessageBox",   "DialogGetSimpleText",     "PleaseWait",
};

struct Outcome : HostRecording {
  std::string state;
  std::string result;
};

std::string State() {
  std::ostringstream out;
  out.precision(17);
  for (const qvx::Frame& f : qvx::Frames()) {
    out << f.id << " \"" << f.name << "\" " << f.x << ' ' << f.y << ' ' << f.width << ' '
        << f.height;
    for (const qvx::AuxItem& item : f.aux) out << ' ' << item.name << '=' << item.value;
    out << '\n';
  }
  out << "active " << qvx::ActiveFrame() << "\npicked";
  for (QvxUniqueID id : qvx::PickedFrames()) out << ' ' << id;
  const qvx::View view = qvx::CurrentView();
  out << "\nview " << view.zoom << ' ' << view.offsetX << ' ' << view.offsetY << '\n';
  return out.str();
}

class BatchEquivalenceTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    // A name of its own: runs of this test in other builds may share the folder.
    path = ::testing::TempDir() + "varnel_batch_equivalence_" +
           std::to_string(std::random_device{}()) + ".json";
  }
  void TearDown() override {
    std::remove(path.c_str());
    HostFixture::TearDown();
  }

  // Loads the layout afresh, arms the refusal, runs, and records.
  Outcome Run(const std::function<std::string()>& command, int refuseAfter) {
    const std::optional<std::string> error = qvx::LoadLayout(path);
    EXPECT_FALSE(error) << *error;
    if (refuseAfter >= 0) qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1, {}, refuseAfter);
    Outcome outcome;
    RecordHost(kWrites, outcome, [&] { outcome.result = command(); });
    qvx::ClearFaults();
    outcome.state = State();
    ExpectBalanced();
    return outcome;
  }

  void ExpectSame(const char* name, const std::function<std::string()>& earlier,
                  const std::function<std::string()>& now, int refuseAfter) {
    SCOPED_TRACE(name);
    const Outcome a = Run(earlier, refuseAfter);
    const Outcome b = Run(now, refuseAfter);
    EXPECT_EQ(a.writes, b.writes);
    EXPECT_EQ(a.stateChanges, b.stateChanges);
    EXPECT_EQ(a.state, b.state);
    EXPECT_EQ(a.result, b.result);
    EXPECT_LE(b.calls, a.calls) << "fewer host calls, never more";
  }

  std::string path;
};

std::string Flag(bool value) { return value ? "true" : "false"; }

std::vector<QvxUniqueID> LastToFirst(const std::vector<QvxUniqueID>& list) {
  return {list.rbegin(), list.rend()};
}

TEST_F(BatchEquivalenceTest, TheCommandsDoWhatTheEarlierAlgorithmsDid) {
  for (unsigned seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    qvx::ResetHost();
    AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
    const std::vector<QvxUniqueID> ids = MakeLayout(random, 4 + static_cast<int>(random() % 20));
    ASSERT_TRUE(qvx::ActivateFrame(ids[random() % ids.size()]));
    // Categories on a third of the frames, "ChartID" alone on another third.
    for (size_t k = 0; k < ids.size(); ++k) {
      qvx::AuxItem item{"Category", k % 2 ? "Odd" : "Even"};
      if (k % 3 == 1) item = {"ChartID", "Chart"};
      if (k % 3 != 2) {
        ASSERT_TRUE(qvx::SetFrameAux(ids[k], item));
      }
    }
    if (seed % 5 == 0) {
      ASSERT_TRUE(qvx::SetWorkAreaSize(640, 480));  // maximized ones re-fit
    }
    ASSERT_FALSE(qvx::SaveLayout(path));
    const std::vector<QvxUniqueID> list = MakeList(random, ids);
    const std::vector<QvxUniqueID> reversed = LastToFirst(list);
    const QvxUniqueID one = list.empty() ? ids[0] : list[0];
    const auto count = static_cast<int32_t>(list.size());
    // No refusal, or the host refusing one auxiliary write somewhere.
    const int refuseAfter = seed % 3 == 0 ? static_cast<int>(random() % 12) : -1;

    ExpectSame("Show Group", [&] {
      LockGuard lock;
      DrawingBracket drawing;
      for (QvxUniqueID id : reversed) before::ShowFrame(id);
      return std::string();
    }, [&] {
      LockGuard lock;
      DrawingBracket drawing;
      CQXFrameMgmt().ShowFrames(reversed.data(), count);
      return std::string();
    }, refuseAfter);

    ExpectSame("Hide Group", [&] {
      LockGuard lock;
      DrawingBracket drawing;
      bool all = true;
      for (QvxUniqueID id : list) all = before::HideFrame(id) && all;
      return Flag(all);
    }, [&] {
      LockGuard lock;
      DrawingBracket drawing;
      return Flag(CQXFrameMgmt().HideFrames(list.data(), count));
    }, refuseAfter);

    ExpectSame("Show Only of a group", [&] {
      LockGuard lock;
      DrawingBracket drawing;
      const bool all = before::HideAllFrames();
      for (QvxUniqueID id : reversed) before::ShowFrame(id);
      return Flag(all);
    }, [&] {
      LockGuard lock;
      DrawingBracket drawing;
      CQXFrameMgmt frames;
      const bool all = frames.HideAllFrames();
      frames.ShowFrames(reversed.data(), count);
      return Flag(all);
    }, refuseAfter);

    ExpectSame("Show Only of a frame", [&] {
      LockGuard lock;
      DrawingBracket drawing;
      const bool all = before::HideAllFrames();
      before::ShowFrame(one);
      return Flag(all);
    }, [&] {
      LockGuard lock;
      DrawingBracket drawing;
      CQXFrameMgmt frames;
      const bool all = frames.HideAllFrames();
      frames.ShowFrame(one);
      return Flag(all);
    }, refuseAfter);

    // Alone, as Show Frame and Hide Frame run them, and in the pre-draw
    // upkeep's kind of call, without a lock held around them.
    ExpectSame("Show Frame", [&] { before::ShowFrame(one); return std::string(); },
               [&] { CQXFrameMgmt().ShowFrame(one); return std::string(); }, refuseAfter);
    ExpectSame("Hide Frame", [&] { return Flag(before::HideFrame(one)); },
               [&] { return Flag(CQXFrameMgmt().HideFrame(one)); }, refuseAfter);
    ExpectSame("Hide All", [&] { return Flag(before::HideAllFrames()); },
               [&] { return Flag(CQXFrameMgmt().HideAllFrames()); }, refuseAfter);

    ExpectSame("Fit of a group", [&] {
      LockGuard lock;
      before::FitFramesToWorkArea(list);
      return std::string();
    }, [&] {
      LockGuard lock;
      CQXFrameMgmt().FitFramesToWorkArea(list.data(), count);
      return std::string();
    }, -1);

    for (int arrangement = 0; arrangement < 3; ++arrangement) {
      auto arrange = [arrangement](const std::vector<QvxUniqueID>& shown) {
        CQXFrameMgmt frames;
        const auto n = static_cast<int32_t>(shown.size());
        if (shown.empty()) return std::string("none shown");
        CQXFrameMgmt::ArrangeResult result = CQXFrameMgmt::ArrangeResult::Arranged;
        switch (arrangement) {
          case 0: result = frames.CascadeFrames(shown.data(), n); break;
          case 1: result = frames.TileFramesVertically(shown.data(), n); break;
          default: result = frames.TileFramesHorizontally(shown.data(), n); break;
        }
        return std::to_string(static_cast<int>(result));
      };
      ExpectSame(arrangement == 0 ? "Cascade" : "Tile", [&] {
        LockGuard lock;
        return arrange(before::ShownFrames(list));
      }, [&] {
        LockGuard lock;
        return arrange(CQXFrameMgmt().ShownFrames(list.data(), count));
      }, refuseAfter);
    }

    // The look-ups by identifier, locked by their caller or not.
    for (const bool locked : {false, true}) {
      const auto lockedIf = [locked](const std::function<std::string()>& read) {
        std::optional<LockGuard> lock;
        if (locked) lock.emplace();
        return read();
      };
      ExpectSame("Shown test",
                 [&] { return lockedIf([&] { return Flag(before::IsFrameShown(one)); }); },
                 [&] { return lockedIf([&] { return Flag(CQXFrameMgmt().IsFrameShown(one)); }); },
                 -1);
      ExpectSame("Category of a frame",
                 [&] { return lockedIf([&] { return before::FrameCategory(one); }); },
                 [&] {
                   return lockedIf([&] {
                     HostString text;
                     const bool read = CQXVarnelAuxData().GetFrameCategory(one, text);
                     return std::to_string(read) + text.CStr();
                   });
                 },
                 -1);
    }

    ExpectSame("Remember", [&] { return Flag(before::RememberFramePosition(one)); },
               [&] { return Flag(CQXFrameMgmt().RememberFramePosition(one)); }, refuseAfter);
    ExpectSame("Maximize", [&] { return Flag(before::MaximizeFrame(one)); },
               [&] { return Flag(CQXFrameMgmt().MaximizeFrame(one)); }, refuseAfter);

    ExpectSame("Pre-draw upkeep", [&] {
      CQXFrameMgmt frames;
      GuardedWalk([&] {
        CountedWalk([&](QvxUniqueID id, int) {
          if (frames.IsFrameMaximized(id)) before::MaximizeFrame(id);
        });
      });
      return std::string();
    }, [&] {
      PreDrawUpkeep();
      return std::string();
    }, -1);
  }
}

}  // namespace

namespace {

// ---- Host calls in proportion to the layout -------------------------------------

// N frames of which every second one is hidden with a saved rectangle and
// every fourth maximized; the list is every frame.
std::vector<QvxUniqueID> Layout(int n) {
  qvx::ResetHost();
  AddOnID = QvxUtilAddOnRegister(100, "Varnel", "1.0", "Varnel tests");
  std::vector<QvxUniqueID> ids;
  for (int i = 0; i < n; ++i) {
    qvx::Frame frame;
    frame.name = "F";
    frame.x = 1;
    frame.y = 1;
    frame.width = frame.height = 2;
    frame.aux = {{"FramePos.Height", "2"}, {"FramePos.Width", "2"}, {"FramePos.X", "3"},
                 {"FramePos.Y", "3"}};
    if (i % 2 == 1) frame.x = frame.y = -100;
    if (i % 4 == 0) frame.aux.push_back({"FramePos.IsMaximized", "TRUE"});
    ids.push_back(qvx::AddFrame(frame));
  }
  return ids;
}

struct Counted {
  const char* name;
  std::function<void(const std::vector<QvxUniqueID>&)> command;
};

int32_t Size(const std::vector<QvxUniqueID>& ids) { return static_cast<int32_t>(ids.size()); }

const Counted kCounted[] = {
    {"Show Group", [](const auto& ids) { CQXFrameMgmt().ShowFrames(ids.data(), Size(ids)); }},
    {"Hide Group", [](const auto& ids) { CQXFrameMgmt().HideFrames(ids.data(), Size(ids)); }},
    {"Hide All", [](const auto&) { CQXFrameMgmt().HideAllFrames(); }},
    {"Show Frame", [](const auto& ids) { CQXFrameMgmt().ShowFrame(ids[1]); }},
    {"Fit", [](const auto& ids) { CQXFrameMgmt().FitFramesToWorkArea(ids.data(), Size(ids)); }},
    {"Shown of the list",
     [](const auto& ids) { CQXFrameMgmt().ShownFrames(ids.data(), Size(ids)); }},
    {"Upkeep", [](const auto&) { PreDrawUpkeep(); }},
};

// Each command's host calls grow by the same amount for every 100 frames
// added: a constant number of calls per frame (and per maximized frame, a
// quarter of them here), where the earlier algorithms walked over all frames
// once for each listed frame, and the upkeep once for each maximized one.
// Showing one frame costs the same at any size.
TEST(HostCalls, GrowInProportionToTheFrames) {
  for (const Counted& c : kCounted) {
    SCOPED_TRACE(c.name);
    long long calls[3] = {};
    for (int k = 0; k < 3; ++k) {
      const std::vector<QvxUniqueID> ids = Layout(100 << k);
      qvx::ClearTrace();
      c.command(ids);
      calls[k] = qvx::TotalCalls();
    }
    EXPECT_EQ(calls[2] - calls[1], 2 * (calls[1] - calls[0]))
        << calls[0] << ", " << calls[1] << ", " << calls[2] << " at 100, 200, 400 frames";
  }
}

}  // namespace
