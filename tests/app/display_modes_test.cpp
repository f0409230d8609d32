/*
 * Plays scripted keys at the menu through a test rig, then reads the screen the run leaves behind.
 * A fresh rig takes the date and the bills file, the keys are queued, and run() plays them, so
 * nothing can be checked before it returns. Rows and columns count from 1, and both column bounds
 * are included.
 */
#include "app/display_modes.h"

#include <gtest/gtest.h>

#include "support/app_rig.h"

namespace duemark::test {
namespace {

// The fields are name, amount, month, day and year. OLD and ZER lie before 5 March, so mode 7 has
// to pass them over for GAS on 12 March; GA begins like GAS, so 8GA must reach 2 April instead.
const std::string kBills =
    "RNT, 450 , 3 , 20 , 1985 \r\n"
    "OLD,-75 , 1 , 2 , 1985 \r\n"
    "GAS, 12.5 , 3 , 12 , 1985 \r\n"
    "GA, 20 , 4 , 2 , 1985 \r\n"
    "ZER, 0 , 1 , 1 , 1985 \r\n"
    "BAD, 9 , 13 , 40 , 12 \r\n";

struct ModeCase {
  const char* keys;     // typed at the menu
  const char* topLeft;  // label at row 4, column 3
  const char* weekday;  // heading of the first column
};

// Today is Tuesday 5 March 1985.
TEST(DisplayModes, EachModeBeginsOnItsDay) {
  // Modes 1 and 4 begin on the day itself, 2 and 5 14 days earlier, 3 and 6 27 days earlier. So
  // mode 3 goes from 5 March back to 6 February, and mode 6 from 10 January 1985 back to 14
  // December 1984.
  const ModeCase cases[] = {
      {"1", " 5 MAR'85", " Tuesday "},          {"2", " 19 FEB'85", " Tuesday "},
      {" ", " 19 FEB'85", " Tuesday "},  // space repeats the offered mode 2
      {"3", " 6 FEB'85", "Wednesday"},          {"43-1-85\r", " 1 MAR'85", " Friday  "},
      {"43-1-085\r", " 1 MAR'85", " Friday  "},  // three digits of a year below 100
      {"53-1-85\r", " 15 FEB'85", " Friday  "}, {"61-10-85\r", " 14 DEC'84", " Friday  "},
      {"7", " 12 MAR'85", " Tuesday "},         {"8GA\r", " 2 APR'85", " Tuesday "},
      {"8RNT", " 20 MAR'85", "Wednesday"},
  };
  for (const ModeCase& c : cases) {
    AppRig rig("03-05-1985", kBills);
    rig.port.type(c.keys);
    rig.run();
    std::string label = c.topLeft;
    EXPECT_EQ(textAt(rig.console(), 4, 3, 2 + static_cast<int>(label.size())), label) << c.keys;
    EXPECT_EQ(textAt(rig.console(), 2, 4, 12), c.weekday) << c.keys;
    EXPECT_EQ(textAt(rig.console(), 25, 30, 51), "      EDIT MODE       ") << c.keys;
  }
}

TEST(DisplayModes, CentredPagePutsTodayFirstInTheThirdWeek) {
  AppRig rig;
  rig.port.type("2");
  rig.run();
  // The weeks' labels are five rows apart, so the third week is at row 4 + 2 * 5 = 14.
  EXPECT_EQ(textAt(rig.console(), 14, 3, 11), " 5 MAR'85");
  EXPECT_EQ(foregroundAt(rig.console(), 14, 4), 6);
}

TEST(DisplayModes, NothingToBeginWithBeepsAndStaysAtTheMenu) {
  struct Case {
    const char* file;
    const char* keys;
    std::size_t bells;  // the prompt's, then the refusal's and the prompt's again
  };
  // An unknown name rings once more than an empty one: 4 bells for 8XYZ, 3 for 8 and Enter.
  for (const Case& c : {Case{"", "7", 3}, Case{kBills.c_str(), "8XYZ", 4},
                        Case{kBills.c_str(), "8ab\r", 4}, Case{kBills.c_str(), "8\r", 3}}) {
    AppRig rig("03-05-1985", c.file);
    rig.port.type(c.keys);
    rig.run();
    // The title screen exactly as a first visit with that choice shows it.
    AppRig fresh("03-05-1985", c.file);
    fresh.session->lastSelection = std::string(1, c.keys[0]);
    fresh.run();
    EXPECT_EQ(screenText(rig.console()), screenText(fresh.console())) << c.keys;
    EXPECT_EQ(colorMap(rig.console()), colorMap(fresh.console())) << c.keys;
    EXPECT_EQ(textAt(rig.console(), 24, 51, 67), "be saved on disk.") << c.keys;
    EXPECT_EQ(textAt(rig.console(), 25, 32, 40), std::string("SELECT: ") + c.keys[0]) << c.keys;
    EXPECT_EQ(rig.port.bellTimes.size(), c.bells) << c.keys;
  }
}

TEST(DisplayModes, BaseDatePromptTakesNothingButAValidDate) {
  AppRig rig;
  rig.port.type("4").press(keys::Enter).type("2-30-85\r");
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 24, 1, 12), "BASE DATE:: ");
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), "DUEMARK V2.3");
}

TEST(DisplayModes, QuitFromCursorModeRedrawsTheTitleWithTheLastChoice) {
  AppRig rig;
  rig.port.type("5").type("3-1-85\r").type("Q");
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), "DUEMARK V2.3");
  EXPECT_EQ(textAt(rig.console(), 25, 32, 40), "SELECT: 5");
  // The weekday is that of today, 5 March, not of the base date typed, which was a Friday.
  EXPECT_EQ(textAt(rig.console(), 12, 36, 44), " Tuesday ");
}

}  // namespace
}  // namespace duemark::test
