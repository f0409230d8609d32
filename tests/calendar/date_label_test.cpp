#include "calendar/date_label.h"

#include <gtest/gtest.h>

#include "dates/date_parser.h"
#include "dates/date_rules.h"

namespace duemark {
namespace {

struct LabelCase {
  CalendarDate date;
  const char* label;
};

class DateLabelTest : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DateLabelTest, SpellsDayMonthAndTwoDigitYear) {
  EXPECT_EQ(dateLabel(GetParam().date), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Labels, DateLabelTest,
    ::testing::Values(LabelCase{{3, 5, 1985}, " 5 MAR'85"}, LabelCase{{3, 15, 1985}, " 15 MAR'85"},
                      LabelCase{{2, 29, 1984}, " 29 FEB'84"}, LabelCase{{1, 1, 1980}, " 1 JAN'80"},
                      LabelCase{{1, 1, 2000}, " 1 JAN'00"}, LabelCase{{7, 4, 2005}, " 4 JUL'05"},
                      LabelCase{{12, 31, 2079}, " 31 DEC'79"},
                      // Outside the program's years: a year text the parser refuses.
                      LabelCase{{1, 1, 2080}, " 1 JAN'--"}, LabelCase{{12, 31, 1979}, " 31 DEC'--"},
                      LabelCase{{1, 1, 1900}, " 1 JAN'--"}));

// Keyboard mode and cursor mode find dates by reading labels back, so every
// label of the program's years must read back as its own date.
TEST(DateLabel, EveryDateOfTheProgramsYearsReadsBackAsItself) {
  int checked = 0;
  for (CalendarDate date{1, 1, kFirstYear}; date.year <= kLastYear; date = nextDay(date)) {
    const ParsedDate parsed = parseDate(dateLabel(date), false);
    ASSERT_TRUE(parsed.ok) << dateLabel(date);
    ASSERT_EQ(parsed.date, date) << dateLabel(date);
    ++checked;
  }
  EXPECT_EQ(checked, 36525);  // 100 years, 25 of them leap years
}

TEST(DateLabel, DatesOutsideTheProgramsYearsReadBackAsNoDate) {
  for (CalendarDate date :
       {CalendarDate{1, 1, 2080}, CalendarDate{12, 31, 2080}, CalendarDate{12, 1, 1979},
        CalendarDate{6, 15, 2179}, CalendarDate{3, 5, 1885}}) {
    EXPECT_FALSE(parseDate(dateLabel(date), false).ok) << dateLabel(date);
    EXPECT_FALSE(parseDate(dateLabel(date), true).ok) << dateLabel(date);
  }
}

}  // namespace
}  // namespace duemark
