// Every command that moves frames, on varied layouts and lists: what the user
// sees afterwards follows the command's rule for each kind of frame, frames
// outside the list are untouched, the drawing order and the user's frame are
// kept, and the host sees a write only for a value that changes, and no change
// at all when nothing changed. Each command starts from the same layout.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Commands.h"
#include "FrameList.h"
#include "QXFrameMgmt.h"
#include "support/HostFixture.h"

namespace {

using commands::Arrangement;
using commands::Subject;
using Ids = std::vector<QvxUniqueID>;

const char* const kSavedItems[4] = {"FramePos.X", "FramePos.Y", "FramePos.Width",
                                    "FramePos.Height"};
constexpr PaperSize kPaper{11, 8.5};

std::string Num(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", v);
  return text;
}

// ---- Layouts ---------------------------------------------------------------------

// Every kind of frame the commands meet: shown ones, hidden ones with and
// without a way back, frames moved off the paper, maximized ones with and
// without a way back, half-saved rectangles, a frame large enough to stay
// shown when hidden, categories, and names used twice.
Ids MakeLayout(std::mt19937& random, int count) {
  const char* const names[] = {"Pressure", "Pressure", "XY", "Wing", "All Frames", "Notes"};
  Ids ids;
  std::uniform_real_distribution<double> onPaper(0.0, 8.0);
  for (int i = 0; i < count; ++i) {
    qvx::Frame frame;
    frame.name = names[random() % std::size(names)];
    frame.x = onPaper(random);
    frame.y = onPaper(random) * 0.8;
    frame.width = 1 + onPaper(random) / 4;
    frame.height = 1 + onPaper(random) / 4;
    auto saved = [&](double x, double y, int items = 4) {
      const double values[4] = {x, y, frame.width, frame.height};
      for (int k = 0; k < items; ++k) frame.aux.push_back({kSavedItems[k], Num(values[k])});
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
      case 7: frame.aux.push_back({"FramePos.IsMaximized", "yes"}); break;  // no way back
      case 8: saved(frame.x, frame.y, 2); frame.x = frame.y = -100; break;  // half saved
      case 9:  // too large to be hidden by moving it
        frame.width = frame.height = 120;
        saved(0.5, 0.5);
        frame.aux.push_back({"FramePos.IsMaximized", random() % 2 ? "FALSE" : "no"});
        break;
    }
    if (random() % 3 == 0) frame.aux.push_back({"Category", random() % 2 ? "Odd" : "Even"});
    std::sort(frame.aux.begin(), frame.aux.end(),
              [](const qvx::AuxItem& x, const qvx::AuxItem& y) { return x.name < y.name; });
    ids.push_back(qvx::AddFrame(frame));
    EXPECT_NE(ids.back(), 0u);
  }
  return ids;
}

// A list as a group gives it, in any order, sometimes with a frame the host
// no longer has (a tree not yet refreshed) or one listed twice.
Ids MakeList(std::mt19937& random, const Ids& ids) {
  Ids list;
  for (const QvxUniqueID id : ids) {
    if (random() % 3 != 0) list.push_back(id);
  }
  std::shuffle(list.begin(), list.end(), random);
  if (random() % 3 == 0) {
    list.insert(list.begin() + static_cast<long>(random() % (list.size() + 1)), kUnknownFrame);
  }
  if (!list.empty() && random() % 4 == 0) list.push_back(list[random() % list.size()]);
  return list;
}

// ---- A frame as the user and the layout file see it ----------------------------

struct Seen {
  Rect rect;
  std::map<std::string, std::string> items;

  bool Flagged() const {
    const auto found = items.find("FramePos.IsMaximized");
    if (found == items.end()) return false;
    std::string text = found->second;
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text != "FALSE" && text != "NO" && text != "OFF" && text != "0";
  }
  std::optional<Rect> Saved() const {
    double values[4] = {};
    for (int i = 0; i < 4; ++i) {
      const auto found = items.find(kSavedItems[i]);
      if (found == items.end()) return std::nullopt;
      values[i] = std::atof(found->second.c_str());
    }
    return Rect{values[0], values[1], values[2], values[3]};
  }
  bool operator==(const Seen&) const = default;
};

std::map<QvxUniqueID, Seen> SeeAll() {
  std::map<QvxUniqueID, Seen> all;
  for (const qvx::Frame& frame : qvx::Frames()) {
    Seen& seen = all[frame.id];
    seen.rect = {frame.x, frame.y, frame.width, frame.height};
    for (const qvx::AuxItem& item : frame.aux) seen.items[item.name] = item.value;
  }
  return all;
}

// Saved to the six decimals of its items.
void ExpectSavedAt(const Seen& seen, const Rect& at) {
  const std::optional<Rect> saved = seen.Saved();
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(Num(saved->x), Num(at.x));
  EXPECT_EQ(Num(saved->y), Num(at.y));
  EXPECT_EQ(Num(saved->width), Num(at.width));
  EXPECT_EQ(Num(saved->height), Num(at.height));
}

void ExpectSameItemsBut(const Seen& after, const Seen& before, const std::set<std::string>& but) {
  for (const auto& [name, text] : before.items) {
    if (!but.contains(name)) {
      EXPECT_EQ(after.items.count(name) ? after.items.at(name) : "-", text) << name;
    }
  }
}

// ---- What each kind of frame becomes ---------------------------------------------

// Hidden: at the hidden place with the size it would be restored to, no
// longer maximized, and where it stood saved when that was on the paper.
void ExpectHidden(const Seen& after, const Seen& before) {
  const std::optional<Rect> saved = before.Saved();
  const bool wayBack = saved && saved->width > 0 && saved->height > 0;
  const Rect place = before.Flagged() && wayBack ? *saved : before.rect;
  EXPECT_EQ(after.rect, HiddenRect(place));
  EXPECT_FALSE(after.Flagged());
  if (OverlapsPaper(place, kPaper)) {
    ExpectSavedAt(after, place);
  } else {
    ExpectSameItemsBut(after, before, {"FramePos.IsMaximized"});
  }
}

// Shown: a hidden frame goes back to its saved rectangle, or stays without
// one; a shown frame is left as it is, maximized or not.
void ExpectShown(const Seen& after, const Seen& before) {
  const std::optional<Rect> saved = before.Saved();
  if (OverlapsPaper(before.rect, kPaper) || !saved) {
    EXPECT_EQ(after, before);
    return;
  }
  EXPECT_EQ(after.rect, *saved);
  EXPECT_EQ(after.items, before.items);
}

// ---- Running a command ------------------------------------------------------------

struct Outcome {
  std::map<QvxUniqueID, Seen> before, after;
  Ids orderBefore, orderAfter;
  QvxUniqueID activeAfter = 0;
  std::string message;
  std::vector<int> changes;
  int rectWrites = 0, itemWrites = 0;

  // Values that differ between before and after.
  int ChangedRects() const {
    int n = 0;
    for (const auto& [id, seen] : before) n += after.count(id) && !(after.at(id).rect == seen.rect);
    return n;
  }
  // The item writes those changes take: the saved rectangle is written whole,
  // its four items at once.
  int ItemWritesOfTheChanges() const {
    int n = 0;
    for (const auto& [id, seen] : after) {
      bool savedChanged = false;
      for (const auto& [name, text] : seen.items) {
        const auto old = before.at(id).items.find(name);
        if (old != before.at(id).items.end() && old->second == text) continue;
        if (std::find(std::begin(kSavedItems), std::end(kSavedItems), name) != std::end(kSavedItems)) {
          savedChanged = true;
        } else {
          ++n;
        }
      }
      if (savedChanged) n += 4;
    }
    return n;
  }
};

// The layout as it stood before a command, put back through the host's
// control interface (a layout file would take its identifiers along too, but
// reading one costs far more).
struct Snapshot {
  std::vector<qvx::Frame> frames;
  Ids order;
  qvx::View view;

  static Snapshot Take() { return {qvx::Frames(), qvx::DrawingOrder(), qvx::CurrentView()}; }
  void PutBack() const {
    for (const qvx::Frame& frame : frames) {
      EXPECT_TRUE(qvx::MoveFrame(frame.id, frame.x, frame.y));
      EXPECT_TRUE(qvx::ResizeFrame(frame.id, frame.width, frame.height));
      const qvx::Frame now = qvx::FindFrame(frame.id).value();
      for (const qvx::AuxItem& item : now.aux) {
        const bool kept = std::any_of(frame.aux.begin(), frame.aux.end(),
                                      [&](const qvx::AuxItem& old) { return old.name == item.name; });
        if (!kept) {
          EXPECT_TRUE(qvx::RemoveFrameAux(frame.id, item.name));
        }
      }
      for (const qvx::AuxItem& item : frame.aux) EXPECT_TRUE(qvx::SetFrameAux(frame.id, item));
    }
    for (const QvxUniqueID id : order) QvxUtilFramePopByUniqueID(id);
    EXPECT_TRUE(qvx::SetView(view));
    EXPECT_EQ(qvx::DrawingOrder(), order);
  }
};

class VariedLayoutsTest : public HostFixture {
 protected:
  // Puts the layout back, makes the user's frame active, runs, and records.
  Outcome Execute(const std::function<commands::CommandResult()>& command) {
    layout.PutBack();
    EXPECT_TRUE(qvx::ActivateFrame(user));
    Outcome run;
    run.before = SeeAll();
    run.orderBefore = qvx::DrawingOrder();
    qvx::ClearTrace();
    qvx::SetStateChangeObserver([&run](int code) { run.changes.push_back(code); });
    run.message = command().message;
    qvx::SetStateChangeObserver(nullptr);
    run.rectWrites = Calls("FrameSetPosAndSize");
    run.itemWrites = Calls("AuxDataSetStrItem");
    run.after = SeeAll();
    run.orderAfter = qvx::DrawingOrder();
    run.activeAfter = qvx::ActiveFrame();
    ExpectBalanced();
    // What the host is asked to write is what changes.
    EXPECT_EQ(run.rectWrites, run.ChangedRects());
    EXPECT_EQ(run.itemWrites, run.ItemWritesOfTheChanges());
    if (run.before == run.after && run.orderBefore == run.orderAfter) {
      // The fits of the view report a change of the view, whatever it was.
      std::erase(run.changes, QvxStateChange_View);
      EXPECT_EQ(run.changes, std::vector<int>{}) << "nothing changed, nothing reported";
    }
    return run;
  }

  // The listed frames the host has, each once, in list order.
  Ids Existing(const Ids& list) const {
    Ids existing;
    for (const QvxUniqueID id : commands::UniqueFrames(list)) {
      if (qvx::FindFrame(id)) existing.push_back(id);
    }
    return existing;
  }

  Snapshot layout;
  QvxUniqueID user = 0;
};

void ExpectUntouchedBut(const Outcome& run, const Ids& touched) {
  for (const auto& [id, seen] : run.before) {
    if (std::find(touched.begin(), touched.end(), id) == touched.end()) {
      EXPECT_EQ(run.after.at(id), seen) << "frame " << id << " is not the command's";
    }
  }
}

void ExpectKept(const Outcome& run, QvxUniqueID user) {
  EXPECT_EQ(run.orderAfter, run.orderBefore);
  EXPECT_EQ(run.activeAfter, user);
}

TEST_F(VariedLayoutsTest, EveryFrameFollowsItsCommandsRule) {
  for (unsigned seed = 1; seed <= 30; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ResetTestHost();
    const Ids ids = MakeLayout(random, 3 + static_cast<int>(random() % 20));
    if (seed % 5 == 0) {
      ASSERT_TRUE(qvx::SetWorkAreaSize(640, 480));  // the maximized ones no longer fit
    }
    layout = Snapshot::Take();
    user = ids[random() % ids.size()];
    const Ids list = MakeList(random, ids);
    const Ids existing = Existing(list);
    const QvxUniqueID one = list.empty() ? ids[0] : list[0];

    {
      SCOPED_TRACE("Hide Group");
      const Outcome run = Execute([&] { return commands::HideFrames(list, Subject::Group); });
      ExpectKept(run, user);
      ExpectUntouchedBut(run, existing);
      for (const QvxUniqueID id : existing) ExpectHidden(run.after.at(id), run.before.at(id));
      EXPECT_EQ(run.message, "");
    }
    {
      SCOPED_TRACE("Show Group");
      const Outcome run = Execute([&] { return commands::ShowFrames(list); });
      ExpectKept(run, user);
      ExpectUntouchedBut(run, existing);
      for (const QvxUniqueID id : existing) ExpectShown(run.after.at(id), run.before.at(id));
    }
    {
      SCOPED_TRACE("Show Only");
      const Outcome run = Execute([&] { return commands::ShowOnly(list); });
      ExpectKept(run, user);
      for (const auto& [id, before] : run.before) {
        if (std::find(existing.begin(), existing.end(), id) != existing.end()) {
          ExpectShown(run.after.at(id), before);
        } else {
          ExpectHidden(run.after.at(id), before);
        }
      }
    }
    {
      SCOPED_TRACE("Maximize");
      const Outcome run = Execute([&] { return commands::MaximizeFrame(one); });
      ExpectKept(run, user);
      ExpectUntouchedBut(run, Ids{one});
      if (run.before.count(one)) {
        HostLock lock;
        const Rect m = CQXFrameMgmt::GetMaximizedRect(lock).value();
        const Seen& before = run.before.at(one);
        const Seen& after = run.after.at(one);
        EXPECT_EQ(after.rect, m);
        // Already at the maximized rectangle: a frame not flagged stays so.
        EXPECT_EQ(after.Flagged(), before.Flagged() || !(before.rect == m));
        const bool keepsItsWayBack =
            before.Flagged() || (!OverlapsPaper(before.rect, kPaper) && before.Saved());
        if (keepsItsWayBack) {
          ExpectSameItemsBut(after, before, {"FramePos.IsMaximized"});
        } else {
          ExpectSavedAt(after, before.rect);
        }
      }
    }
    {
      SCOPED_TRACE("Restore");
      const Outcome run = Execute([&] { return commands::RestoreFrame(one); });
      ExpectKept(run, user);
      ExpectUntouchedBut(run, Ids{one});
      if (run.before.count(one) && run.before.at(one).Flagged()) {
        const Seen& before = run.before.at(one);
        const Seen& after = run.after.at(one);
        EXPECT_FALSE(after.Flagged());
        const std::optional<Rect> saved = before.Saved();
        EXPECT_EQ(after.rect, saved && saved->width > 0 && saved->height > 0 ? *saved : before.rect);
      } else if (run.before.count(one)) {
        EXPECT_EQ(run.after.at(one), run.before.at(one));
      }
    }
    for (const Arrangement arrangement :
         {Arrangement::Cascade, Arrangement::TileVertically, Arrangement::TileHorizontally}) {
      SCOPED_TRACE("Arrangement " + std::to_string(static_cast<int>(arrangement)));
      const Outcome run = Execute([&] { return commands::ArrangeShownFrames(list, arrangement); });
      EXPECT_EQ(run.orderAfter, run.orderBefore);
      // The frames of the list that are shown, or gone (each still takes its
      // place), in list order.
      Ids places;
      for (const QvxUniqueID id : commands::UniqueFrames(list)) {
        if (!run.before.count(id) || OverlapsPaper(run.before.at(id).rect, kPaper)) places.push_back(id);
      }
      const auto count = static_cast<int32_t>(places.size());
      const std::optional<std::vector<Rect>> rects =
          arrangement == Arrangement::Cascade
              ? CQXFrameMgmt::CascadeRects(count, kPaper)
              : CQXFrameMgmt::TileRects(count, arrangement == Arrangement::TileHorizontally, kPaper);
      ASSERT_TRUE(rects.has_value());
      Ids placed;
      for (size_t i = 0; i < places.size(); ++i) {
        if (!run.before.count(places[i])) continue;
        placed.push_back(places[i]);
        const Seen& before = run.before.at(places[i]);
        const Seen& after = run.after.at(places[i]);
        EXPECT_EQ(after.rect, (*rects)[i]);
        EXPECT_FALSE(after.Flagged());
        ExpectSameItemsBut(after, before, {"FramePos.IsMaximized"});
      }
      ExpectUntouchedBut(run, placed);
      if (placed.empty()) {
        EXPECT_NE(run.message, "");
        EXPECT_EQ(run.activeAfter, user);
      } else {
        EXPECT_EQ(run.message, "");
        EXPECT_EQ(run.activeAfter, arrangement == Arrangement::Cascade ? placed.front() : user);
      }
    }
    {
      SCOPED_TRACE("Fit");
      const Outcome run = Execute([&] { return commands::FitFrames(list); });
      ExpectKept(run, user);
      ExpectUntouchedBut(run, Ids{});
      EXPECT_TRUE(qvx::PickedFrames().empty());
    }
    // The listed frames in front of the others, or behind them, in list
    // order from the front; the others in their order.
    for (const bool pop : {true, false}) {
      SCOPED_TRACE(pop ? "Pop to Front" : "Push to Back");
      const Outcome run = Execute([&] {
        return pop ? commands::PopToFront(list, Subject::Group) : commands::PushToBack(list);
      });
      Ids others;
      for (const QvxUniqueID id : run.orderBefore) {
        if (std::find(existing.begin(), existing.end(), id) == existing.end()) others.push_back(id);
      }
      const Ids listedBackToFront(existing.rbegin(), existing.rend());
      Ids expected = pop ? others : listedBackToFront;
      const Ids& rest = pop ? listedBackToFront : others;
      expected.insert(expected.end(), rest.begin(), rest.end());
      EXPECT_EQ(run.orderAfter, expected);
      EXPECT_EQ(run.activeAfter, user);
      ExpectUntouchedBut(run, Ids{});
    }
  }
}

}  // namespace
