// The group label of a frame under each grouping mode, and the attributes a
// drop writes to move a frame into another group, against the real host.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <optional>
#include <string>

#include "FrameGroups.h"
#include "support/HostFixture.h"

namespace {

class FrameGroupsTest : public HostFixture {
 protected:
  static QvxUniqueID AddFrame(qvx::Frame frame) {
    const QvxUniqueID id = qvx::AddFrame(frame);
    EXPECT_NE(id, 0u);
    return id;
  }
  static std::string Label(QvxUniqueID id, GroupingMode mode) {
    std::string label = "(not reached)";
    HostLock lock;
    ActOnFrame(lock, id, [&](const ActiveFrame& frame) { label = GroupLabel(frame, mode); });
    return label;
  }
};

TEST_F(FrameGroupsTest, EachModeLabelsTheFrameByItsAttribute) {
  const QvxUniqueID titled = qvx::AddDataset("Pressure");
  const QvxUniqueID untitled = qvx::AddDataset(std::nullopt);
  qvx::Frame frame;
  frame.plotType = QvxPlotType_3D;
  frame.linkGroup = 7;
  frame.dataset = titled;
  frame.aux = {{"Category", "Aero"}};
  const QvxUniqueID a = AddFrame(frame);
  frame.plotType = QvxPlotType_Polar;
  frame.dataset = untitled;
  frame.aux = {{"ChartID", "Chart 9"}};
  const QvxUniqueID b = AddFrame(frame);
  frame.plotType = QvxPlotType_Sketch;
  frame.dataset = 0;
  frame.aux = {};
  const QvxUniqueID c = AddFrame(frame);
  frame.aux = {{"Category", ""}};
  const QvxUniqueID d = AddFrame(frame);

  struct Case {
    QvxUniqueID id;
    GroupingMode mode;
    std::string label;
  };
  const Case cases[] = {
      {a, GroupingMode::None, ""},
      {a, GroupingMode::Dataset, "Pressure: " + std::to_string(titled)},
      {b, GroupingMode::Dataset, "Id: " + std::to_string(untitled)},
      {c, GroupingMode::Dataset, "No Dataset"},
      {a, GroupingMode::PlotType, "3D"},
      {b, GroupingMode::PlotType, "Polar"},
      {c, GroupingMode::PlotType, "Sketch"},
      {a, GroupingMode::LinkGroup, "Link Group 7"},
      {a, GroupingMode::Category, "Aero"},
      {b, GroupingMode::Category, "Chart 9"},
      {c, GroupingMode::Category, "Uncategorized"},
      // An empty category: the leaf stands directly under the root.
      {d, GroupingMode::Category, ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(k.mode)) + " " + k.label);
    EXPECT_EQ(Label(k.id, k.mode), k.label);
  }
}

TEST(PlotTypeName, TheFiveTypesAndNoOther) {
  const char* const names[] = {"3D", "2D", "XY", "Sketch", "Polar"};
  for (int type = 1; type <= 5; ++type) EXPECT_STREQ(PlotTypeName(type), names[type - 1]);
  for (const int type : {0, 6, -1, 255}) EXPECT_EQ(PlotTypeName(type), nullptr) << type;
}

// A title too long for the 4,096-byte label buffer is cut at a character
// boundary inside the title, so the ": ID" part stays whole: the label is the
// longest such cut that fits 4,095 bytes. Characters of one to four bytes,
// with the limit falling on each byte of each width.
TEST_F(FrameGroupsTest, ALongTitleIsCutAtACharacterBoundary) {
  const char* const characters[] = {"a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x93\x88"};
  for (const char* character : characters) {
    const std::string one = character;
    for (size_t shift = 0; shift < one.size() + 1; ++shift) {
      SCOPED_TRACE(std::to_string(one.size()) + "-byte characters, shifted by " +
                   std::to_string(shift));
      std::string title(shift, 'x');
      while (title.size() < 5000) title += one;
      qvx::Frame frame;
      frame.dataset = qvx::AddDataset(title);
      const std::string suffix = ": " + std::to_string(frame.dataset);
      const std::string label = Label(AddFrame(frame), GroupingMode::Dataset);
      ASSERT_GT(label.size(), suffix.size());
      EXPECT_EQ(label.substr(label.size() - suffix.size()), suffix);
      const std::string kept = label.substr(0, label.size() - suffix.size());
      EXPECT_EQ(title.compare(0, kept.size(), kept), 0) << "a prefix of the title";
      EXPECT_LE(label.size(), 4095u);
      // The character after the cut would not have fitted.
      const size_t next = kept.size() < shift ? 1 : one.size();
      EXPECT_GT(label.size() + next, 4095u);
      EXPECT_TRUE(kept.size() < shift || (kept.size() - shift) % one.size() == 0)
          << "cut inside a character";
    }
  }
}

TEST_F(FrameGroupsTest, AShortTitleIsKeptWhole) {
  qvx::Frame frame;
  frame.dataset = qvx::AddDataset("Давление Ω");
  EXPECT_EQ(Label(AddFrame(frame), GroupingMode::Dataset),
            "Давление Ω: " + std::to_string(frame.dataset));
}

// ---- The attributes a drop writes ----------------------------------------------

TEST_F(FrameGroupsTest, PlotTypeAndLinkGroupAreReadAndWritten) {
  qvx::Frame frame;
  frame.dataset = qvx::AddDataset("D");
  const QvxUniqueID withData = AddFrame(frame);
  frame.dataset = 0;
  const QvxUniqueID without = AddFrame(frame);
  HostLock lock;
  ActOnFrame(lock, withData, [](const ActiveFrame& f) {
    EXPECT_TRUE(HasDataset(f));
    EXPECT_EQ(GetPlotType(f), QvxPlotType_XY);
    EXPECT_TRUE(SetPlotType(f, QvxPlotType_2D));
    EXPECT_EQ(GetPlotType(f), QvxPlotType_2D);
    EXPECT_EQ(GetLinkGroup(f), 1);
    EXPECT_TRUE(SetLinkGroup(f, 4));
    EXPECT_EQ(GetLinkGroup(f), 4);
    qvx::InjectFault(qvx::Fault::PlotTypeChangeRefused, 1);
    EXPECT_FALSE(SetPlotType(f, QvxPlotType_3D));
    qvx::InjectFault(qvx::Fault::LinkGroupChangeRefused, 1);
    EXPECT_FALSE(SetLinkGroup(f, 5));
    EXPECT_EQ(GetPlotType(f), QvxPlotType_2D);
    EXPECT_EQ(GetLinkGroup(f), 4);
  });
  ActOnFrame(lock, without, [](const ActiveFrame& f) { EXPECT_FALSE(HasDataset(f)); });
}

}  // namespace
