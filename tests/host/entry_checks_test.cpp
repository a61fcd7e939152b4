// What the host refuses where it enters: identifiers beyond the end of the
// sequence, and text it could not keep whole or save (not UTF-8, or a NUL).
#include "host_test_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using host_test::Delivered;
using host_test::HostTest;

// Offers the host identifiers, texts and frame fields it must refuse, through layout files, the
// qvx calls and the add-on's auxiliary data call, and checks that each refusal names its reason
// where one is reported. The refusal tests also check that nothing changed: they set up frames
// first, start recording state changes after that, and expect no notice at the end. The bad texts
// and bad frames are tables that one test each walks through. Because some tests use up the
// identifier sequence, the fixture restarts it before and after every test.
constexpr QvxUniqueID kLast = 9223372036854775807ull;  // 2^63 - 1

// Gives each test a fresh identifier sequence and a layout file of its own, and supplies the
// helpers that write that file and build frames.
class EntryChecksTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // Makes identifiers predictable: the first frame added after this gets 2^32 + 1, which one
    // test below relies on.
    qvx::RestartIdentifiersForTesting();
    // The test's name is part of the path, so different tests running at the same time in separate
    // processes do not overwrite each other's file.
    path_ = (fs::temp_directory_path() /
             ("qvx-entry-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json"))
                .string();
  }
  void TearDown() override {
    std::error_code ignored;
    // The overload with an error code does not throw, and a file that was never written is no
    // error, as in tests that need none.
    fs::remove(path_, ignored);
    // The tests spend the sequence; later suites of this process need it.
    qvx::ResetHost();
    // Comes after the reset, so no frame with a high identifier is still held when counting starts
    // again.
    qvx::RestartIdentifiersForTesting();
    HostTest::TearDown();
  }
  // Puts the frames into the JSON array as they are, so the caller supplies the commas between
  // them. The stream is a temporary and closes at the end of the statement, so LoadLayout finds
  // the complete file.
  void WriteFile(const std::string& frames) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc)
        << R"({"format": "qvx-layout", "version": 1, "paper": {"width": 11, "height": 8.5}, "frames": [)" << frames
        << "]}";
  }
  // The identifier is passed as text, so its digits reach the file exactly; an empty one leaves
  // the field out. The name is not escaped and must hold no quotes or backslashes.
  static std::string FrameWithId(const std::string& name, const std::string& id) {
    return R"({"name": ")" + name + R"(", "plotType": "XY", "x": 1, "y": 1, "width": 1, "height": 1)" +
           (id.empty() ? "" : R"(, "id": )" + id) + "}";
  }
  // Leaves the other fields at their defaults, which the host accepts; so when a table entry
  // spoils one field, that field alone explains the refusal.
  static qvx::Frame Named(const std::string& name) {
    qvx::Frame frame;
    frame.name = name;
    return frame;
  }
  std::string path_;
};

TEST_F(EntryChecksTest, TheSequenceEndsAtTwoToTheSixtyThreeMinusOneWithoutWrapping) {
  // The last identifier but one in the file; the frame without one gets the last.
  WriteFile(FrameWithId("A", "9223372036854775806") + ", " + FrameWithId("B", ""));
  // LoadLayout and SaveLayout return an error text, so nullopt means success.
  ASSERT_EQ(qvx::LoadLayout(path_), std::nullopt);
  ASSERT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{kLast - 1, kLast}));

  // Nothing is left: a new frame or dataset is refused, nothing changes, and
  // the refusal says why.
  RecordStateChanges();
  EXPECT_EQ(qvx::AddFrame(Named("C")), 0u);
  ASSERT_FALSE(qvx::LogLines().empty());
  EXPECT_EQ(qvx::LogLines().back(), "AddFrame: no identifier is left for a new frame");
  EXPECT_EQ(qvx::AddDataset(std::string("Run")), 0u);
  EXPECT_EQ(qvx::LogLines().back(), "AddDataset: no identifier is left for a new dataset");
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{kLast - 1, kLast}));
  EXPECT_TRUE(qvx::Datasets().empty());
  EXPECT_TRUE(Delivered().empty());

  // What the host holds saves and loads again.
  ASSERT_EQ(qvx::SaveLayout(path_), std::nullopt);
  // Works although the sequence is used up, because both frames bring their identifiers in the
  // file and need no new ones.
  ASSERT_EQ(qvx::LoadLayout(path_), std::nullopt);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{kLast - 1, kLast}));

  // A file whose frames could not all be given an identifier is refused.
  WriteFile(FrameWithId("D", "4294967400") + ", " + FrameWithId("E", ""));
  // D's identifier is far below the end, yet E still gets none: loading a file with low
  // identifiers does not wind the sequence back. The refused file also leaves the two earlier
  // frames in place.
  auto error = qvx::LoadLayout(path_);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path_ + ": frames[1].id: no identifier is left for this frame");
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{kLast - 1, kLast}));
}

TEST_F(EntryChecksTest, AFileAtTheLastIdentifierLeavesNoRoomForFramesWithout) {
  WriteFile(FrameWithId("A", "9223372036854775807") + ", " + FrameWithId("B", ""));
  // A takes 2^63 - 1 itself, so B would need 2^63, which is out of range. The index in the message
  // counts from 0, so frames[1] is B.
  auto error = qvx::LoadLayout(path_);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path_ + ": frames[1].id: no identifier is left for this frame");
  EXPECT_TRUE(qvx::Frames().empty());
  // A refused file reserves nothing: the sequence carries on where it was.
  EXPECT_EQ(qvx::AddFrame(Named("C")), (QvxUniqueID{1} << 32) + 1);
}

// ---- Text ----

struct BadText {
  const char* what;
  // A std::string and not a C string, so the entry with a NUL keeps all its 3 characters.
  std::string text;
};

const BadText kBadTexts[] = {
    {"nul", std::string("A\0B", 3)},
    {"loneContinuation", "A\x80"},
    {"truncatedSequence", "Str\xC3"},
    {"overlong", "\xC0\xAF"},
    {"surrogate", "\xED\xA0\x80"},
    {"aboveUnicode", "\xF4\x90\x80\x80"},
};

TEST_F(EntryChecksTest, TextTheHostCouldNotKeepIsRefusedWhereverItEnters) {
  const std::vector<QvxUniqueID> ids = MakeFrames({"A", "B"});
  // Gives B an item, so the comparison at the end covers item values as well as names.
  ASSERT_TRUE(qvx::SetFrameAux(ids[1], {"Category", "Flow", 0, true}));
  const auto before = qvx::Frames();
  RecordStateChanges();
  for (const BadText& bad : kBadTexts) {
    SCOPED_TRACE(bad.what);
    EXPECT_FALSE(qvx::RenameFrame(ids[1], bad.text));
    EXPECT_EQ(qvx::AddFrame(Named(bad.text)), 0u);
    // The NUL entry needs a reason of its own, since a NUL character is valid UTF-8.
    EXPECT_EQ(qvx::LogLines().back(), "AddFrame: name: the name " +
                                          std::string(bad.text.find('\0') != std::string::npos
                                                          ? "contains a NUL character"
                                                          : "is not valid UTF-8"));
    EXPECT_FALSE(qvx::SetFrameAux(ids[1], {bad.text, "x", 0, true}));
    EXPECT_FALSE(qvx::SetFrameAux(ids[1], {"Category", bad.text, 0, true}));
    EXPECT_EQ(qvx::AddDataset(bad.text), 0u);
    // The add-on's way in, the active frame's auxiliary data, takes C
    // strings: no NUL gets through there.
    if (bad.text.find('\0') == std::string::npos) {
      // As a C string the NUL entry would end after its A and be accepted as good text, which is
      // why it is left out here.
      EXPECT_FALSE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), "Category", bad.text.c_str(), true));
      EXPECT_FALSE(QvxUtilAuxDataSetStrItem(QvxUtilAuxDataFrameGetRef(), bad.text.c_str(), "x", true));
    }
  }
  const auto after = qvx::Frames();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].name, before[i].name);
    ASSERT_EQ(after[i].aux.size(), before[i].aux.size());
    // Indexing both lists is sound only because the sizes were asserted equal just before.
    for (size_t k = 0; k < after[i].aux.size(); ++k) EXPECT_EQ(after[i].aux[k].value, before[i].aux[k].value);
  }
  EXPECT_TRUE(qvx::Datasets().empty());
  EXPECT_TRUE(Delivered().empty());
  // So the layout always saves.
  EXPECT_EQ(qvx::SaveLayout(path_), std::nullopt);
}

TEST_F(EntryChecksTest, EveryValidUtf8TextIsKept) {
  const std::vector<QvxUniqueID> ids = MakeFrames({"A"});
  for (const std::string text : {"", "plain", "Str\xC3\xB6mung", "\xE4\xB8\xAD\xE6\x96\x87", "\xF0\x9F\x98\x80",
                                 "\xEF\xBF\xBF", "\xF4\x8F\xBF\xBF", "tab\there\nline"}) {
    EXPECT_TRUE(qvx::RenameFrame(ids[0], text)) << text;
    EXPECT_EQ(qvx::FindFrame(ids[0])->name, text);
    ASSERT_EQ(qvx::SaveLayout(path_), std::nullopt) << text;
    ASSERT_EQ(qvx::LoadLayout(path_), std::nullopt) << text;
    // Finding the frame by ids[0] after the load shows that its identifier went through the file
    // along with its name.
    EXPECT_EQ(qvx::FindFrame(ids[0])->name, text);
  }
}

// ---- Frame fields ----

struct BadFrame {
  const char* what;
  // A plain function pointer, enough because the lambdas in the table capture nothing. It receives
  // a frame that is otherwise acceptable.
  void (*spoil)(qvx::Frame&);
  const char* logged;  // the log line that names the field
};

// The expected line names the field first, then the rule it breaks. In auxDuplicate the names come
// as B, A, B, A: the second B is met before the second A, so B is reported, while a check made
// after sorting would report A.
const BadFrame kBadFrames[] = {
    {"xNotANumber", [](qvx::Frame& f) { f.x = std::nan(""); }, "AddFrame: x: must be a finite number"},
    {"yInfinite", [](qvx::Frame& f) { f.y = HUGE_VAL; }, "AddFrame: y: must be a finite number"},
    {"yNotANumber", [](qvx::Frame& f) { f.y = std::nan(""); }, "AddFrame: y: must be a finite number"},
    {"widthZero", [](qvx::Frame& f) { f.width = 0; }, "AddFrame: width: must be a positive finite number"},
    {"heightInfinite", [](qvx::Frame& f) { f.height = HUGE_VAL; },
     "AddFrame: height: must be a positive finite number"},
    {"plotType", [](qvx::Frame& f) { f.plotType = 9; }, "AddFrame: plotType: unknown plot type"},
    {"linkGroup", [](qvx::Frame& f) { f.linkGroup = 0; }, "AddFrame: linkGroup: must be 1 or more"},
    {"dataset", [](qvx::Frame& f) { f.dataset = 12345; }, "AddFrame: dataset: no dataset has this identifier"},
    {"auxEmptyName", [](qvx::Frame& f) { f.aux = {{"Category", "A"}, {"", "x"}}; },
     "AddFrame: aux[\"\"]: empty item name"},
    {"auxNumberNotInteger", [](qvx::Frame& f) { f.aux = {{"Count", "1.5", 1, true}}; },
     "AddFrame: aux[\"Count\"]: value of a number item is not a decimal integer"},
    // The first name met again, in the order given.
    {"auxDuplicate", [](qvx::Frame& f) { f.aux = {{"B", "1"}, {"A", "1"}, {"B", "2"}, {"A", "2"}}; },
     "AddFrame: duplicate auxiliary item \"B\""},
    // Two names alike are told before any other field.
    {"auxDuplicateAndWidth", [](qvx::Frame& f) { f.width = 0; f.aux = {{"A", "1"}, {"A", "1"}}; },
     "AddFrame: duplicate auxiliary item \"A\""},
};

TEST_F(EntryChecksTest, ANewFrameWithABadFieldIsRefusedNamingThatField) {
  MakeFrames({"A"});
  const auto before = qvx::Frames();
  RecordStateChanges();
  for (const BadFrame& bad : kBadFrames) {
    SCOPED_TRACE(bad.what);
    // Built anew each round, so damage from one entry does not reach the next.
    qvx::Frame frame = Named("B");
    bad.spoil(frame);
    EXPECT_EQ(qvx::AddFrame(frame), 0u);
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(qvx::LogLines().empty());
    EXPECT_EQ(qvx::LogLines().back(), bad.logged);
  }
  EXPECT_EQ(qvx::Frames().size(), before.size());
  EXPECT_TRUE(Delivered().empty());
}

TEST_F(EntryChecksTest, ANewFrameTakesItsIdentifierFromTheHostAndKeepsItsItemsByName) {
  const std::vector<QvxUniqueID> ids = MakeFrames({"A"});
  // A copy of A, identifier and all: the host gives the new frame its own.
  qvx::Frame copy = *qvx::FindFrame(ids[0]);
  copy.name = "Copy";
  // Given out of name order and with differing types and retain flags, to show that the host sorts
  // whole items and keeps each flag with its name.
  copy.aux = {{"Zeta", "z"}, {"Alpha", "a", 0, false}, {"Count", "7", 1, true}};
  const QvxUniqueID id = qvx::AddFrame(copy);
  ASSERT_NE(id, 0u);
  EXPECT_NE(id, ids[0]);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{ids[0], id}));
  EXPECT_EQ(qvx::ActiveFrame(), id);
  EXPECT_EQ(qvx::FindFrame(ids[0])->name, "A");
  EXPECT_TRUE(qvx::FindFrame(ids[0])->aux.empty());

  const qvx::Frame added = *qvx::FindFrame(id);
  EXPECT_EQ(added.id, id);
  EXPECT_EQ(added.name, "Copy");
  EXPECT_EQ(added.x, copy.x);
  EXPECT_EQ(added.height, copy.height);
  std::vector<std::string> listed;
  for (const qvx::AuxItem& item : added.aux) listed.push_back(item.name + "=" + item.value);
  // An ASSERT, because the next lines index the items: 0 is Alpha with its retain flag off, 1 is
  // Count with type 1.
  ASSERT_EQ(listed, (std::vector<std::string>{"Alpha=a", "Count=7", "Zeta=z"}));
  EXPECT_FALSE(added.aux[0].retain);
  EXPECT_EQ(added.aux[1].type, 1);

  // The add-on finds each by name.
  QvxArbParam value = 0;
  int type = 0;
  // Reads from the active frame, which is the new one, as checked above.
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Count", &value, &type, nullptr));
  EXPECT_EQ(value, 7);
  EXPECT_EQ(type, 1);
  // Beta would sort between Alpha and Count, so the lookup must miss in the middle of the list and
  // not settle for a neighbour.
  EXPECT_FALSE(QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Beta", &value, nullptr, nullptr));
}

}  // namespace
