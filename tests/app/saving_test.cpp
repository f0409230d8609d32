// The end of a run: which stops save the bills first, what they write, and
// the exit status.
#include "app/saving.h"

#include <gtest/gtest.h>

#include <csignal>

#include "ledger/payment_record.h"
#include "support/app_rig.h"
#include "support/harness.h"
#include "support/load_checks.h"

namespace duemark::test {
namespace {

const std::string kFixture =
    "RNT, 450 , 3 , 5 , 1985 \r\n"
    "GAS, 12.5 , 3 , 12 , 1985 \r\n";

// A bill NEW of $5 added on today's cell by pointing, as a user would.
void addBill(AppRig& rig) {
  // Only queues the keys: the bill exists once run() has played them. The page stays open
  // afterwards, so a caller that wants the menu has to type Q first.
  rig.port.type("1").press(keys::Right).type("ANEW5").press(keys::Enter).type("Y");
}

// The run saved from the menu gives the reference bytes; each stopped run then has to produce the
// same file from the same keys, without ever reaching the menu's 0.
TEST(StopSave, ASaveOnStopWritesExactlyWhatMenu0Writes) {
  AppRig byMenu("03-05-1985", kFixture);
  addBill(byMenu);
  byMenu.port.type("Q0");
  byMenu.run();
  ASSERT_EQ(byMenu.console().endReason(), EndReason::None);
  // An ordinary end must not save again: the count of 1 below is the save made by the menu's 0.
  EXPECT_EQ(finishRun(*byMenu.session, EndReason::None, 0).status, 0);
  ASSERT_EQ(byMenu.store.replaceCalls, 1);
  ASSERT_NE(byMenu.store.bytes.find("NEW, 5 , 3 , 5 , 1985 "), std::string::npos);

  for (int signal : {SIGTERM, SIGHUP}) {
    AppRig stopped("03-05-1985", kFixture);
    addBill(stopped);
    stopped.run();  // the script runs dry at the page: a stop from outside
    ASSERT_EQ(stopped.console().endReason(), EndReason::Signal);
    const RunEnd end = finishRun(*stopped.session, EndReason::Signal, signal);
    // The shell's convention for a process ended by a signal: SIGHUP (1) gives 129 and SIGTERM
    // (15) gives 143.
    EXPECT_EQ(end.status, 128 + signal);
    EXPECT_EQ(end.message, "");
    EXPECT_EQ(stopped.store.replaceCalls, 1) << signal;
    EXPECT_EQ(stopped.store.bytes, byMenu.store.bytes) << signal;
    EXPECT_FALSE(stopped.session->bills.billsModified) << "nothing is left unsaved";
  }
}

TEST(StopSave, OnlySigHupAndSigTermSaveAndOnlyWhatChanged) {
  struct Case {
    EndReason reason;
    int signal;
    bool modified;
    int status;
    int saves;
  };
  // SIGINT, SIGQUIT, SIGUSR1 and the break key drop the changes even when there are some. The
  // break key comes with signal 0, yet ends with 130, the same status as SIGINT (128 + 2).
  const Case cases[] = {
      {EndReason::Signal, SIGTERM, true, 128 + SIGTERM, 1},
      {EndReason::Signal, SIGHUP, true, 128 + SIGHUP, 1},
      {EndReason::Signal, SIGTERM, false, 128 + SIGTERM, 0},
      {EndReason::Signal, SIGINT, true, 128 + SIGINT, 0},
      {EndReason::Signal, SIGQUIT, true, 128 + SIGQUIT, 0},
      {EndReason::Signal, SIGUSR1, true, 128 + SIGUSR1, 0},
      {EndReason::Break, 0, true, 130, 0},
  };
  for (const Case& c : cases) {
    AppRig rig("03-05-1985", kFixture);
    // The flag alone decides whether there is something to save, so it is set by hand and no keys
    // are played.
    rig.session->bills.billsModified = c.modified;
    const RunEnd end = finishRun(*rig.session, c.reason, c.signal);
    EXPECT_EQ(end.status, c.status) << c.signal;
    EXPECT_EQ(rig.store.replaceCalls, c.saves) << c.signal;
    // Without a save the store must still hold the very bytes it was loaded with.
    EXPECT_EQ(rig.store.bytes, c.saves ? test::savedBytes(rig.session->bills) : kFixture)
        << c.signal;
  }
}

TEST(StopSave, ASaveOnStopThatCannotBeDoneEndsWithStatusOneAndSaysWhy) {
  struct Case {
    const char* name;
    // Empty means that the store does not fail; the second case is refused only because of
    // changedOutside.
    std::string failWith;
    bool changedOutside;
    std::string message;
  };
  const Case cases[] = {
      {"a failed save", "CANNOT SAVE DUEMARK.DTA: No space left on device", false,
       "stopped by SIGHUP; the changes of this run are not saved: "
       "CANNOT SAVE DUEMARK.DTA: No space left on device"},
      // Nobody is there to press 0 again: the other program's change stays.
      {"a file another program changed", "", true,
       "stopped by SIGHUP; the changes of this run are not saved: "
       "DUEMARK.DTA was changed by another program"},
  };
  for (const Case& c : cases) {
    AppRig rig("03-05-1985", kFixture);
    addBill(rig);
    rig.run();
    rig.store.failWith = c.failWith;
    rig.store.changedOutside = c.changedOutside;
    const RunEnd end = finishRun(*rig.session, EndReason::Signal, SIGHUP);
    // A lost save outranks the signal: the status is 1, not the 129 that SIGHUP gives after a good
    // save.
    EXPECT_EQ(end.status, 1) << c.name;
    EXPECT_EQ(end.message, c.message) << c.name;
    EXPECT_EQ(rig.store.bytes, kFixture) << c.name;
    // The flag stays set because the changes exist in memory only.
    EXPECT_TRUE(rig.session->bills.billsModified) << c.name;
  }
}

// A note is not a failure: the new bytes are in the store, so the status remains 143 and the
// message carries the note without saying that changes were lost.
TEST(StopSave, ASaveWithACaveatStillEndsWithTheSignalAndSaysTheCaveat) {
  AppRig rig("03-05-1985", kFixture);
  addBill(rig);
  rig.run();
  rig.store.noteWith = "DUEMARK.DTA saved, but its directory could not be flushed: I/O error";
  const RunEnd end = finishRun(*rig.session, EndReason::Signal, SIGTERM);
  EXPECT_EQ(end.status, 128 + SIGTERM);
  EXPECT_EQ(end.message, "stopped by SIGTERM; " + rig.store.noteWith);
  EXPECT_NE(rig.store.bytes.find("NEW, 5 , 3 , 5 , 1985 "), std::string::npos);
}

// RNT marked paid in keyboard mode, as a user would.
void payRent(AppRig& rig) { rig.port.type("1K").type("DRNT450").press(keys::Enter).type("YQQ"); }

TEST(PaymentSave, APaidBillIsRecordedBeforeTheDataFileLeavesItOut) {
  // Today is one day after RNT falls due, so that the paid_on and due_on columns differ and a
  // mix-up of the two would show.
  AppRig rig("03-06-1985", kFixture);
  payRent(rig);
  rig.port.type("0");
  rig.run();
  EXPECT_EQ(rig.payments.bytes,
            "paid_on,due_on,name,amount,uid\r\n"
            "1985-03-06,1985-03-05,RNT,450,19850305-524E54-0@duemark\r\n");
  EXPECT_EQ(rig.store.bytes.find("RNT"), std::string::npos);
  EXPECT_EQ(rig.payments.keepCalls, 1) << "the record is told the save went through";
  EXPECT_EQ(rowText(rig.console(), 1).substr(0, 12), ">END DUEMARK");
}

TEST(PaymentSave, APaidTwinIsRecordedUnderTheUidItsEventHadAfterTheFirstWasPaid) {
  // The first RNT of the day was paid and left the file; this one's event
  // has had the next UID since.
  AppRig rig("03-06-1985", kFixture);
  // The record already holds the uid ending in -0 for the same day, name and amount, so the new
  // line has to take -1.
  rig.payments.bytes =
      "paid_on,due_on,name,amount,uid\r\n"
      "1985-03-05,1985-03-05,RNT,450,19850305-524E54-0@duemark\r\n";
  payRent(rig);
  rig.port.type("0");
  rig.run();
  // The payment date occurs only in the new line, so the last match is where that line starts; the
  // older line was paid on 5 March.
  EXPECT_EQ(rig.payments.bytes.substr(rig.payments.bytes.rfind("1985-03-06")),
            "1985-03-06,1985-03-05,RNT,450,19850305-524E54-1@duemark\r\n");
}

TEST(PaymentSave, ARecordThatCannotBeWrittenFailsTheSaveAndKeepsTheBills) {
  AppRig rig("03-06-1985", kFixture);
  payRent(rig);
  rig.payments.failWith = "CANNOT SAVE DUEMARK.PAID: No space left on device";
  rig.port.type("0");
  rig.run();
  // The record is written first. If that fails, the bill must stay in the data file, or the
  // payment would be found in neither.
  EXPECT_EQ(rig.store.replaceCalls, 0) << "the data file is not touched";
  EXPECT_EQ(rig.store.bytes, kFixture);
  EXPECT_TRUE(rig.session->bills.billsModified);
  EXPECT_EQ(rowText(rig.console(), 24).find(rig.payments.failWith), 0u);
  // Mended, 0 again saves, recording the payment once.
  rig.payments.failWith.clear();
  EXPECT_TRUE(saveChanges(rig.session->bills, rig.store, rig.payments, rig.session->today, false)
                  .result.ok());
  // The failed attempt counts too: one append that was refused and one that went through.
  EXPECT_EQ(rig.payments.appendCalls, 2);
  EXPECT_EQ(rig.store.bytes.find("RNT"), std::string::npos);
  EXPECT_EQ(rig.payments.bytes.find("RNT"), rig.payments.bytes.rfind("RNT"));
}

// Saves the same paid bill twice in one run. The second save must neither repeat a line already
// kept nor omit one that was taken back.
TEST(PaymentSave, APaymentIsRecordedOnceHoweverOftenTheRunSaves) {
  struct Case {
    const char* what;
    std::string dataFileFails;
    int appends;
  };
  const Case cases[] = {{"after a save", "", 1},
                        // The first line was taken back, the second save writes it again.
                        {"after a save whose data file failed",
                         "CANNOT SAVE DUEMARK.DTA: No space left on device", 2}};
  for (const Case& c : cases) {
    AppRig rig("03-06-1985", kFixture);
    payRent(rig);
    // The keys end without a 0, so the paid bill is still unsaved here and the two calls below are
    // the run's only saves.
    rig.run();
    rig.store.failWith = c.dataFileFails;
    (void)saveChanges(rig.session->bills, rig.store, rig.payments, rig.session->today, false);
    rig.store.failWith.clear();
    // A good save clears the flag, so it is set again to stand for a further change.
    rig.session->bills.billsModified = true;  // another change, then another save
    (void)saveChanges(rig.session->bills, rig.store, rig.payments, rig.session->today, false);
    EXPECT_EQ(rig.payments.appendCalls, c.appends) << c.what;
    // First and last match being equal also holds when there is no match at all; together with the
    // next check it means exactly one.
    EXPECT_EQ(rig.payments.bytes.find("RNT"), rig.payments.bytes.rfind("RNT")) << c.what;
    EXPECT_NE(rig.payments.bytes.find("RNT"), std::string::npos) << c.what;
    EXPECT_EQ(rig.store.bytes.find("RNT"), std::string::npos) << c.what;
  }
}

TEST(PaymentSave, ASaveTheDataFileRefusesLeavesTheRecordAsItWas) {
  struct Case {
    const char* what;
    std::string dataFileFails;
    bool changedOutside;
    int appends;  // a change by another program is seen before the record is touched
  };
  const Case cases[] = {
      {"a data file that cannot be written", "CANNOT SAVE DUEMARK.DTA: Permission denied", false,
       1},
      {"a data file another program changed", "", true, 0},
  };
  for (const Case& c : cases) {
    // Both ways to a save are tried: the menu's 0, and the stop that finishRun handles after the
    // keys have run out.
    for (const bool byMenu : {true, false}) {
      AppRig rig("03-06-1985", kFixture);
      payRent(rig);
      // Set before run(), because on the menu's way the save happens inside it.
      rig.store.failWith = c.dataFileFails;
      rig.store.changedOutside = c.changedOutside;
      if (byMenu) rig.port.type("0");
      rig.run();
      if (!byMenu) {
        EXPECT_EQ(finishRun(*rig.session, EndReason::Signal, SIGTERM).status, 1);
      }
      // Nothing may remain, not even the heading line that the first append writes.
      EXPECT_EQ(rig.payments.bytes, "") << c.what << byMenu;
      EXPECT_EQ(rig.payments.appendCalls, c.appends) << c.what << byMenu;
      EXPECT_EQ(rig.store.bytes, kFixture) << c.what << byMenu;
      // Row 0 is RNT, the first bill of the fixture. Its mark has to go back together with the
      // line, or the payment would count as recorded when it is not.
      EXPECT_FALSE(rig.session->bills.rows[0].paymentRecorded) << c.what << byMenu;
      // The record is told to keep its line only after the data file has been replaced, which
      // never happens here.
      EXPECT_EQ(rig.payments.keepCalls, 0) << c.what << byMenu;
    }
  }
}

}  // namespace
}  // namespace duemark::test
