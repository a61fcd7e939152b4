// Datasets, link groups and auxiliary data of the active frame.
#include "host_test_support.h"

#include <map>

namespace {

using host_test::Delivered;
using host_test::HostTest;

// Checks how the host stores and hands out auxiliary items, datasets, link groups and plot types,
// calling the add-on's QvxUtil functions and comparing with the host's own view through qvx. Most
// add-on calls here act on the active frame, so a test activates the frame it means or relies on
// the last one made. Text comes back as a host string that the caller must free; TakeText copies
// it first and then frees it. The audit's string count shows whether every string was given back.
std::string TakeText(QvxArbParam value) {
  char* text = reinterpret_cast<char*>(value);
  std::string copy = text;
  QvxUtilStringDealloc(&text);
  return copy;
}

TEST_F(HostTest, TextItemsComeBackAsHostStringsWithTheirRetainFlag) {
  MakeFrames({"A"});
  QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
  ASSERT_NE(ref, nullptr);
  ASSERT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "Fl\xC3\xBC" "ssigkeit", true));
  ASSERT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Scratch", "", false));
  QvxArbParam value = 0;
  int type = -1;
  bool retain = false;
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(ref, "Category", &value, &type, &retain));
  EXPECT_EQ(type, QvxAuxDataType_Text);
  EXPECT_TRUE(retain);
  // One string is out between the read and TakeText; the count must be 0 again at the end, and the
  // failed lookup of Absent must not add to it.
  EXPECT_EQ(qvx::GetAudit().strings, 1);
  EXPECT_EQ(TakeText(value), "Fl\xC3\xBC" "ssigkeit");
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(ref, "Scratch", &value, &type, &retain));
  EXPECT_FALSE(retain);
  EXPECT_EQ(TakeText(value), "");
  EXPECT_FALSE(QvxUtilAuxDataGetItemByName(ref, "Absent", &value, &type, &retain));
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

TEST_F(HostTest, OtherItemTypesHandOutTheirNumber) {
  auto ids = MakeFrames({"A"});
  ASSERT_TRUE(qvx::SetFrameAux(ids[0], {"Count", "-42", 1, true}));
  QvxArbParam value = 0;
  int type = 0;
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Count", &value, &type, nullptr));
  EXPECT_EQ(type, 1);
  // For an item of type 1 the value is the number itself and not a pointer, so TakeText must not
  // be used on it and there is nothing to free.
  EXPECT_EQ(value, -42);
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

TEST_F(HostTest, AuxWritesReportOnlyRealChanges) {
  MakeFrames({"A"});
  RecordStateChanges();
  QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
  EXPECT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "X", true));
  EXPECT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "X", true));
  EXPECT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "X", false));
  // Three successful writes give two notices: the first creates the item, the second repeats it
  // and is silent, and the third changes only the retain flag, which counts as a change.
  EXPECT_EQ(Delivered(), (std::vector<int>{43, 43}));
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(ref, "", "X", true));
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(ref, nullptr, "X", true));
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(ref, "Category", nullptr, true));
}

TEST_F(HostTest, AReferenceToADeletedFrameFindsNothing) {
  auto ids = MakeFrames({"A", "B"});
  QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();  // B's
  ASSERT_TRUE(QvxUtilAuxDataSetStrItem(ref, "Category", "X", true));
  // A is left as the only frame. The old reference must not fall through to it, which the last
  // line checks by finding A without items.
  ASSERT_TRUE(qvx::DeleteFrame(ids[1]));
  QvxArbParam value = 0;
  EXPECT_FALSE(QvxUtilAuxDataGetItemByName(ref, "Category", &value, nullptr, nullptr));
  EXPECT_FALSE(QvxUtilAuxDataSetStrItem(ref, "Category", "Y", true));
  EXPECT_TRUE(qvx::FindFrame(ids[0])->aux.empty());
}

TEST_F(HostTest, ItemsAreListedByNameAsUnsignedBytes) {
  auto ids = MakeFrames({"A"});
  // As unsigned bytes the names start with 0x42, 0x61, 0x62 and 0xC3. Compared as signed char,
  // 0xC3 would be negative and its name would come first.
  for (const char* name : {"b", "\xC3\xA9", "B", "a"}) ASSERT_TRUE(qvx::SetFrameAux(ids[0], {name, "1", 0, true}));
  std::vector<std::string> names;
  auto frame = qvx::FindFrame(ids[0]);
  for (const auto& item : frame->aux) names.push_back(item.name);
  EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "\xC3\xA9"}));
}

TEST_F(HostTest, ItemsAddedReplacedAndRemovedInAnyOrderAreFoundByName) {
  auto ids = MakeFrames({"A"});
  std::map<std::string, std::string> expected;  // in name order, as the host lists them
  // Compares the host with the map in two ways: the whole list in order, then a lookup of each
  // name from a to h. The lookups cover present names as well as gaps before, between and after
  // them.
  auto check = [&](const char* step) {
    SCOPED_TRACE(step);
    std::vector<std::string> listed, wanted;
    const qvx::Frame frame = *qvx::FindFrame(ids[0]);
    for (const auto& item : frame.aux) listed.push_back(item.name + "=" + item.value);
    for (const auto& [name, value] : expected) wanted.push_back(name + "=" + value);
    EXPECT_EQ(listed, wanted);
    for (const char* name : {"a", "b", "c", "d", "e", "f", "g", "h"}) {
      QvxArbParam value = 0;
      const bool found = QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), name, &value, nullptr, nullptr);
      EXPECT_EQ(found, expected.count(name) != 0) << name;
      if (found) {
        // Runs only for a found item, because TakeText needs a real string and every string found
        // must be freed for the final count of 0.
        EXPECT_EQ(TakeText(value), expected[name]) << name;
      }
    }
  };
  // Added out of order on purpose: e, b, g, a, d must be listed as a, b, d, e, g, so new items go
  // in at the front, in the middle and at the end.
  for (const char* name : {"e", "b", "g", "a", "d"}) {
    ASSERT_TRUE(qvx::SetFrameAux(ids[0], {name, std::string("1") + name, 0, true}));
    expected[name] = std::string("1") + name;
  }
  check("added");
  for (const char* name : {"g", "a", "d"}) {
    ASSERT_TRUE(qvx::SetFrameAux(ids[0], {name, "2", 0, true}));
    expected[name] = "2";
  }
  check("replaced");
  // Takes away the first, a middle and the last item, leaving b and e. The two refused removals
  // that follow name a gap between them and a place past the end.
  for (const char* name : {"a", "d", "g"}) {
    ASSERT_TRUE(qvx::RemoveFrameAux(ids[0], name));
    expected.erase(name);
  }
  EXPECT_FALSE(qvx::RemoveFrameAux(ids[0], "c"));
  EXPECT_FALSE(qvx::RemoveFrameAux(ids[0], "h"));
  check("removed");
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

TEST_F(HostTest, DatasetInfoGivesANullTitleWhenThereIsNone) {
  auto ids = MakeFrames({"Titled", "Untitled", "Bare"});
  QvxUniqueID titled = qvx::AddDataset("Run 1");
  QvxUniqueID untitled = qvx::AddDataset(std::nullopt);
  ASSERT_TRUE(qvx::SetFrameDataset(ids[0], titled));
  ASSERT_TRUE(qvx::SetFrameDataset(ids[1], untitled));

  ASSERT_TRUE(qvx::ActivateFrame(ids[0]));
  EXPECT_TRUE(QvxUtilDataSetIsAvailable());
  EXPECT_EQ(QvxUtilDataSetGetUniqueID(), titled);
  char* title = nullptr;
  ASSERT_TRUE(QvxUtilDataSetGetInfo(&title, nullptr, nullptr));
  ASSERT_NE(title, nullptr);
  EXPECT_STREQ(title, "Run 1");
  // Freed before title is used again; otherwise the pointer would be lost and the audit at the end
  // would count a string still out.
  QvxUtilStringDealloc(&title);

  ASSERT_TRUE(qvx::ActivateFrame(ids[1]));
  // A non-null marker, never dereferenced: only a call that really writes null can make the next
  // check pass.
  title = reinterpret_cast<char*>(1);
  ASSERT_TRUE(QvxUtilDataSetGetInfo(&title, nullptr, nullptr));
  EXPECT_EQ(title, nullptr);
  EXPECT_EQ(QvxUtilDataSetGetUniqueID(), untitled);

  ASSERT_TRUE(qvx::ActivateFrame(ids[2]));
  EXPECT_FALSE(QvxUtilDataSetIsAvailable());
  EXPECT_FALSE(QvxUtilDataSetGetInfo(&title, nullptr, nullptr));
  // 0 stands for no dataset. The untitled dataset above still has an identifier, so a missing
  // title and a missing dataset remain distinct.
  EXPECT_EQ(QvxUtilDataSetGetUniqueID(), 0u);
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

TEST_F(HostTest, LinkGroupsReadAndWriteThroughTheLinkingKeys) {
  MakeFrames({"A"});
  EXPECT_EQ(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"), 1);
  // The setter returns 0 for success, the opposite of the bool calls elsewhere in these tests.
  EXPECT_EQ(QvxUtilLinkingSetValue("BETWEENFRAMES", "LINKGROUP", 3), 0);
  EXPECT_EQ(QvxUtilLinkingGetValue("BETWEENFRAMES", "LINKGROUP"), 3);
  EXPECT_EQ(qvx::FindFrame(qvx::ActiveFrame())->linkGroup, 3);
  // The add-on passes -1 when it found no frame: refused, nothing changes.
  EXPECT_NE(QvxUtilLinkingSetValue("BETWEENFRAMES", "LINKGROUP", -1), 0);
  EXPECT_NE(QvxUtilLinkingSetValue("WITHINFRAME", "LINKGROUP", 2), 0);
  EXPECT_EQ(QvxUtilLinkingGetValue(nullptr, "LINKGROUP"), 0);
  // Still 3 after two refused writes and one read without a scope, so a refusal neither resets nor
  // clamps the group.
  EXPECT_EQ(qvx::FindFrame(qvx::ActiveFrame())->linkGroup, 3);
}

TEST_F(HostTest, PlotTypesOutsideOneToFiveAreRefused) {
  MakeFrames({"A"});
  EXPECT_EQ(QvxUtilFrameGetPlotType(), QvxPlotType_XY);
  EXPECT_TRUE(QvxUtilFrameSetPlotType(QvxPlotType_Sketch));
  EXPECT_FALSE(QvxUtilFrameSetPlotType(255));
  EXPECT_FALSE(QvxUtilFrameSetPlotType(0));
  // The refused values 255 and 0 leave the last accepted type in place.
  EXPECT_EQ(QvxUtilFrameGetPlotType(), QvxPlotType_Sketch);
}

}  // namespace
