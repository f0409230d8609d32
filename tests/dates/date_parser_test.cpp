/*
 * Runs parseDate over a table of typed dates and checks either the date it gives or the exact
 * refusal message. The table fixes the accepted spellings, how short years are completed, and
 * which fault is reported when there are several. Two further tests cover the field order and the
 * leap days.
 */
#include "dates/date_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

struct Case {
  std::string text;
  bool dayFirst;
  CalendarDate date;    // when accepted
  std::string message;  // when refused
};

// Trailing spaces belong to the messages and are compared too.
const std::string kDate = "**invalid date**";
const std::string kYear = "**invalid year** ";
const std::string kMonth = "**invalid month**";
const std::string kDay = "**invalid day**  ";
// Forty-five digits overflow any built-in integer type, so such a field must be refused by its own
// message and not wrap into a valid number.
const std::string kMany(45, '9');

TEST(ParseDate, AcceptsOrRefusesWithTheExactMessage) {
  // Dates are month first unless dayFirst is set. Years 0 to 79 become 2000 to 2079 and 80 to 99
  // become 1980 to 1999; leading zeros do not count, so "085" is 1985. The year is checked before
  // the month and the month before the day: "13-40-2080" is refused for its year. One trailing
  // blank is accepted, two are not.
  const Case cases[] = {
      {"03-05-1984", false, {3, 5, 1984}, ""},
      {"12/25/84", false, {12, 25, 1984}, ""},
      {"3.5.84", true, {5, 3, 1984}, ""},
      {"25 DEC 84", false, {12, 25, 1984}, ""},
      {"DEC 25 84", false, {12, 25, 1984}, ""},
      {"25dec84", false, {12, 25, 1984}, ""},
      {"DECEMBER 25, 1984", false, {12, 25, 1984}, ""},
      {" 5 JAN'84 ", false, {1, 5, 1984}, ""},
      {"5.MAY.84", true, {5, 5, 1984}, ""},
      {"5 may 84", false, {5, 5, 1984}, ""},
      {"12-25-84 ", false, {12, 25, 1984}, ""},
      {"12-25-84  ", false, {}, kDate},
      {"5 84", false, {}, kDate},
      {"JA 5 84", false, {}, kDate},
      {"XYZ 5 84", false, {}, kDate},
      {"1 2 3 4", false, {}, kDate},
      {"", false, {}, kDate},
      {"1-1-2000", false, {1, 1, 2000}, ""},
      {"1-1-79", false, {1, 1, 2079}, ""},
      {"1-1-00", false, {1, 1, 2000}, ""},
      {"1-1-80", false, {1, 1, 1980}, ""},
      {"12-31-99", false, {12, 31, 1999}, ""},
      {"12-31-2079", false, {12, 31, 2079}, ""},
      {"1-1-1979", false, {}, kYear},
      {"1-1-2080", false, {}, kYear},
      {"1-1-100", false, {}, kYear},
      {"1-1-0", false, {1, 1, 2000}, ""},
      {"1-1-5", false, {1, 1, 2005}, ""},
      {"3-5-085", false, {3, 5, 1985}, ""},
      {"1-1-0084", false, {1, 1, 1984}, ""},
      {"1-1-00079", false, {1, 1, 2079}, ""},
      {"5 DEC 099", false, {12, 5, 1999}, ""},
      {"5 DEC", false, {}, kYear},
      {"12-25-- ", false, {}, kYear},
      {"13-40-2080", false, {}, kYear},
      {"13-1-84", false, {}, kMonth},
      {"0-1-84", false, {}, kMonth},
      {"1-13-84", true, {}, kMonth},
      {"2-29-83", false, {}, kDay},
      {"2-30-84", false, {}, kDay},
      {"4-31-84", false, {}, kDay},
      {"1-0-84", false, {}, kDay},
      {"2-29-84", false, {2, 29, 1984}, ""},
      {"2-29-2000", false, {2, 29, 2000}, ""},
      {"2-29-2076", false, {2, 29, 2076}, ""},
      {"2-29-2079", false, {}, kDay},
      {"1-1-" + kMany, false, {}, kYear},
      {kMany + "-1-84", false, {}, kMonth},
      {"1-" + kMany + "-84", false, {}, kDay},
      {kMany + " JAN 84", false, {}, kDay},
  };
  for (const Case& c : cases) {
    ParsedDate parsed = parseDate(c.text, c.dayFirst);
    if (c.message.empty()) {
      EXPECT_TRUE(parsed.ok) << "[" << c.text << "] " << parsed.message;
      EXPECT_EQ(parsed.date, c.date) << "[" << c.text << "]";
    } else {
      EXPECT_FALSE(parsed.ok) << "[" << c.text << "]";
      EXPECT_EQ(std::string(parsed.message), c.message) << "[" << c.text << "]";
    }
  }
}

// A named month settles the order whatever the flag says. Without a name the flag decides, so
// "5-6-84" becomes 5 June.
TEST(ParseDate, MonthNameWinsOverDayFirstOrder) {
  for (bool dayFirst : {false, true}) {
    ParsedDate parsed = parseDate("5 MAY 84", dayFirst);
    ASSERT_TRUE(parsed.ok);
    EXPECT_EQ(parsed.date, (CalendarDate{5, 5, 1984}));
  }
  ParsedDate numeric = parseDate("5-6-84", true);
  ASSERT_TRUE(numeric.ok);
  EXPECT_EQ(numeric.date, (CalendarDate{6, 5, 1984}));
}

// A plain division by four is enough here, as the years tried contain no century year.
TEST(ParseDate, LeapDayOnlyInEveryFourthYearOfTheEighties) {
  for (int year = 1980; year <= 1999; ++year) {
    ParsedDate parsed = parseDate("2-29-" + std::to_string(year), false);
    EXPECT_EQ(parsed.ok, year % 4 == 0) << year;
  }
}

}  // namespace
}  // namespace duemark
