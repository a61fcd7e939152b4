// Layout files: round trips, and bad files refused with the layout unchanged.
#include "host_test_support.h"

#include <algorithm>
#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using host_test::Delivered;
using host_test::HostTest;

// u8string gives UTF-8 on every platform, while string() follows the narrow encoding on Windows.
// The copy turns char8_t into the plain char the host's functions take.
std::string Utf8(const fs::path& path) {
  auto text = path.u8string();
  return std::string(text.begin(), text.end());
}

// Everything the layout holds, as text, for "unchanged" comparisons.
std::string Describe(bool withUnretained = true) {
  // Doubles print with the stream's default six significant digits, so 8.123456789 reads as
  // 8.12346. Smaller differences show up where the saved bytes themselves are compared.
  std::ostringstream out;
  double w, h;
  qvx::PaperSize(&w, &h);
  out << "paper " << w << "x" << h << " active " << qvx::ActiveFrame() << "\n";
  for (const auto& dataset : qvx::Datasets())
    out << "dataset " << dataset.id << " " << (dataset.title ? "\"" + *dataset.title + "\"" : "none") << "\n";
  // The sequence is part of the text, so a load that brings back the same frames in another order
  // also counts as a change.
  for (const auto& frame : qvx::Frames()) {
    out << frame.id << " \"" << frame.name << "\" " << frame.plotType << " " << frame.x << " " << frame.y
        << " " << frame.width << " " << frame.height << " link " << frame.linkGroup << " data "
        << frame.dataset << "\n";
    // Passing false leaves out the items a file does not hold, which gives the text to expect
    // after a save and a load.
    for (const auto& item : frame.aux)
      if (withUnretained || item.retain)
        out << "  " << item.name << "=" << item.value << " type " << item.type << (item.retain ? "" : " unretained")
            << "\n";
  }
  return out.str();
}

// Each test works in a temporary folder named after itself. Several tests list that folder and
// compare the whole listing, so anything else written there makes them fail.
class LayoutFileTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    // A parameterized test's name holds a slash, as in "IsRefusedNamingTheCause/empty", so the
    // folder can be nested. create_directories makes both levels.
    dir_ = fs::temp_directory_path() /
           ("qvx-host-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was stopped early may have left the folder behind, and its files would upset the
    // listings.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    // With an error_code, a file that cannot be removed does not throw out of TearDown, and the
    // host is still reset.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    HostTest::TearDown();
  }
  std::string Write(const std::string& name, const std::string& text) {
    fs::path path = dir_ / name;
    // Binary mode keeps newlines as given, so the columns and sizes the tests calculate hold on
    // every platform. The unnamed stream closes at the end of this statement, so the file is
    // complete before its path is handed out.
    std::ofstream(path, std::ios::binary) << text;
    return Utf8(path);
  }
  static std::string Read(const std::string& path) {
    // The path is rebuilt through u8string to mark the bytes as UTF-8; a plain std::string would
    // be read in the native narrow encoding.
    std::ifstream in(fs::path(std::u8string(path.begin(), path.end())), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // A layout with everything a file can hold.
  void MakeRichLayout() {
    // An ASSERT in a helper returns from the helper alone; the calling test goes on.
    ASSERT_TRUE(qvx::SetPaperSize(17, 11));
    // The literal is split after \xBC because a hex escape takes in every hex digit that follows,
    // and the "be" of "ber" would join it.
    QvxUniqueID titled = qvx::AddDataset("Druck \xC3\xBC" "ber Zeit");
    QvxUniqueID untitled = qvx::AddDataset(std::nullopt);
    qvx::Frame a;
    // One name holds two-, three- and four-byte UTF-8 characters, so each length is carried
    // through the file.
    a.name = "Str\xC3\xB6mung \xE4\xB8\xAD \xF0\x9F\x98\x80";
    a.plotType = QvxPlotType_3D;
    a.x = 0.25;
    // A position off the paper is legal; only width and height have to be positive. The sizes
    // below have no exact binary form, so the writer must give enough digits to read back the same
    // double.
    a.y = -100;
    a.width = 8.123456789;
    a.height = 0.1;
    a.linkGroup = 2;
    a.dataset = titled;
    // The fields are name, value, type and retain. The items cover text that JSON must escape, an
    // item left out of files, and a number item (type 1), whose value is still held as text.
    a.aux = {{"Category", "Flow \"quoted\"\t\\ \xC3\xA9", 0, true},
             {"Scratch", "gone after a save", 0, false},
             {"Count", "7", 1, true}};
    qvx::Frame b;
    b.name = "B";
    b.plotType = QvxPlotType_Polar;
    qvx::Frame c;
    // An empty frame name is legal and has to survive a save, unlike an empty item name, which is
    // refused.
    c.name = "";
    c.dataset = untitled;
    ids_ = {qvx::AddFrame(a), qvx::AddFrame(b), qvx::AddFrame(c)};
    // Reordering the frames and then activating A gives the file something to carry: the creation
    // order and the last frame made would be the defaults.
    ASSERT_TRUE(qvx::ActivateFrame(ids_[1]));
    ASSERT_TRUE(QvxUtilFramePush(3));  // C to the back: C, A, B
    ASSERT_TRUE(qvx::ActivateFrame(ids_[0]));
  }

  fs::path dir_;
  std::vector<QvxUniqueID> ids_;
};

TEST_F(LayoutFileTest, ALayoutRoundTripsWithItsIdentifiersAndRetainedItems) {
  MakeRichLayout();
  // Taken before the reset and without Scratch, which the file will not hold, so it can be
  // compared with the full description after the load.
  std::string before = Describe(false);
  std::string path = Utf8(dir_ / "round.json");
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  EXPECT_EQ(qvx::CurrentLayoutPath(), path);
  // With the host emptied, whatever the load brings back must come from the file.
  qvx::ResetHost();
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  EXPECT_EQ(Describe(), before);
  EXPECT_EQ(qvx::ActiveFrame(), ids_[0]);
  auto a = qvx::FindFrame(ids_[0]);
  ASSERT_TRUE(a);
  ASSERT_EQ(a->aux.size(), 2u) << "the item that is not retained is not saved";
  EXPECT_EQ(a->aux[0].name, "Category");
  EXPECT_EQ(a->aux[0].value, "Flow \"quoted\"\t\\ \xC3\xA9");
  // New identifiers are made above the loaded ones.
  qvx::Frame d;
  d.name = "D";
  QvxUniqueID newId = qvx::AddFrame(d);
  // If the counter did not move past the loaded identifiers, a new frame could be given one that
  // is already in use.
  for (QvxUniqueID id : ids_) EXPECT_GT(newId, id);
  EXPECT_GT(qvx::AddDataset("x"), qvx::Datasets()[0].id);
}

TEST_F(LayoutFileTest, SavingAgainGivesTheSameBytes) {
  MakeRichLayout();
  std::string first = Utf8(dir_ / "first.json"), second = Utf8(dir_ / "second.json");
  ASSERT_EQ(qvx::SaveLayout(first), std::nullopt);
  // The second save starts from loaded data, so equal bytes mean that numbers, order and escapes
  // all survive reading and writing.
  ASSERT_EQ(qvx::LoadLayout(first), std::nullopt);
  ASSERT_EQ(qvx::SaveLayout(second), std::nullopt);
  EXPECT_EQ(Read(first), Read(second));
  EXPECT_NE(Read(first).find("\"version\": 1"), std::string::npos);
}

TEST_F(LayoutFileTest, AFileNameWithNonAsciiCharactersWorks) {
  MakeRichLayout();
  // The name mixes a two-byte and a three-byte UTF-8 character, so the host has to treat its path
  // argument as UTF-8 both when saving and when loading.
  std::string path = Utf8(dir_ / fs::path(u8"Lay\u00f6ut \u4e2d.json"));
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
}

TEST_F(LayoutFileTest, SavingLeavesNoTemporaryFileAndAFailedSaveLeavesNone) {
  MakeRichLayout();
  std::string path = Utf8(dir_ / "saved.json");
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);  // over an existing file
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(Utf8(entry.path().filename()));
  // Comparing the whole listing catches a leftover under any name.
  EXPECT_EQ(names, (std::vector<std::string>{"saved.json"}));

  fs::create_directories(dir_ / "folder");
  // A folder already has the target's name, so the save has to fail; the missing parent folder
  // below is a second way to fail. Neither may add an entry to the listing.
  auto error = qvx::SaveLayout(Utf8(dir_ / "folder"));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("folder"), std::string::npos);
  error = qvx::SaveLayout(Utf8(dir_ / "missing" / "x.json"));
  ASSERT_TRUE(error);
  names.clear();
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "saved.json"}));
  // A failed save does not move the current path: it still names the last file that was saved.
  EXPECT_EQ(qvx::CurrentLayoutPath(), path);
}

TEST_F(LayoutFileTest, LoadingReportsEverythingAndFitsTheView) {
  MakeRichLayout();
  std::string path = Utf8(dir_ / "l.json");
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  qvx::ResetHost();
  // Registered after the reset and with the record emptied, so the codes compared below come from
  // the load alone.
  RecordStateChanges();
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  EXPECT_EQ(Delivered(), (std::vector<int>{5, 6, 7, 8, 41, 42, 43}));
  EXPECT_NEAR(QvxUtilConvertXPosition(3, 4, 8.5), 400, 1e-9);  // the 17 x 11 paper centred
}

TEST_F(LayoutFileTest, ALayoutWithoutFramesHasNoActiveFrame) {
  std::string path = Write("empty.json",
                           R"({"format": "qvx-layout", "version": 1, "paper": {"width": 11, "height": 8.5}, "frames": []})");
  // A frame exists beforehand, so the zeros below show that the load removed it, not that there
  // was nothing to begin with.
  MakeFrames({"A"});
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  EXPECT_EQ(QvxUtilFrameGetUniqueID(), 0u);
  EXPECT_EQ(QvxUtilFrameGetCount(), 0);
  EXPECT_EQ(QvxUtilAuxDataFrameGetRef(), nullptr);
}

TEST_F(LayoutFileTest, FramesWithoutIdentifiersGetNewOnesAndTheFrontIsActive) {
  std::string path = Write("noids.json", R"({"format": "qvx-layout", "version": 1,
    "paper": {"width": 11, "height": 8.5},
    "frames": [{"name": "Back", "plotType": "2D", "x": 1, "y": 1, "width": 2, "height": 2},
               {"name": "Front", "plotType": "Sketch", "x": 1, "y": 1, "width": 2, "height": 2}]})");
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  // The order in the array is the drawing order from back to front. With no "active" field, the
  // last frame of the array becomes the active one.
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Back", "Front"}));
  EXPECT_EQ(ActiveName(), "Front");
  // Identifiers the host makes lie above 2^32 = 4294967296, the same bound that identifiers in a
  // file must pass.
  EXPECT_GT(qvx::ActiveFrame(), QvxUniqueID{1} << 32);
  EXPECT_EQ(qvx::FindFrameByName("Back")->plotType, QvxPlotType_2D);
}

TEST_F(LayoutFileTest, ItemsInAnyOrderInAFileAreKeptAndSavedByName) {
  std::string path = Write("order.json", R"({"format": "qvx-layout", "version": 1,
    "paper": {"width": 11, "height": 8.5},
    "frames": [{"name": "A", "plotType": "XY", "x": 1, "y": 1, "width": 2, "height": 2,
                "aux": [{"name": "Zeta", "value": "z"}, {"name": "Count", "value": "7", "type": 1},
                        {"name": "Alpha", "value": "a"}]}]})");
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  std::vector<std::string> names;
  const std::vector<qvx::Frame> frames = qvx::Frames();
  ASSERT_EQ(frames.size(), 1u);
  for (const auto& item : frames[0].aux) names.push_back(item.name);
  // The loaded items are sorted by name whatever the file's order: Zeta, first in the file, comes
  // last here.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Count", "Zeta"}));

  QvxArbParam value = 0;
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Zeta", &value, nullptr, nullptr));
  // For a text item the value is a pointer to a string that the caller must release. For the
  // number item below, the same variable holds the number itself and nothing is released.
  char* text = reinterpret_cast<char*>(value);
  EXPECT_STREQ(text, "z");
  QvxUtilStringDealloc(&text);
  ASSERT_TRUE(QvxUtilAuxDataGetItemByName(QvxUtilAuxDataFrameGetRef(), "Count", &value, nullptr, nullptr));
  EXPECT_EQ(value, 7);

  std::string saved = (dir_ / "saved.json").string();
  ASSERT_EQ(qvx::SaveLayout(saved), std::nullopt);
  const std::string written = Read(saved);
  const auto alpha = written.find("\"Alpha\""), count = written.find("\"Count\""), zeta = written.find("\"Zeta\"");
  // npos is the largest value, so a missing Zeta would pass both comparisons and is ruled out
  // first. A missing Alpha or Count makes one of them fail by itself.
  ASSERT_NE(zeta, std::string::npos);
  EXPECT_LT(alpha, count);
  EXPECT_LT(count, zeta);
}

// ---- Bad files ----

std::string Frame(const std::string& extra = {}, const std::string& name = "A") {
  // A valid frame as JSON. The extra text goes in before the closing brace, so it has to start
  // with a comma. Other tests search for pieces such as "width": 2 with this exact spacing, so a
  // change of layout here breaks them.
  return R"({"name": ")" + name + R"(", "plotType": "XY", "x": 1, "y": 1, "width": 2, "height": 1)" + extra +
         "}";
}

// A valid file on a single line, so a column in an error is the offset in the text plus one. Its
// one dataset has an identifier above 2^32, as a file requires. The top text follows the frames
// array and needs a leading comma too.
std::string Doc(const std::string& frames, const std::string& top = {}) {
  return R"({"format": "qvx-layout", "version": 1, "paper": {"width": 11, "height": 8.5},)"
         R"( "datasets": [{"id": 4294967400, "title": "Run"}], "frames": [)" +
         frames + "]" + top + "}";
}

// Replaces the first match only: in a file with two frames, "x": 1 is changed in the first. When
// nothing matches, the text stays valid, and a bad-file case then fails as "accepted".
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// ASCII text in UTF-16, little-endian or big-endian.
std::string Utf16(const std::string& text, bool bigEndian) {
  // Each ASCII character gets a zero byte after it (little-endian) or before it (big-endian). No
  // byte order mark is written; the case that needs one adds it in front.
  std::string out;
  for (char c : text) {
    out += bigEndian ? '\0' : c;
    out += bigEndian ? c : '\0';
  }
  return out;
}

struct BadFile {
  // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
  // or underscores. It also names the test's folder.
  const char* what;
  std::string text;
  std::string expected;  // the message after "FILE: "
};

// Most rows change one thing in a valid file, so the refusal can be put down to that change.
// Together they fix the wording of the messages: a path to the field, counted from 0 as in
// frames[1].width, then the reason.
std::vector<BadFile> BadFiles() {
  // Two frames, A and B. Columns are worked out from this text: find gives the zero-based offset
  // of the opening quote of "A", so + 2 is the column of the first character inside the quotes. In
  // latin1 the bad byte follows "Caf", three further on, hence + 5. In longNumber, + 6 steps over
  // the five characters before the digits; a 1 with 100 zeros is 101 characters, one too many.
  std::string good = Doc(Frame() + ", " + Frame({}, "B"));
  // Some rows sit just past a limit: 9223372036854775808 is 2^63, one above the last identifier,
  // and 4294967401 is one above the only dataset. Frames and datasets share one set of
  // identifiers. Level 17 of nesting is refused, so the message for deepArrays shows sixteen [0]
  // steps. In deepInAFrame the document, the frames array, the frame and "extra" are levels 1 to
  // 4, and thirteen more arrays reach 17.
  return {
      {"truncated", good.substr(0, good.size() / 2), "line 1, column"},
      {"truncatedNote", good.substr(0, good.size() - 3), "the file ends too early"},
      {"empty", "", "the file ends too early"},
      {"notJson", "hello", "line 1, column 1"},
      // Bytes that are not UTF-8 are said to be so, where, and shown escaped.
      {"invalidUtf8", Replace(good, "\"A\"", "\"\xC3\x28\""),
       "line 1, column " + std::to_string(good.find("\"A\"") + 2) + ": the file is not UTF-8 (byte \\xc3)"},
      {"latin1", Replace(good, "\"A\"", "\"Caf\xE9\""),
       "line 1, column " + std::to_string(good.find("\"A\"") + 5) + ": the file is not UTF-8 (byte \\xe9)"},
      {"utf16", Utf16(good, false), "line 1, column 1: the file is not UTF-8 (UTF-16?)"},
      {"utf16BigEndian", Utf16(good, true), "line 1, column 1: the file is not UTF-8 (UTF-16?)"},
      {"utf16WithMark", "\xFF\xFE" + Utf16(good, false), "line 1, column 1: the file is not UTF-8 (UTF-16?)"},
      {"oneBraceTooMany", good + "}", "line 1, column " + std::to_string(good.size() + 1) +
                                          ": text after the end of the layout"},
      {"textAfterTheEnd", good + "\n\n  x", "line 3, column 3: text after the end of the layout"},
      {"truncatedInAString", good.substr(0, good.find("\"A\"") + 2), "the file ends too early (truncated?)"},
      // Longer than any double needs, refused before it is converted.
      {"longNumber", Replace(good, R"("x": 1)", R"("x": 1)" + std::string(100, '0')),
       "line 1, column " + std::to_string(good.find(R"("x": 1)") + 6) + ": number longer than 100 characters"},
      {"longFraction", Replace(good, R"("x": 1)", R"("x": 0.)" + std::string(99, '5')),
       ": number longer than 100 characters"},
      // The parser's "last read" text is cut short.
      {"longBadString", Replace(good, R"("x": 1)", R"("x": ")" + std::string(5000, 'a') + R"(\q")"),
       "; last read: '..." + std::string(38, 'a') + "\\q'"},
      {"rootNotObject", "[]", "(document): expected an object"},
      {"missingFormat", Replace(good, R"("format": "qvx-layout", )", ""), "format: missing"},
      {"otherFormat", Replace(good, "qvx-layout", "svg"), "format: not a layout file"},
      {"unknownVersion", Replace(good, R"("version": 1)", R"("version": 2)"),
       "version: unknown version 2 (this host reads version 1)"},
      {"versionText", Replace(good, R"("version": 1)", R"("version": "1")"), "version: expected an integer"},
      // A paper whose fitted view would not be finite and usable.
      {"paperZero", Replace(good, R"("width": 11)", R"("width": 0)"),
       "paper.width: must be a number from 0.000001 to 1000000"},
      {"paperNegative", Replace(good, R"("height": 8.5)", R"("height": -8.5)"),
       "paper.height: must be a number from 0.000001 to 1000000"},
      {"paperTiny", Replace(good, R"("width": 11, "height": 8.5)", R"("width": 5e-324, "height": 5e-324)"),
       "paper.width: must be a number from 0.000001 to 1000000"},
      {"paperHuge", Replace(good, R"("height": 8.5)", R"("height": 1.7e308)"),
       "paper.height: must be a number from 0.000001 to 1000000"},
      {"paperJustTooSmall", Replace(good, R"("width": 11)", R"("width": 9.99e-7)"),
       "paper.width: must be a number from 0.000001 to 1000000"},
      {"paperJustTooLarge", Replace(good, R"("width": 11)", R"("width": 1000000.0001)"),
       "paper.width: must be a number from 0.000001 to 1000000"},
      {"paperMissing", Replace(good, R"("paper": {"width": 11, "height": 8.5},)", ""), "paper: missing"},
      {"widthZero", Doc(Frame() + ", " + Replace(Frame({}, "B"), R"("width": 2)", R"("width": 0)")),
       "frames[1].width: must be a positive finite number"},
      {"heightNegative", Doc(Replace(Frame(), R"("height": 1)", R"("height": -1)")),
       "frames[0].height: must be a positive finite number"},
      {"widthInfinite", Doc(Replace(Frame(), R"("width": 2)", R"("width": 1e999)")),
       "frames[0].width: number is too large (not a finite number)"},
      {"xText", Doc(Replace(Frame(), R"("x": 1)", R"("x": "1")")), "frames[0].x: expected a number"},
      {"xInfinite", Doc(Replace(Frame(), R"("x": 1)", R"("x": -1e999)")), "frames[0].x: number is too large (not a finite number)"},
      {"widthMissing", Doc(Replace(Frame(), R"(, "width": 2)", "")), "frames[0].width: missing"},
      {"nameNumber", Doc(Replace(Frame(), R"("name": "A")", R"("name": 5)")), "frames[0].name: expected a string"},
      {"unknownPlotType", Doc(Replace(Frame(), R"("XY")", R"("Bar")")), "frames[0].plotType: unknown plot type \"Bar\""},
      {"plotTypeNumber", Doc(Replace(Frame(), R"("XY")", "3")), "frames[0].plotType: expected a string"},
      {"linkGroupZero", Doc(Frame(R"(, "linkGroup": 0)")), "frames[0].linkGroup: must be 1 or more"},
      {"linkGroupHuge", Doc(Frame(R"(, "linkGroup": 99999999999)")), "frames[0].linkGroup: integer out of range"},
      {"duplicateFrameIds", Doc(Frame(R"(, "id": 4294967500)") + ", " + Frame(R"(, "id": 4294967500)", "B")),
       "frames[1].id: duplicate identifier"},
      {"frameIdIsDatasetId", Doc(Frame(R"(, "id": 4294967400)")), "frames[0].id: duplicate identifier"},
      {"smallId", Doc(Frame(R"(, "id": 12)")), "frames[0].id: identifier must be above 4294967296"},
      {"negativeId", Doc(Frame(R"(, "id": -5)")), "frames[0].id: expected a positive integer identifier"},
      {"duplicateDatasetIds",
       Replace(Doc(Frame()), R"({"id": 4294967400, "title": "Run"})",
               R"({"id": 4294967400, "title": "Run"}, {"id": 4294967400})"),
       "datasets[1].id: duplicate identifier"},
      {"datasetTitleNumber", Replace(Doc(Frame()), R"("title": "Run")", R"("title": 3)"),
       "datasets[0].title: expected a string"},
      {"noSuchDataset", Doc(Frame(R"(, "dataset": 4294967401)")), "frames[0].dataset: no dataset has this identifier"},
      {"duplicateAuxNames",
       Doc(Frame(R"(, "aux": [{"name": "Category", "value": "a"}, {"name": "Category", "value": "b"}])")),
       "frames[0].aux[1].name: duplicate item name \"Category\""},
      {"auxNumberNotNumber", Doc(Frame(R"(, "aux": [{"name": "N", "value": "abc", "type": 1}])")),
       "frames[0].aux[0]: value of a number item is not a decimal integer"},
      {"auxEmptyName", Doc(Frame(R"(, "aux": [{"name": "", "value": "x"}])")), "frames[0].aux[0]: empty item name"},
      {"auxValueMissing", Doc(Frame(R"(, "aux": [{"name": "N"}])")), "frames[0].aux[0].value: missing"},
      {"unknownField", Doc(Frame(R"(, "colour": "red")")), "frames[0].colour: unknown field"},
      {"duplicateKey", Doc(Frame(R"(, "width": 3)")), "frames[0].width: duplicate key"},
      {"framesNotArray", Replace(Doc(""), R"("frames": [])", R"("frames": {})"), "frames: expected an array"},
      {"frameNotObject", Doc("7"), "frames[0]: expected an object"},
      {"unknownActive", Doc(Frame(), R"(, "active": 4294967999)"), "active: no frame has this identifier"},
      // The identifier sequence ends at 2^63 - 1 and must never wrap to 0.
      {"lastIdentifierAndOne", Doc(Frame(R"(, "id": 9223372036854775808)")),
       "frames[0].id: identifier must be at most 9223372036854775807"},
      {"identifierThatWraps", Doc(Frame(R"(, "id": 18446744073709551615)")),
       "frames[0].id: identifier must be at most 9223372036854775807"},
      {"datasetIdentifierThatWraps", Replace(Doc(Frame()), "4294967400", "18446744073709551615"),
       "datasets[0].id: identifier must be at most 9223372036854775807"},
      // Text the host could not hand on whole, or save.
      {"nameWithNul", Doc(Frame({}, R"(A\u0000B)")), "frames[0].name: text contains a NUL character"},
      {"titleWithNul", Replace(Doc(Frame()), R"("Run")", R"("R\u0000")"),
       "datasets[0].title: text contains a NUL character"},
      {"auxTextWithNul", Doc(Frame(R"(, "aux": [{"name": "C", "value": "\u0000"}])")),
       "frames[0].aux[0].value: text contains a NUL character"},
      {"auxNameWithNul", Doc(Frame(R"(, "aux": [{"name": "C\u0000", "value": ""}])")),
       "frames[0].aux[0].name: text contains a NUL character"},
      // Deep nesting is refused where it starts, whatever follows.
      {"deepArrays", std::string(100000, '['), "(document)[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]: nested more than 16 levels deep"},
      {"deepInAFrame", Doc(Frame(R"(, "extra": )" + std::string(20, '[') + std::string(20, ']'))),
       "frames[0].extra[0][0][0][0][0][0][0][0][0][0][0][0][0]: nested more than 16 levels deep"},
      // A field that is not a plain name stays one field of the message.
      {"oddKey", Doc(Frame(R"(, "a: b\n": 1)")), R"(frames[0]["a: b\u000a"]: unknown field)"},
      {"oddPlotType", Doc(Replace(Frame(), R"("XY")", R"("X\nY")")), R"(frames[0].plotType: unknown plot type "X\u000aY")"},
  };
}

// Runs once for each row of BadFiles, with the folder and the rich layout of the base fixture at
// hand.
class BadLayoutFileTest : public LayoutFileTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadLayoutFileTest, IsRefusedNamingTheFieldAndTheLayoutStaysAsItWas) {
  MakeRichLayout();
  std::string good = Utf8(dir_ / "good.json");
  // The save gives the host a current path, so the last check can tell a path that was kept from
  // one that was cleared.
  ASSERT_EQ(qvx::SaveLayout(good), std::nullopt);
  // Unlike in the round trip, the item that is not retained is included: a refused load must leave
  // that alone too.
  std::string before = Describe();
  // Registered once the layout is complete and with an empty record, so even a single code later
  // means that the load reported a change.
  RecordStateChanges();
  std::string path = Write("bad.json", GetParam().text);
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error) << "accepted: " << GetParam().text;
  // rfind with position 0 looks only at the start of the text, so this asks whether the message
  // begins with the file's path.
  EXPECT_EQ(error->rfind(path + ": ", 0), 0u) << *error;
  EXPECT_NE(error->find(GetParam().expected), std::string::npos) << *error;
  // The file's own bytes never reach the message raw: it stays one line of
  // plain text, whatever the file holds.
  EXPECT_TRUE(std::all_of(error->begin(), error->end(),
                          [](char c) { return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80; }))
      << *error;
  // The bound includes the path of the temporary folder. It matters most for longBadString, whose
  // 5000 letters must not be repeated in the message.
  EXPECT_LT(error->size(), 400u) << *error;
  EXPECT_EQ(Describe(), before);
  EXPECT_TRUE(Delivered().empty());
  // A refused load does not become the current layout.
  EXPECT_EQ(qvx::CurrentLayoutPath(), good);
}

// The table is built while tests are being registered, before any SetUp has run, so BadFiles must
// not depend on the state of the host.
INSTANTIATE_TEST_SUITE_P(Table, BadLayoutFileTest, ::testing::ValuesIn(BadFiles()),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LayoutFileTest, AHugeDeeplyNestedFileIsRefusedAtTheDepthLimit) {
  // Refused at the 17th level, before the rest of the file is parsed (the
  // whole document was once built first, taking gigabytes).
  std::string path = Write("deep.json", std::string(30 << 20, '[') + std::string(30 << 20, ']'));
  MakeFrames({"A"});
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(": nested more than 16 levels deep"), std::string::npos) << *error;
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"A"}));
}

TEST_F(LayoutFileTest, SavingIntoAMissingFolderSaysTheFolderIsMissing) {
  MakeRichLayout();
  const std::string folder = Utf8(dir_ / "missing");
  // Joined by hand with a slash so the exact message can be spelled out below; the path operator
  // would use a backslash on Windows.
  auto error = qvx::SaveLayout(folder + "/x.json");
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, folder + "/x.json: (file): the folder \"" + folder + "\" does not exist");
  // The save reports the folder and does not create it.
  EXPECT_FALSE(fs::exists(dir_ / "missing"));

  Write("plain", "a file, not a folder");
  // Here the parent exists but is an ordinary file, which gets a message of its own.
  error = qvx::SaveLayout(Utf8(dir_ / "plain" / "x.json"));
  ASSERT_TRUE(error);
  EXPECT_NE(error->find("plain\" is not a folder"), std::string::npos) << *error;
}

TEST_F(LayoutFileTest, SavingLeavesTheUsersOwnFilesBesideTheTargetAlone) {
  MakeRichLayout();
  // Names a save once used for its temporary file, or might.
  for (const char* name : {"saved.json.saving", "saved.json.tmp", "saved.json~", ".saved.json.swp"})
    Write(name, std::string("the user's own ") + name);
  std::string path = Utf8(dir_ / "saved.json");
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  // The first save creates the target and this one replaces it; both have to leave the
  // neighbouring files alone.
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(Utf8(entry.path().filename()));
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".saved.json.swp", "saved.json", "saved.json.saving", "saved.json.tmp",
                                             "saved.json~"}));
  for (const char* name : {"saved.json.saving", "saved.json.tmp", "saved.json~", ".saved.json.swp"})
    EXPECT_EQ(Read(Utf8(dir_ / name)), std::string("the user's own ") + name);
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
}

TEST_F(LayoutFileTest, AMissingFileIsRefused) {
  std::string path = Utf8(dir_ / "absent.json");
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  // "(file)" takes the place of a field's path when the trouble lies with the file itself.
  EXPECT_EQ(error->rfind(path + ": (file): cannot read", 0), 0u) << *error;
}

TEST_F(LayoutFileTest, ABadFramePositionIsNamedByItsIndex) {
  // The one good file that goes bad in the third frame.
  std::string path = Write("third.json", Doc(Frame() + ", " + Frame({}, "B") + ", " +
                                             Replace(Frame({}, "C"), R"("width": 2)", R"("width": -0.0)")));
  // -0.0 equals 0, so a test for "less than 0" would let this width through; it has to be greater
  // than 0. The third frame has index 2.
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path + ": frames[2].width: must be a positive finite number");
}


// ---- Files of any size ----

// A layout with frames but nothing else, as text, built without the host.
std::string ManyFrames(int count) {
  // Categories repeat from G0 to G6 and names run from F0. No identifiers are written, so the host
  // has to make them on loading.
  std::string frames;
  for (int i = 0; i < count; ++i) {
    if (i) frames += ",";
    frames += Frame(R"(, "aux": [{"name": "Category", "value": "G)" + std::to_string(i % 7) + R"("}])",
                    "F" + std::to_string(i));
  }
  return Doc(frames);
}

TEST_F(LayoutFileTest, LongArraysOfEmptyObjectsOrArraysAreRefusedAtTheirFirstElement) {
  // Such arrays once took time in the square of their length to parse.
  MakeFrames({"A"});
  // An empty object is of the right kind, so its first missing field is named; an empty array is
  // of the wrong kind and is refused as such.
  for (const auto& [element, reason] : {std::pair{"{}", "frames[0].name: missing"},
                                         std::pair{"[]", "frames[0]: expected an object"}}) {
    std::string elements;
    for (int i = 0; i < 100000; ++i) elements += i ? std::string(",") + element : std::string(element);
    const std::string path = Write("many.json", Doc(elements));
    auto error = qvx::LoadLayout(path);
    ASSERT_TRUE(error);
    // The path ends at element 0 although 100000 follow, so the message is about the first one.
    EXPECT_EQ(*error, path + ": " + reason);
  }
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"A"}));
}

TEST_F(LayoutFileTest, ANumberOfAMillionDigitsIsRefusedAndOneOfAHundredCharactersIsRead) {
  // Two characters and 98 zeros make exactly 100, the most allowed, and the value is still 1. The
  // table's longNumber has 101.
  std::string digits = "1." + std::string(98, '0');  // 100 characters
  const std::string at = Write("at.json", Replace(Doc(Frame()), R"("x": 1)", R"("x": )" + digits));
  ASSERT_EQ(qvx::LoadLayout(at), std::nullopt);
  EXPECT_EQ(qvx::Frames()[0].x, 1.0);
  const std::string path = Write("digits.json", Replace(Doc(Frame()), R"("x": 1)", R"("x": 1)" + std::string(1000000, '7')));
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  EXPECT_NE(error->find(": number longer than 100 characters"), std::string::npos) << *error;
}

TEST_F(LayoutFileTest, ALargeLayoutLoadsSavesAndLoadsBackTheSame) {
  const std::string path = Write("large.json", ManyFrames(3000));
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  ASSERT_EQ(qvx::Frames().size(), 3000u);
  // The host made these identifiers while loading, and they are part of the text, so the save has
  // to write them and the second load has to take them over.
  const std::string before = Describe();
  const std::string saved = Utf8(dir_ / "saved.json");
  ASSERT_EQ(qvx::SaveLayout(saved), std::nullopt);
  ASSERT_EQ(qvx::LoadLayout(saved), std::nullopt);
  EXPECT_EQ(Describe(), before);
}

TEST_F(LayoutFileTest, ASavedFileBeginsWithItsFormatAndVersionAndKeepsTheDocumentedOrder) {
  MakeRichLayout();
  const std::string path = Utf8(dir_ / "order.json");
  ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
  const std::string text = Read(path);
  EXPECT_EQ(text.rfind("{\n  \"format\": \"qvx-layout\",\n  \"version\": 1,\n  \"paper\": {\n", 0), 0u) << text;
  // Every key after the first is looked up from the start of the frames array, since "id", "width"
  // and others also occur earlier in the file. The sorted check skips the three leading keys,
  // which are not frame fields, and "active", which follows the array.
  std::vector<size_t> at;
  for (const char* key : {"\"paper\"", "\"datasets\"", "\"frames\"", "\"id\"", "\"name\"", "\"plotType\"", "\"x\"",
                          "\"y\"", "\"width\"", "\"height\"", "\"linkGroup\"", "\"dataset\"", "\"aux\"", "\"active\""})
    at.push_back(text.find(key, at.empty() ? 0 : text.find("\"frames\"")));
  EXPECT_TRUE(std::is_sorted(at.begin() + 3, at.end() - 1)) << text;
  // A failed search gives npos, which is not below the size, so this line tests that the key is
  // there at all.
  EXPECT_LT(text.rfind("\"active\""), text.size());
  EXPECT_GT(text.rfind("\"active\""), text.rfind("\"aux\""));
}

// Whatever is saved loads again: a layout whose indented file would pass the
// size limit is saved on one line, and one that does not fit even so is
// refused with the reason, the old file kept. At a limit of 64 KiB, which
// takes the same paths as the real one; frames with long names bring the file
// to it with few objects.
class SizeLimitTest : public LayoutFileTest {
 protected:
  static constexpr size_t kLimit = 64u << 10;
  static constexpr int kFrames = 16;

  void SetUp() override {
    LayoutFileTest::SetUp();
    // The limit has to outlast a ResetHost, because MakeNamed resets the host after it is set.
    qvx::SetLayoutFileLimitForTesting(kLimit);
  }
  void TearDown() override {
    // Put back by hand for the same reason: a reset does not do it, and the tests of the real
    // limit run in the same process.
    qvx::SetLayoutFileLimitForTesting(0);
    LayoutFileTest::TearDown();
  }
  // A layout of kFrames frames whose names add up to `letters` bytes.
  static void MakeNamed(size_t letters) {
    // Starting from an empty host, each frame gets letters / 16 bytes and the first also takes the
    // remainder. For 100 letters that is 10 for the first and 6 for each of the other fifteen. An
    // n needs no escape, so each letter adds one byte to the file.
    qvx::ResetHost();
    for (int i = 0; i < kFrames; ++i) {
      qvx::Frame frame;
      frame.name = std::string(letters / kFrames + (i == 0 ? letters % kFrames : 0), 'n');
      ASSERT_NE(qvx::AddFrame(frame), 0u);
    }
  }
  size_t SavedSize(size_t letters, const std::string& path) {
    MakeNamed(letters);
    // EXPECT, because an ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(qvx::SaveLayout(path), std::nullopt);
    return static_cast<size_t>(fs::file_size(fs::u8path(path)));
  }
};

TEST_F(SizeLimitTest, WhatIsSavedLoadsAgainAtTheLimit) {
  const std::string path = Utf8(dir_ / "limit.json");
  // Sixteen letters give each frame a name of one letter; taking them off leaves the size of
  // everything else. If that were 4000 bytes, names of 61536 would bring the file to exactly
  // 65536.
  const size_t indentedRest = SavedSize(kFrames, path) - kFrames;  // all but the names
  // Indented, exactly at the limit: saved indented, and read.
  EXPECT_EQ(SavedSize(kLimit - indentedRest, path), kLimit);
  EXPECT_EQ(Read(path).rfind("{\n  \"format\"", 0), 0u);
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  // One byte more: saved on one line, read back the same, saved again the same.
  const size_t compact = SavedSize(kLimit - indentedRest + 1, path);
  const std::string text = Read(path);
  EXPECT_LT(compact, kLimit);
  // An indented file has a newline after each member, so a count of 1 tells the one-line form.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  const std::string before = Describe();
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  EXPECT_EQ(Describe(), before);
  const std::string again = Utf8(dir_ / "again.json");
  ASSERT_EQ(qvx::SaveLayout(again), std::nullopt);
  // The form is chosen by size each time, so the loaded layout is again saved on one line.
  EXPECT_EQ(Read(again), text);
  // On one line, exactly at the limit: saved and read.
  const size_t compactRest = compact - (kLimit - indentedRest + 1);
  EXPECT_EQ(SavedSize(kLimit - compactRest, path), kLimit);
  ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
  const std::string atLimit = Read(path);
  // Too large even on one line: refused, the old file kept.
  MakeNamed(kLimit - compactRest + 1);
  auto error = qvx::SaveLayout(path);
  ASSERT_TRUE(error);
  // One byte over 64 KiB is about 0.0625 MiB and is rounded to one decimal, hence 0.1 beside the
  // exact limit.
  EXPECT_EQ(*error, path + ": (file): too large for a layout file (0.1 MiB; at most 0.0625 MiB)");
  EXPECT_EQ(Read(path), atLimit);
  // A file one byte above the limit is refused as it is read.
  std::ofstream(fs::u8path(path), std::ios::app) << ' ';
  // The added blank is harmless white space in JSON, so nothing but the size can refuse this file.
  error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path + ": (file): too large for a layout file (0.1 MiB; at most 0.0625 MiB)");
}

TEST_F(LayoutFileTest, AFileAboveTheRealLimitIsRefusedBeforeItIsRead) {
  const std::string path = Write("huge.json", "");
  // The file is lengthened without writing 64 MiB of text. It then holds zero bytes, so parsing it
  // would give a different message from the one expected. One byte too many still rounds to 64.0.
  fs::resize_file(fs::u8path(path), (64u << 20) + 1);
  auto error = qvx::LoadLayout(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path + ": (file): too large for a layout file (64.0 MiB; at most 64 MiB)");
}

// ---- Saving that respects the file ----

TEST_F(LayoutFileTest, AReadOnlyFileIsRefusedAndKept) {
  MakeRichLayout();
  const std::string path = Write("locked.json", "the user's own text");
  fs::permissions(fs::u8path(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto error = qvx::SaveLayout(path);
  // Writing is allowed again before the checks, because a failed ASSERT returns at once and would
  // leave TearDown a read-only file to remove.
  fs::permissions(fs::u8path(path), fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path + ": (file): the file is read-only");
  EXPECT_EQ(Read(path), "the user's own text");
  // The one entry is the locked file, so the refused save left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

#ifndef _WIN32
TEST_F(LayoutFileTest, ASavedFileKeepsTheOldFilesPermissions) {
  MakeRichLayout();
  using P = fs::perms;
  // In octal these are 0600, 0640 and 0777. The last has bits that a usual umask takes from a new
  // file, so the save must set the mode itself.
  for (P perms : {P::owner_read | P::owner_write, P::owner_read | P::owner_write | P::group_read,
                  P::owner_all | P::group_all | P::others_all}) {
    const std::string path = Write("kept.json", "old");
    fs::permissions(fs::u8path(path), perms);
    ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
    EXPECT_EQ(fs::status(fs::u8path(path)).permissions() & P::mask, perms);
    // Shows that the file was really rewritten; an untouched file would keep its permissions
    // anyway.
    EXPECT_NE(Read(path), "old");
  }
}
#endif

TEST_F(LayoutFileTest, NamesUpToTheLongestAFolderTakesCanBeSaved) {
  MakeRichLayout();
  // A temporary name adds 22 characters: ".~", 16 hex digits and ".tmp". With 255 as the usual
  // longest file name, 233 is the last length that takes them whole, and from 234 on the name has
  // to be cut.
  for (size_t length : {200u, 233u, 234u, 240u, 254u, 255u}) {
    SCOPED_TRACE(length);
    const std::string path = Utf8(dir_ / (std::string(length - 5, 'n') + ".json"));
    ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);
    ASSERT_EQ(qvx::SaveLayout(path), std::nullopt);  // over the file, too
    ASSERT_EQ(qvx::LoadLayout(path), std::nullopt);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
    // Removed so that the next length starts from an empty folder and the count of 1 holds again.
    fs::remove(fs::u8path(path));
  }
}

// A file held open the way a running save holds its temporary file.
class HeldOpen {
 public:
  // Append mode opens the file without emptying it. On POSIX an exclusive flock marks it as in
  // use; the lock belongs to this opening of the file, so a save in the same process that opens it
  // again still meets the lock.
  explicit HeldOpen(const fs::path& path) : file_(path, std::ios::binary | std::ios::app) {
#ifndef _WIN32
    fd_ = ::open(path.c_str(), O_RDONLY);
    ::flock(fd_, LOCK_EX);
#endif
  }
  // Closing the descriptor also gives up the lock.
  ~HeldOpen() {
#ifndef _WIN32
    ::close(fd_);
#endif
  }

 private:
  std::ofstream file_;
#ifndef _WIN32
  // A descriptor of its own, because flock needs one and the stream does not give out its own.
  int fd_ = -1;
#endif
};

TEST_F(LayoutFileTest, TemporaryFilesAKilledSaveLeftAreRemovedAtTheNextSave) {
  MakeRichLayout();
  // 250 characters, so with 22 more the temporary name would pass 255. It is cut to 233 letters,
  // the form the third stale name has.
  const std::string longName = std::string(245, 'n') + ".json";
  // What killed saves of the two targets left: the long name's are cut.
  const std::vector<std::string> stale = {"saved.json.~0123456789abcdef.tmp", "saved.json.~ffffffffffffffff.tmp",
                                          std::string(233, 'n') + ".~00000000deadbeef.tmp"};
  // A save of another file, names that only look alike, and one in use.
  const std::vector<std::string> kept = {"other.json.~0123456789abcdef.tmp", "saved.json.~0123456789abcdeg.tmp",
                                         "saved.json.~0123456789abcde.tmp", "saved.json.~0123456789abcdef.tmp.old",
                                         "xsaved.json.~0123456789abcdef.tmp"};
  for (const std::string& name : stale) Write(name, std::string(4096, 'p'));
  // Each misses the pattern by one detail: another target, a g that is not a hex digit, 15 digits,
  // text after ".tmp", or a letter in front.
  for (const std::string& name : kept) Write(name, "the user's own");
  const std::string inUse = "saved.json.~1111111111111111.tmp";
  Write(inUse, "a save still writing");
  {
    // Held during both saves and let go at the end of the block, before TearDown has to remove the
    // file.
    HeldOpen held(dir_ / inUse);
    // This save clears the two leftovers of saved.json, and the next one clears the cut name;
    // neither may remove the file that is held.
    ASSERT_EQ(qvx::SaveLayout(Utf8(dir_ / "saved.json")), std::nullopt);
    ASSERT_EQ(qvx::SaveLayout(Utf8(dir_ / longName)), std::nullopt);
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir_)) names.push_back(Utf8(entry.path().filename()));
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {"saved.json", longName, inUse});
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  for (const std::string& name : kept) EXPECT_EQ(Read(Utf8(dir_ / name)), "the user's own");
}

struct BadTarget {
  const char* what;
  std::string name;      // in the test's folder; the whole path when absolute
  std::string expected;  // after "PATH: (file): "
};

class BadTargetTest : public LayoutFileTest, public ::testing::WithParamInterface<BadTarget> {};

TEST_P(BadTargetTest, IsRefusedNamingTheCause) {
  MakeRichLayout();
  // Joining an empty name to the folder would give the folder with a trailing separator, which is
  // a different case, so it is kept empty.
  const std::string path = GetParam().name.empty() ? "" : Utf8(dir_ / GetParam().name);
  auto error = qvx::SaveLayout(path);
  ASSERT_TRUE(error);
  EXPECT_EQ(*error, path + ": (file): " + GetParam().expected);
  // Nothing was created, neither a temporary file nor the folder "sub".
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 0);
}

// The reserved names are refused on every platform, not just Windows. Case does not matter (con,
// Aux), and neither does anything after the first dot: Aux.layout.json counts as Aux.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTargetTest,
    ::testing::Values(BadTarget{"empty", "", "no file name"},
                      BadTarget{"folderOnly", "sub/", "no file name"},
                      // Parameter names make the test's folder: none is a device name.
                      BadTarget{"nulDevice", "NUL", "\"NUL\" is a reserved device name"},
                      BadTarget{"conWithExtension", "con.json", "\"con.json\" is a reserved device name"},
                      BadTarget{"lpt1WithExtension", "lpt1.json", "\"lpt1.json\" is a reserved device name"},
                      BadTarget{"auxWithTwoExtensions", "Aux.layout.json", "\"Aux.layout.json\" is a reserved device name"},
                      BadTarget{"com9Device", "COM9", "\"COM9\" is a reserved device name"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(LayoutFileTest, NamesThatOnlyLookLikeDevicesAreSaved) {
  MakeRichLayout();
  // Near misses: a longer word, numbers outside 1 to 9, and a reserved name joined to other text
  // by a hyphen or a space instead of a dot.
  for (const char* name : {"console.json", "com0.json", "lpt10.json", "nul-data.json", "my con.json"})
    EXPECT_EQ(qvx::SaveLayout(Utf8(dir_ / name)), std::nullopt) << name;
}

}  // namespace
