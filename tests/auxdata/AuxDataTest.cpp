// Typed auxiliary data items of a reached frame and the category rule,
// through the real host.
#include <gtest/gtest.h>
#include <qvx_control.h>

#include <clocale>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "QXAuxData.h"
#include "QXVarnelAuxData.h"
#include "support/HostFixture.h"

namespace {

// Gives each test two frames without items. As b is the active one, a test that works on a also
// shows that the items are not simply those of the active frame.
class AuxDataTest : public HostFixture {
 protected:
  void SetUp() override {
    HostFixture::SetUp();
    a = Add("A");
    b = Add("B");  // in front, active
  }

  // act(aux) on the items of frame id, reached under a lock.
  static void OnItems(QvxUniqueID id, const std::function<void(CQXVarnelAuxData&)>& act) {
    // The lock is held until act has returned, and aux exists only inside the callback, so act
    // must not keep a reference to it. A failed ASSERT in here or in act leaves only that
    // function; the calling test runs on.
    HostLock lock;
    ASSERT_TRUE(ActOnFrame(lock, id, [&](const ActiveFrame& frame) {
      CQXVarnelAuxData aux(frame);
      act(aux);
    })) << "no frame " << id;
  }

  QvxUniqueID a = 0, b = 0;
};

TEST_F(AuxDataTest, ANumberIsWrittenWithSixDecimalsAsRetainedText) {
  // The lambda takes the base class CQXAuxData, so the typed access is tested apart from the
  // category rule that CQXVarnelAuxData adds.
  OnItems(b, [](CQXAuxData& aux) { ASSERT_TRUE(aux.SetDouble("FramePos.X", 1.5)); });
  const qvx::Frame frame = Get(b);
  ASSERT_EQ(frame.aux.size(), 1u);
  EXPECT_EQ(frame.aux[0].name, "FramePos.X");
  EXPECT_EQ(frame.aux[0].value, "1.500000");
  EXPECT_EQ(frame.aux[0].type, QvxAuxDataType_Text);
  EXPECT_TRUE(frame.aux[0].retain);
  EXPECT_EQ(Aux(a, "FramePos.X"), std::nullopt) << "only the reached frame is written";
}

TEST_F(AuxDataTest, ABooleanIsWrittenTrueOrFalse) {
  OnItems(a, [](CQXAuxData& aux) { ASSERT_TRUE(aux.SetBool("FramePos.IsMaximized", true)); });
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "TRUE");
  OnItems(a, [](CQXAuxData& aux) { ASSERT_TRUE(aux.SetBool("FramePos.IsMaximized", false)); });
  EXPECT_EQ(Aux(a, "FramePos.IsMaximized"), "FALSE");
}

TEST_F(AuxDataTest, AHugeNumberIsWrittenWhole) {
  OnItems(a, [](CQXAuxData& aux) {
    // With six decimals 1e300 is a text of 308 characters: 301 digits, the point and six zeros. A
    // short fixed buffer on the way out or back would cut it.
    ASSERT_TRUE(aux.SetDouble("FramePos.X", 1e300));
    double value = 0;
    ASSERT_TRUE(aux.GetDouble("FramePos.X", value));
    EXPECT_DOUBLE_EQ(value, 1e300);
  });
}

// What a number item reads back as, told without reading it: exactly what
// GetDouble gives after SetDouble, to the bit; nothing where SetDouble refuses.
TEST_F(AuxDataTest, ANumberReadsBackAsNumberAsStoredSays) {
  // The values include some that six decimals cannot hold: -0.0000004 rounds to zero and 2.0000005
  // has a seventh decimal. So the number read is compared with NumberAsStored, not with the value
  // written.
  for (const double value : {1.5, 1.23456789, -0.0000004, 2.0000005, 1e300, -100.0}) {
    SCOPED_TRACE(value);
    const std::optional<double> stored = CQXAuxData::NumberAsStored(value);
    ASSERT_TRUE(stored.has_value());
    OnItems(a, [&](CQXAuxData& aux) {
      ASSERT_TRUE(aux.SetDouble("FramePos.X", value));
      double read = 0;
      ASSERT_TRUE(aux.GetDouble("FramePos.X", read));
      EXPECT_EQ(read, *stored);
    });
  }
  // The stored text is "1.234568", so the digits after the sixth decimal are lost. NaN and
  // infinity have no decimal text and give nothing.
  EXPECT_EQ(CQXAuxData::NumberAsStored(1.23456789), 1.234568);
  EXPECT_EQ(CQXAuxData::NumberAsStored(std::numeric_limits<double>::quiet_NaN()), std::nullopt);
  EXPECT_EQ(CQXAuxData::NumberAsStored(std::numeric_limits<double>::infinity()), std::nullopt);
}

// The items are those of the frame the object was made on, whatever frame
// is active by the time it reads or writes.
TEST_F(AuxDataTest, TheItemsStayThoseOfTheReachedFrame) {
  SetAux(a, "Category", "Alpha");
  HostLock lock;
  ASSERT_TRUE(ActOnFrame(lock, a, [&](const ActiveFrame& frame) {
    CQXVarnelAuxData aux(frame);
    // Changes the active frame between making aux and using it. If aux looked up the active frame
    // at each call, the read would find no Category on b and the write would land there.
    ASSERT_TRUE(qvx::ActivateFrame(b));
    HostString text;
    EXPECT_TRUE(aux.GetString("Category", text));
    EXPECT_STREQ(text.CStr(), "Alpha");
    EXPECT_TRUE(aux.SetString("Category", "Beta"));
  }));
  EXPECT_EQ(Aux(a, "Category"), "Beta");
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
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
  // Puts the raw text in place without SetDouble, so that texts SetDouble would not write, such as
  // "abc", can be read too.
  SetAux(b, "FramePos.Width", GetParam().text);
  OnItems(b, [](CQXAuxData& aux) {
    // No row expects -7, so an output left alone can be told from one set to 0 or to a half-read
    // number such as -2.25.
    double value = -7;
    EXPECT_EQ(aux.GetDouble("FramePos.Width", value), GetParam().isNumber) << '"' << GetParam().text << '"';
    EXPECT_DOUBLE_EQ(value, GetParam().isNumber ? GetParam().value : -7);
  });
}

// An exponent is accepted, so 2e3 reads as 2000. Blanks on either side, a plus sign, a decimal
// comma, hexadecimal and the words inf and nan are refused, as is 1e999, which is too large for a
// double.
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
  // Locale names differ between systems. setlocale returns null for a name it does not know and
  // leaves the locale as it was, so the first name that works is the one in force.
  for (const char* name : {"German_Germany.1252", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"}) {
    if (std::setlocale(LC_ALL, name) != nullptr) {
      commaLocale = name;
      break;
    }
  }
  if (commaLocale == nullptr) GTEST_SKIP() << "no locale with a decimal comma here";
  char probe[16];
  // Shows that the locale really prints a comma. Without this the test could pass under a locale
  // with a decimal point and prove nothing.
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  const std::string printed = probe;
  SetAux(b, "FramePos.Y", "2.250000");
  // Results are only collected while the locale is changed and are checked after it is set back.
  // The locale belongs to the whole process, so an ASSERT that returned early would leave it to
  // the tests that follow.
  bool written = false, read = false;
  double y = 0;
  OnItems(b, [&](CQXAuxData& aux) {
    written = aux.SetDouble("FramePos.X", 1.5);
    read = aux.GetDouble("FramePos.Y", y);
  });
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
  OnItems(b, [](CQXAuxData& aux) {
    // Starts as the opposite of the expected value, so a GetBool that reports success without
    // writing the output fails in every row.
    bool value = !GetParam().value;
    ASSERT_TRUE(aux.GetBool("FramePos.IsMaximized", value));
    EXPECT_EQ(value, GetParam().value) << '"' << GetParam().text << '"';
  });
}

// Unlike a number, a boolean has no refused text: whatever is not FALSE, NO, OFF or 0 reads as
// true. The match is on the whole text, so "00", "no " with its blank and the empty text are true.
INSTANTIATE_TEST_SUITE_P(
    Texts, AuxBoolTest,
    ::testing::Values(BoolCase{"TRUE", true}, BoolCase{"yes", true}, BoolCase{"On", true},
                      BoolCase{"1", true}, BoolCase{"maybe", true}, BoolCase{"", true},
                      BoolCase{"FALSE", false}, BoolCase{"false", false}, BoolCase{"no", false},
                      BoolCase{"NO", false}, BoolCase{"Off", false}, BoolCase{"OFF", false},
                      BoolCase{"0", false}, BoolCase{"fAlSe", false}, BoolCase{"00", true},
                      BoolCase{"no ", true}));

TEST_F(AuxDataTest, AMissingItemReadsAsAbsentAndLeavesTheOutputs) {
  OnItems(b, [](CQXAuxData& aux) {
    HostString text;
    double number = 4.5;
    // Starts as true, so that an output reset to false would show.
    bool flag = true;
    EXPECT_FALSE(aux.GetString("Category", text));
    EXPECT_FALSE(text);
    EXPECT_FALSE(aux.GetDouble("FramePos.X", number));
    EXPECT_EQ(number, 4.5);
    EXPECT_FALSE(aux.GetBool("FramePos.IsMaximized", flag));
    EXPECT_TRUE(flag);
  });
}

TEST_F(AuxDataTest, AnItemOfAnotherTypeReadsAsAbsent) {
  qvx::AuxItem item;
  item.name = "FramePos.X";
  // The text is a good number, so only the item's type can be the reason that it reads as absent.
  item.value = "12";
  item.type = 3;
  ASSERT_TRUE(qvx::SetFrameAux(b, item));
  OnItems(b, [](CQXAuxData& aux) {
    double number = 4.5;
    HostString text;
    EXPECT_FALSE(aux.GetDouble("FramePos.X", number));
    EXPECT_EQ(number, 4.5);
    EXPECT_FALSE(aux.GetString("FramePos.X", text));
  });
}

TEST_F(AuxDataTest, ARefusedWriteReportsFalse) {
  // The count of 3 matches the three writes below. SetCategory is among them because it must pass
  // on the refusal of the write beneath it.
  qvx::InjectFault(qvx::Fault::AuxWriteRefused, 3);
  OnItems(b, [](CQXVarnelAuxData& aux) {
    EXPECT_FALSE(aux.SetString("Category", "X"));
    EXPECT_FALSE(aux.SetDouble("FramePos.X", 1));
    EXPECT_FALSE(aux.SetCategory("Y"));
  });
  EXPECT_EQ(Get(b).aux.size(), 0u);
}

// A frame deleted after it was reached: its items are gone with it, and
// nothing else is read or written in their place.
TEST_F(AuxDataTest, TheItemsOfAFrameDeletedMeanwhileAreGone) {
  SetAux(a, "Category", "Alpha");
  HostLock lock;
  ActOnFrame(lock, a, [&](const ActiveFrame& frame) {
    CQXVarnelAuxData aux(frame);
    // The frame goes away while aux still refers to it. The check on b at the end would catch a
    // write that fell through to the other frame.
    ASSERT_TRUE(qvx::DeleteFrame(a));
    HostString text;
    EXPECT_FALSE(aux.GetCategory(text));
    EXPECT_FALSE(aux.SetCategory("Beta"));
  });
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
}

// ---- Category -----------------------------------------------------------------

struct CategoryCase {
  // Becomes the last part of the test's name, so it must be unique and made of letters and digits,
  // as GoogleTest requires.
  const char* name;
  const char* category;  // null: no item
  const char* chartId;
  bool found;
  const char* text;     // what GetCategory hands out
  const char* listed;   // CategoryOrUncategorized
};

class CategoryTest : public AuxDataTest, public ::testing::WithParamInterface<CategoryCase> {};

// "Category", else "ChartID"; a frame with neither is listed as
// "Uncategorized", and an empty category stays empty.
TEST_P(CategoryTest, CategoryBeforeChartID) {
  const CategoryCase& c = GetParam();
  // Null and empty differ: null writes no item, while "" writes an empty one. In the emptyCategory
  // row that empty item counts as found, so Chart7 is not used.
  if (c.category) SetAux(a, "Category", c.category);
  if (c.chartId) SetAux(a, "ChartID", c.chartId);
  OnItems(a, [&](CQXVarnelAuxData& aux) {
    HostString text;
    EXPECT_EQ(aux.GetCategory(text), c.found);
    // In the "neither" row text was never filled, and CStr must still give an empty string rather
    // than null.
    EXPECT_STREQ(text.CStr(), c.text);
    EXPECT_EQ(aux.CategoryOrUncategorized(), c.listed);
  });
}

INSTANTIATE_TEST_SUITE_P(
    Items, CategoryTest,
    ::testing::Values(CategoryCase{"both", "Plots", "Chart7", true, "Plots", "Plots"},
                      CategoryCase{"categoryOnly", "Plots", nullptr, true, "Plots", "Plots"},
                      CategoryCase{"chartIdOnly", nullptr, "Chart7", true, "Chart7", "Chart7"},
                      CategoryCase{"neither", nullptr, nullptr, false, "", "Uncategorized"},
                      CategoryCase{"emptyCategory", "", "Chart7", true, "", ""},
                      CategoryCase{"nonLatin", "Аэро", nullptr, true, "Аэро", "Аэро"}),
    [](const ::testing::TestParamInfo<CategoryCase>& info) { return info.param.name; });

TEST_F(AuxDataTest, AFailedCategoryReadLeavesTheOutput) {
  OnItems(a, [](CQXVarnelAuxData& aux) {
    // The length 3 leaves out the terminator: snprintf below writes four bytes, "old" and its NUL.
    HostString text(QvxUtilStringAlloc(3, "test"));
    ASSERT_TRUE(text);
    std::snprintf(text.Get(), 4, "old");
    // Frame a has neither Category nor ChartID, so the read fails, and it must do so without first
    // clearing the string it was given.
    EXPECT_FALSE(aux.GetCategory(text));
    EXPECT_STREQ(text.CStr(), "old");
  });
}

TEST_F(AuxDataTest, SetCategoryWritesTheCategoryItem) {
  // With only a ChartID the frame would be listed as Chart7. Once SetCategory has added the
  // Category item, that one comes first and Results is listed.
  SetAux(a, "ChartID", "Chart7");
  OnItems(a, [](CQXVarnelAuxData& aux) {
    EXPECT_TRUE(aux.SetCategory("Results"));
    EXPECT_EQ(aux.CategoryOrUncategorized(), "Results");
  });
  EXPECT_EQ(Aux(a, "Category"), "Results");
  EXPECT_EQ(Aux(a, "ChartID"), "Chart7") << "the chart identifier is never written";
  EXPECT_EQ(Aux(b, "Category"), std::nullopt);
}

}  // namespace
