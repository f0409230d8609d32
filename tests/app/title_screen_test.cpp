/*
 * Plays scripted keys through a whole session and checks what the title screen and its menu leave
 * on the console, in the file store and at the printer. A test builds an AppRig from a date and
 * the file's bytes, queues keys on its port, and calls run(), which returns once the keys are used
 * up or the program ends. The assertions then read the final screen, so a state between two keys
 * is out of their reach. ProbePrinter fills that gap: each print command makes it note row 24
 * before it answers. Changes to the bills or to the store's faults have to be in place before the
 * run that should meet them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "support/app_rig.h"
#include "support/load_checks.h"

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
  for (const Case& c :
       {Case{"03-05-1985", " Tuesday ", " 5 MAR'85"}, Case{"12-22-2026", " Tuesday ", " 22 DEC'26"},
        Case{"01-01-2000", "Saturday ", " 1 JAN'00"}}) {
    AppRig rig(c.date);
    rig.run();
    EXPECT_EQ(textAt(rig.console(), 12, 36, 44), c.weekday) << c.date;
    EXPECT_EQ(foregroundAt(rig.console(), 12, 36), 6) << c.date;
    // The label starts at column 35 and its width varies: " 5 MAR'85" has nine characters and ends
    // at column 43, " 22 DEC'26" has ten and ends at 44.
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
  // One ring for the first prompt and one for each of the three keys, x, Escape and Right, make
  // four.
  EXPECT_EQ(rig.port.bellTimes.size(), 4u);
  EXPECT_EQ(textAt(rig.console(), 25, 32, 40), "SELECT: 2");
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
}

TEST(MenuKeys, TheMenuAndTheDateFieldPassTheMouseOverSilently) {
  // Mode 4 and its date, with a click and a turn of the wheel before every key.
  AppRig plain("03-05-1985", kFixture), mouse("03-05-1985", kFixture);
  for (AppRig* rig : {&plain, &mouse}) {
    // The first 4 picks the mode and "3-5-85" with Enter fills in its date, so the mouse events
    // reach both the menu and the date field.
    for (char ch : std::string_view("43-5-85\r")) {
      if (rig == &mouse) rig->port.press(keys::click(12, 20), keys::WheelForward);
      rig->port.type(std::string(1, ch));
    }
    rig->run();
  }
  // Shows that the keys really led to the page of 5 March. Without it the two rigs could agree
  // merely because both were still at the menu.
  EXPECT_EQ(textAt(plain.console(), 4, 3, 11), " 5 MAR'85");
  EXPECT_EQ(screenText(mouse.console()), screenText(plain.console()));
  EXPECT_EQ(mouse.port.bellTimes.size(), plain.port.bellTimes.size());
}

TEST(MenuKeys, PrintSendsOutstandingBillsAndWaitsWithoutNewPrompt) {
  AppRig rig("03-05-1985", kFixture);
  rig.port.type("9");
  rig.run();
  ASSERT_EQ(rig.printer.printed.size(), 1u);
  // None of the three bills is paid, so the outstanding ones are the whole fixture.
  EXPECT_EQ(rig.printer.printed[0], kFixture);
  // The typed 9 still stands where the prompt shows its selection, and the bell has rung just
  // once: no second prompt was drawn. A failed print, in the next test, rings twice.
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
  // 23 is 7 + 16, colour 7 on background 1.
  EXPECT_EQ(rig.console().attributeAt(1, 1), 23);
  EXPECT_EQ(rig.console().endReason(), EndReason::None);
}

TEST(MenuKeys, QuitAfterChangeSavesAndAFailedSaveKeepsTheMenu) {
  AppRig rig("03-05-1985", kFixture);
  markPaid(rig.session->bills, 1);
  rig.store.failWith = "CANNOT SAVE DUEMARK.DTA: Read-only file system";
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(textAt(rig.console(), 24, 1, 46), "CANNOT SAVE DUEMARK.DTA: Read-only file system");
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
  EXPECT_EQ(rig.store.bytes, kFixture);

  rig.store.failWith.clear();
  // The first run used up the script, so the port is rearmed before it gets another key. The same
  // session then goes on, with its unsaved change still in the table.
  rig.port.rearm();
  rig.port.type("0");
  runScreens(*rig.session, NextScreen::Title);
  EXPECT_EQ(rig.store.bytes, test::savedBytes(rig.session->bills));
  // The fixture has three bills; the one marked paid is left out of the saved file, so two come
  // back.
  EXPECT_EQ(test::loadBytes(rig.store.bytes).rows.size(), 2u);
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), ">END DUEMARK");
}

// A printer that gives its answers in turn and notes row 24 at each call,
// so that a test sees the screen between two menu keys. It takes the place
// of the rig's printer in a fresh session.
class ProbePrinter : public PrintSpooler {
 public:
  // The new session loads its bills from the store's bytes, so a test must change the table after
  // making this printer; earlier changes would be lost.
  ProbePrinter(AppRig& rig, std::vector<std::string> answers)
      : rig_(rig), answers_(std::move(answers)) {
    rig.session.emplace(rig.port, rig.clock, rig.store, rig.payments, *this, rig.session->today,
                        test::loadBytes(rig.store.bytes));
    rig.console().setColor(7, 1);
  }
  // An empty answer prints.
  Result print(std::string_view, const std::function<bool()>&) override {
    // Noted before the answer is looked up, so the row count less one is the index of this call's
    // answer. A print beyond the prepared answers makes at() throw.
    row24.push_back(rowText(rig_.console(), 24));
    const std::string& answer = answers_.at(row24.size() - 1);
    return answer.empty() ? Result{} : Result::failure(answer);
  }
  std::vector<std::string> row24;

 private:
  AppRig& rig_;
  std::vector<std::string> answers_;
};

// Row 24 with only the help text's last line, and with only a message.
const std::string kHelpRow = std::string(50, ' ') + "be saved on disk." + std::string(13, ' ');
// Text is cut at 79 characters and column 80 stays blank: a message of 85 keeps 79 and gets one
// space, one of 46 gets 34.
std::string messageRow(const std::string& message) {
  return message.substr(0, 79) + std::string(80 - std::min<std::size_t>(message.size(), 79), ' ');
}

TEST(MenuKeys, MessageTakesRow24WholeAndTheHelpTextComesBackWhenItGoes) {
  const std::string printerFault = "PRINTER ERROR: " + std::string(70, 'x');
  const std::string saveFault = "CANNOT SAVE DUEMARK.DTA: Read-only file system";
  for (const std::string& first : {std::string("9"), std::string("0")}) {
    SCOPED_TRACE(first);
    AppRig rig("03-05-1985", kFixture);
    ProbePrinter printer(rig, {first == "9" ? printerFault : "", "", ""});
    rig.session->bills.billsModified = true;
    rig.store.failWith = saveFault;
    rig.port.type(first + "99");
    rig.run();
    const std::string shown = first == "9" ? printerFault : saveFault;
    // With "999" the first print fails, so row 24 is noted before the fault, with the fault, and
    // after the good print. With "099" the save fails first and only two prints follow. Either way
    // the last but one entry holds the message and the last the help text.
    ASSERT_EQ(printer.row24.size(), first == "9" ? 3u : 2u);
    // At the next key the message stands alone; a successful print takes it
    // away and puts the help text back.
    EXPECT_EQ(printer.row24[printer.row24.size() - 2], messageRow(shown));
    EXPECT_EQ(printer.row24.back(), kHelpRow);
    EXPECT_EQ(rowText(rig.console(), 24), kHelpRow);
  }
}

TEST(MenuKeys, FileChangedByAnotherProgramIsSavedOnlyAtTheNextZero) {
  AppRig rig("03-05-1985", kFixture);
  ProbePrinter printer(rig, {""});
  rig.session->bills.rows[1].amount = -12.5f;
  // The amount is changed directly in the row, so the flag that makes 0 save has to be set by
  // hand.
  rig.session->bills.billsModified = true;
  rig.store.changedOutside = true;
  // The print in between makes the second 0 warn again.
  rig.port.type("0900");
  rig.run();
  ASSERT_EQ(printer.row24.size(), 1u);
  EXPECT_EQ(printer.row24[0], messageRow(MemoryStore::kChanged));
  // The keys 0, 9, 0, 0 give a warning, a print that clears it, a second warning, and the save.
  // Each 0 checks the file, which makes three checks, but only the last one writes.
  EXPECT_EQ(rig.store.checkCalls, 3);
  EXPECT_EQ(rig.store.replaceCalls, 1) << "a refused save writes nothing";
  EXPECT_EQ(rig.store.bytes, test::savedBytes(rig.session->bills));
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), ">END DUEMARK");
}

TEST(MenuKeys, ChangedFileKeepsTheMenuAndTheBills) {
  AppRig rig("03-05-1985", kFixture);
  rig.session->bills.billsModified = true;
  rig.store.changedOutside = true;
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(rowText(rig.console(), 24), messageRow(MemoryStore::kChanged));
  EXPECT_EQ(foregroundAt(rig.console(), 24, 1), 6);
  EXPECT_EQ(rig.store.bytes, kFixture);
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), "DUEMARK V2.3");
}

TEST(MenuKeys, SaveWithACaveatEndsAndLeavesTheNoteOnView) {
  AppRig rig("03-05-1985", kFixture);
  rig.session->bills.billsModified = true;
  rig.store.noteWith = "DUEMARK.DTA saved, but its directory could not be flushed: I/O error";
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(rig.store.replaceCalls, 1);
  EXPECT_EQ(textAt(rig.console(), 1, 1, 12), ">END DUEMARK");
  // The save itself succeeded, so the program ends as usual and the note goes on row 2, below the
  // closing line.
  EXPECT_EQ(rowText(rig.console(), 2), messageRow(rig.store.noteWith));
  EXPECT_EQ(rig.console().endReason(), EndReason::None);
}

TEST(MenuKeys, ALongCaveatStaysOnItsOwnRowUpToColumn79) {
  AppRig rig("03-05-1985", kFixture);
  rig.session->bills.billsModified = true;
  // The text before the e's is 59 characters long, so the cut at 79 keeps 20 of them and drops
  // "|tail". A blank row 3 shows that nothing wrapped.
  rig.store.noteWith =
      "DUEMARK.DTA saved, but its directory could not be flushed: " + std::string(30, 'e') +
      "|tail";
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(rowText(rig.console(), 2), rig.store.noteWith.substr(0, 79) + " ");
  EXPECT_EQ(rowText(rig.console(), 3), std::string(80, ' '));
}

TEST(MenuKeys, BreakWhileBusyEndsTheRunAtTheNextBeep) {
  AppRig rig;
  rig.port.press(keys::BreakWhileBusy).type("0");
  rig.run();
  // The queued 0 is not what ends this run: an ordinary quit leaves EndReason::None.
  EXPECT_EQ(rig.console().endReason(), EndReason::Break);
  EXPECT_EQ(textAt(rig.console(), 23, 1, 7), "*Break*");
  EXPECT_EQ(rig.store.replaceCalls, 0);
}

}  // namespace
}  // namespace duemark::test
