#include <gtest/gtest.h>

#include "support/app_rig.h"

namespace duemark::test {
namespace {

// Tuesday 5 March 1985; one bill due today, one next week, one paid earlier.
const std::string kFixture =
    "RNT, 450 , 3 , 5 , 1985 \r\n"
    "GAS, 12.5 , 3 , 12 , 1985 \r\n"
    "TEL, 30 , 2 , 1 , 1985 \r\n";

TEST(TitleScreen, MatchesGoldenTextAndColours) {
  AppRig rig("03-05-1985", kFixture);
  rig.run();
  expectGolden(screenText(rig.console()), "title_screen.txt");
  expectGolden(colorMap(rig.console()), "title_screen_colors.txt");
}

TEST(TitleScreen, TodaysBoxShowsWeekdayAndDate) {
  struct Case {
    const char* date;
    const char* weekday;
    const char* label;
  };
  for (const Case& c : {Case{"03-05-1985", " Tuesday ", " 5 MAR'85"},
                        Case{"12-22-2026", " Tuesday ", " 22 DEC'26"},
                        Case{"01-01-2000", "Saturday ", " 1 JAN'00"}}) {
    AppRig rig(c.date);
    rig.run();
    EXPECT_EQ(textAt(rig.console(), 12, 36, 44), c.weekday) << c.date;
    EXPECT_EQ(foregroundAt(rig.console(), 12, 36), 6) << c.date;
    EXPECT_EQ(textAt(rig.console(), 14, 35, 34 + static_cast<int>(std::string(c.label).size())),
              c.label)
        << c.date;
  }
}

TEST(TitleScreen, PromptOffersLastSelectionAndRingsTheBell) {
  AppRig rig;
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 25, 32, 40), "SELECT: 2");
  EXPECT_EQ(rig.port.bellTimes.size(), 1u);
}

TEST(MenuKeys, OtherKeysOnlyRingTheBellAgain) {
  AppRig rig;
  rig.port.type("x").press(keys::Escape, keys::Right);
  rig.run();
  EXPECT_EQ(rig.port.bellTimes.size(), 4u);
  EXPECT_EQ(textAt(rig.console(), 25, 32, 40), "SELECT: 2");
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
}

TEST(MenuKeys, PrintSendsOutstandingBillsAndWaitsWithoutNewPrompt) {
  AppRig rig("03-05-1985", kFixture);
  rig.port.type("9");
  rig.run();
  ASSERT_EQ(rig.printer.printed.size(), 1u);
  EXPECT_EQ(rig.printer.printed[0], kFixture);
  EXPECT_EQ(rig.console().charAt(25, 40), '9');
  EXPECT_EQ(rig.port.bellTimes.size(), 1u);
}

TEST(MenuKeys, FailedPrintSaysSoOnRow24AndTheMenuGoesOn) {
  AppRig rig("03-05-1985", kFixture);
  rig.printer.failWith = "PRINTER ERROR: lp not found";
  rig.port.type("9");
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 24, 1, 27), "PRINTER ERROR: lp not found");
  EXPECT_EQ(rig.port.bellTimes.size(), 2u);
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
}

TEST(MenuKeys, QuitWithoutChangeLeavesTheFileAlone) {
  AppRig rig("03-05-1985", kFixture);
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(rig.store.replaceCalls, 0);
  EXPECT_EQ(rowText(rig.console(), 1), ">END DUEMARK" + std::string(68, ' '));
  EXPECT_EQ(rig.console().attributeAt(1, 1), 23);
  EXPECT_EQ(rig.console().endReason(), EndReason::None);
}

TEST(MenuKeys, QuitAfterChangeSavesAndAFailedSaveKeepsTheMenu) {
  AppRig rig("03-05-1985", kFixture);
  markPaid(rig.session->bills.rows[1]);
  rig.session->bills.billsModified = true;
  rig.store.failWith = "CANNOT SAVE DUEMARK.DTA: Read-only file system";
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 24, 1, 46), "CANNOT SAVE DUEMARK.DTA: Read-only file system");
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
  EXPECT_EQ(rig.store.bytes, kFixture);

  rig.store.failWith.clear();
  rig.port.rearm();
  rig.port.type("0");
  runScreens(*rig.session, Screen::Title);
  EXPECT_EQ(rig.store.bytes, saveBills(rig.session->bills));
  EXPECT_EQ(loadBills(rig.store.bytes).rows.size(), 2u);
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), ">END DUEMARK");
}

TEST(MenuKeys, BreakWhileBusyEndsTheRunAtTheNextBeep) {
  AppRig rig;
  rig.port.press(keys::BreakWhileBusy).type("0");
  rig.run();
  EXPECT_EQ(rig.console().endReason(), EndReason::Break);
  EXPECT_EQ(textAt(rig.console(), 23, 1, 7), "*Break*");
  EXPECT_EQ(rig.store.replaceCalls, 0);
}

}  // namespace
}  // namespace duemark::test
