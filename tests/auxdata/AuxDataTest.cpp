// Typed auxiliary data items and the category of a frame, through the real host.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "HostFixture.h"
#include "QXAuxData.h"
#include "QXVarnelAuxData.h"

namespace {

class AuxDataTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A");
    b = Add("B");  // in front, active
  }
  QvxUniqueID a = 0, b = 0;
};

TEST_F(AuxDataTest, SetDoubleWritesSixDecimalsAsRetainedText) {
  CQXAuxData aux;
  ASSERT_TRUE(aux.SetDouble("FramePos.X", 1.5));
  const qvx::Frame frame = Get(b);
  ASSERT_EQ(frame.aux.size(), 1u);
  EXPECT_EQ(frame.aux[0].name, "FramePos.X");
  EXPECT_EQ(frame.aux[0].value, "1.500000");
  EXPECT_EQ(frame.aux[0].type, QvxAuxDataType_Text);
  EXPECT_TRUE(frame.aux[0].retain);
  EXPECT_EQ(Aux(a, "FramePos.X"), std::nullopt) << "only the active frame is written";
}

TEST_F(AuxDataTest, SetBoolWritesTrueAndFalse) {
  CQXAuxData aux;
  ASSERT_TRUE(aux.SetBool("FramePos.IsMaximized", true));
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "TRUE");
  ASSERT_TRUE(aux.SetBool("FramePos.IsMaximized", false));
  EXPECT_EQ(Aux(b, "FramePos.IsMaximized"), "FALSE");
}

TEST_F(AuxDataTest, HugeDoubleIsWrittenWhole) {
  CQXAuxData aux;
  ASSERT_TRUE(aux.SetDouble("FramePos.X", 1e300));
  double value = 0;
  ASSERT_TRUE(aux.GetDouble("FramePos.X", value));
  EXPECT_DOUBLE_EQ(value, 1e300);
}

struct NumberCase {
  const char* text;
  bool isNumber;
  double value;  // when it is one
};

class AuxNumberTest : public AuxDataTest, public ::testing::WithParamInterface<NumberCase> {};

// A number item holds one whole decimal number; anything else reads as absent
// and leaves the output as it was, so a damaged item is never taken for 0.
TEST_P(AuxNumberTest, ReadsOnlyAWholeDecimalNumber) {
  SetAux(b, "FramePos.Width", GetParam().text);
  CQXAuxData aux;
  double value = -7;
  EXPECT_EQ(aux.GetDouble("FramePos.Width", value), GetParam().isNumber) << '"' << GetParam().text << '"';
  EXPECT_DOUBLE_EQ(value, GetParam().isNumber ? GetParam().value : -7);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AuxNumberTest,
    ::testing::Values(NumberCase{"1.500000", true, 1.5}, NumberCase{"-100.000000", true, -100},
                      NumberCase{"3", true, 3}, NumberCase{"0.25", true, 0.25}, NumberCase{"2e3", true, 2000},
                      NumberCase{"abc", false, 0}, NumberCase{"", false, 0}, NumberCase{"-2.25xyz", false, 0},
                      NumberCase{"  3", false, 0}, NumberCase{"3 ", false, 0}, NumberCase{"+1", false, 0},
                      NumberCase{"1,5", false, 0}, NumberCase{"0x10", false, 0}, NumberCase{"inf", false, 0},
                      NumberCase{"nan", false, 0}, NumberCase{"1e999", false, 0}));

// The texts are the same whatever locale the process has set, as a host may
// set one with a decimal comma.
TEST_F(AuxDataTest, NumbersIgnoreTheProcessLocale) {
  const char* commaLocale = nullptr;
  for (const char* name : {"German_Germany.1252", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocale = name;
      break;
    }
  }
  if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma here";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string printed = probe;
  CQXAuxData aux;
  const bool written = aux.SetDouble("FramePos.X", 1.5);
  SetAux(b, "FramePos.Y", "2.250000");
  double y = 0;
  const bool read = aux.GetDouble("FramePos.Y", y);
  std::setlocale(LC_ALL, "C");
  ASSERT_EQ(printed, "1,5") << commaLocale << " has no decimal comma";
  EXPECT_TRUE(written);
  EXPECT_EQ(Aux(b, "FramePos.X"), "1.500000");
  EXPECT_TRUE(read);
  EXPECT_EQ(y, 2.25);
}

struct BoolCase {
  const char* text;
  bool value;
};

class AuxBoolTest : public AuxDataTest, public ::testing::WithParamInterface<BoolCase> {};

TEST_P(AuxBoolTest, FalseOnlyForTheFalseWordsInAnyCase) {
  SetAux(b, "FramePos.IsMaximized", GetParam().text);
  CQXAuxData aux;
  bool value = !GetParam().value;
  ASSERT_TRUE(aux.GetBool("FramePos.IsMaximized", value));
  EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, AuxBoolTest,
    ::testing::Values(BoolCase{"TRUE", true}, BoolCase{"yes", true}, BoolCase{"On", true},
                      BoolCase{"1", true}, BoolCase{"maybe", true}, BoolCase{"", true},
                      BoolCase{"FALSE", false}, BoolCase{"false", false}, BoolCase{"no", false},
                      BoolCase{"NO", false}, BoolCase{"Off", false}, BoolCase{"OFF", false},
                      BoolCase{"0", false}, BoolCase{"fAlSe", false}, BoolCase{"00", true},
                      BoolCase{"no ", true}));

TEST_F(AuxDataTest, MissingItemReadsAsAbsentAndLeavesOutputs) {
  CQXAuxData aux;
  HostString text;
  double number = 4.5;
  bool flag = true;
  EXPECT_FALSE(aux.GetString("Category", text));
  EXPECT_FALSE(text);
  EXPECT_FALSE(aux.GetDouble("FramePos.X", number));
  EXPECT_EQ(number, 4.5);
  EXPECT_FALSE(aux.GetBool("FramePos.IsMaximized", flag));
  EXPECT_TRUE(flag);
}

TEST_F(AuxDataTest, ItemOfAnotherTypeReadsAsAbsent) {
  qvx::AuxItem item;
  item.name = "FramePos.X";
  item.value = "12";
  item.type = 3;
  ASSERT_TRUE(qvx::SetFrameAux(b, item));
  CQXAuxData aux;
  double number = 4.5;
  HostString text;
  EXPECT_FALSE(aux.GetDouble("FramePos.X", number));
  EXPECT_EQ(number, 4.5);
  EXPECT_FALSE(aux.GetString("FramePos.X", text));
}

TEST_F(AuxDataTest, ReferenceLayerReadsTheGivenFrame) {
  SetAux(a, "Category", "Alpha");
  ASSERT_TRUE(qvx::ActivateFrame(a));
  const QvxAuxDataRef ref = QvxUtilAuxDataFrameGetRef();
  ASSERT_TRUE(qvx::ActivateFrame(b));
  CQXAuxData aux;
  HostString text;
  ASSERT_TRUE(aux.GetString(ref, "Category", text));
  EXPECT_STREQ(text.CStr(), "Alpha");
}

TEST_F(AuxDataTest, RefusedWriteReportsFalse) {
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1);
  CQXAuxData aux;
  EXPECT_FALSE(aux.SetString("Category", "X"));
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
}

TEST(AuxDataNoFrame, EveryOperationFailsWithoutAnActiveFrame) {
  qvx::ResetHost();
  CQXAuxData aux;
  HostString text;
  double number = 0;
  bool flag = false;
  EXPECT_FALSE(aux.SetString("Category", "X"));
  EXPECT_FALSE(aux.SetDouble("FramePos.X", 1));
  EXPECT_FALSE(aux.SetBool("FramePos.IsMaximized", true));
  EXPECT_FALSE(aux.GetString("Category", text));
  EXPECT_FALSE(aux.GetDouble("FramePos.X", number));
  EXPECT_FALSE(aux.GetBool("FramePos.IsMaximized", flag));
  EXPECT_EQ(qvx::GetAudit().strings, 0);
}

// ---- Category -----------------------------------------------------------------

struct CategoryCase {
  const char* name;
  const char* category;  // null: no item
  const char* chartId;
  bool found;
  const char* expected;
};

class CategoryTest : public AuxDataTest, public ::testing::WithParamInterface<CategoryCase> {};

TEST_P(CategoryTest, CategoryBeforeChartID) {
  const CategoryCase& c = GetParam();
  if (c.category) SetAux(a, "Category", c.category);
  if (c.chartId) SetAux(a, "ChartID", c.chartId);
  ASSERT_TRUE(qvx::ActivateFrame(a));

  CQXVarnelAuxData aux;
  HostString text;
  EXPECT_EQ(aux.GetCategory(text), c.found);
  EXPECT_STREQ(text.CStr(), c.expected);
  EXPECT_EQ(qvx::GetAudit().locks, 0);

  // The same by identifier, from another active frame, which stays active.
  ASSERT_TRUE(qvx::ActivateFrame(b));
  HostString byId;
  EXPECT_EQ(aux.GetFrameCategory(a, byId), c.found);
  EXPECT_STREQ(byId.CStr(), c.expected);
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

// "Uncategorized" is the tree's default: the read itself reports no category.
INSTANTIATE_TEST_SUITE_P(
    Items, CategoryTest,
    ::testing::Values(CategoryCase{"both", "Plots", "Chart7", true, "Plots"},
                      CategoryCase{"categoryOnly", "Plots", nullptr, true, "Plots"},
                      CategoryCase{"chartIdOnly", nullptr, "Chart7", true, "Chart7"},
                      CategoryCase{"neither", nullptr, nullptr, false, ""},
                      CategoryCase{"emptyCategory", "", "Chart7", true, ""}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

TEST_F(AuxDataTest, FailedCategoryReadLeavesTheOutput) {
  CQXVarnelAuxData aux;
  HostString text(QvxUtilStringAlloc(3, "test"));
  ASSERT_TRUE(text);
  std::snprintf(text.Get(), 4, "old");
  EXPECT_FALSE(aux.GetFrameCategory(a, text));
  EXPECT_STREQ(text.CStr(), "old");
  EXPECT_FALSE(aux.GetFrameCategory(0xdeadbeef12345ull, text));
  EXPECT_STREQ(text.CStr(), "old");
}

TEST_F(AuxDataTest, SetFrameCategoryWritesThatFrameOnly) {
  CQXVarnelAuxData aux;
  EXPECT_TRUE(aux.SetFrameCategory(a, "Results"));
  EXPECT_EQ(Aux(a, "Category"), "Results");
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
  EXPECT_EQ(qvx::ActiveFrame(), b);
  EXPECT_EQ(qvx::DrawingOrder(), (std::vector<QvxUniqueID>{a, b}));
}

TEST_F(AuxDataTest, SetFrameCategoryOfUnknownFrameWritesNothing) {
  CQXVarnelAuxData aux;
  qvx::ClearTrace();
  EXPECT_FALSE(aux.SetFrameCategory(0xdeadbeef12345ull, "Results"));
  EXPECT_EQ(Calls("AuxDataSetStrItem"), 0);
  EXPECT_EQ(Aux(a, "Category"), std::nullopt);
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
  EXPECT_EQ(qvx::ActiveFrame(), b);
}

TEST_F(AuxDataTest, SetFrameCategoryReportsARefusedWrite) {
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 1);
  CQXVarnelAuxData aux;
  EXPECT_FALSE(aux.SetFrameCategory(a, "Results"));
  EXPECT_EQ(Aux(a, "Category"), std::nullopt);
}

TEST_F(AuxDataTest, CategoryByIdRunsAsOneBracketedPass) {
  CQXVarnelAuxData aux;
  qvx::ClearTrace();
  ASSERT_TRUE(aux.SetFrameCategory(a, "R"));
  EXPECT_EQ(Calls("LockStart"), 2);
  EXPECT_EQ(Calls("LockFinish"), 2);
  EXPECT_EQ(Calls("DrawGraphics"), 2);
  // The frame is reached by its identifier: no walk turns the drawing order.
  // The user's frame is the front one, where the pass leaves the host, so
  // only the written frame is activated by its identifier.
  EXPECT_EQ(Calls("FrameActivateByUniqueID"), 1);
  EXPECT_EQ(Calls("FramePushTop"), 0);
}

}  // namespace
