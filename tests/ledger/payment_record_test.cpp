/*
 * Checks both directions of the payment record. paymentLines turns the paid bills of a table into
 * comma-separated lines and reports their rows, and readPayments turns such text back into
 * payments and a count of damaged lines. The two meet where the UIDs of an earlier record are
 * passed to paymentLines, which must not give them out again. PaymentReader yields the same
 * payments one at a time from a ByteSource, and its results are compared with those of
 * readPayments.
 */
#include "ledger/payment_record.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/data_items.h"
#include "support/bill_rows.h"

namespace duemark {
namespace {

using test::tableOf;

const CalendarDate kToday{12, 24, 2026};

// Stands for a first run: the empty braces are a record that holds no payments, so no UID is taken
// yet. rows is replaced, not added to, which the tests rely on when they pass the same vector
// again.
std::string linesOf(BillTable& table, std::vector<std::size_t>& rows) {
  return paymentLines(table, kToday, {}, rows);
}

// The UID joins the due date, the bytes of the name in hex and a place among equal bills: RNT is
// 52 4E 54. Row 1 gets place 1 although its twin in row 0 is unpaid, so the place follows the
// table and not the payments.
TEST(PaymentRecord, APaidBillIsALineWithItsDueDateAmountAndEventUid) {
  BillTable table = tableOf({
      {"RNT", 450, 12, 22, 2026},
      {"RNT", 450, 12, 22, 2026},
      {"GAS", 12.5, 12, 23, 2026},
      {"BAD", 7, 2, 30, 2026},  // no real date: no due date, no event
  });
  markPaid(table.rows[1]);
  markPaid(table.rows[2]);
  markPaid(table.rows[3]);
  std::vector<std::size_t> rows;
  EXPECT_EQ(linesOf(table, rows),
            "2026-12-24,2026-12-22,RNT,450,20261222-524E54-1@duemark\r\n"
            "2026-12-24,2026-12-23,GAS,12.5,20261223-474153-0@duemark\r\n"
            "2026-12-24,,BAD,7,\r\n");
  EXPECT_EQ(rows, (std::vector<std::size_t>{1, 2, 3}));
}

TEST(PaymentRecord, ABillRecordedOnceIsNotRecordedAgain) {
  BillTable table = tableOf({{"RNT", 450, 12, 22, 2026}, {"GAS", 12.5, 12, 23, 2026}});
  markPaid(table.rows[0]);
  std::vector<std::size_t> rows;
  EXPECT_NE(linesOf(table, rows), "");
  // The test sets this flag itself after taking the lines. With it set, row 0 is left out of later
  // calls, and a bill paid afterwards is written alone.
  table.rows[0].paymentRecorded = true;
  EXPECT_EQ(linesOf(table, rows), "");
  EXPECT_TRUE(rows.empty());
  markPaid(table.rows[1]);
  EXPECT_EQ(linesOf(table, rows), "2026-12-24,2026-12-23,GAS,12.5,20261223-474153-0@duemark\r\n");
}

TEST(PaymentRecord, APaidBillTakesNoUidTheRecordHolds) {
  // A UID the record holds stays its payment's: the bill paid now, left in
  // the data file by an end between the two files or a twin of the paid
  // one, takes the next free place.
  const std::string rent = "2026-12-24,2026-12-22,RNT,450,20261222-524E54-";
  struct Case {
    const char* what;
    std::string held;  // after the header
    char place;        // of the UID written
  };
  // The lowest free place wins, and only the whole UID counts. A held 0 leads to 1 even if its
  // amount differs, a held 1 leaves 0 free, and both together lead to 2. A UID cut off after 524E
  // equals none that could be written, so it blocks nothing.
  const Case cases[] = {
      {"the same line, paid on another day",
       "2026-12-23,2026-12-22,RNT,450,20261222-524E54-0@duemark\r\n", '1'},
      {"another amount", "2026-12-23,2026-12-22,RNT,45,20261222-524E54-0@duemark\r\n", '1'},
      {"the next UID", "2026-12-23,2026-12-22,RNT,450,20261222-524E54-1@duemark\r\n", '0'},
      {"both",
       "2026-12-23,2026-12-22,RNT,450,20261222-524E54-0@duemark\r\n"
       "2026-12-23,2026-12-22,RNT,450,20261222-524E54-1@duemark\r\n",
       '2'},
      {"a line cut in its UID", "2026-12-23,2026-12-22,RNT,450,20261222-524E\r\n", '0'},
      {"nothing", "", '0'},
  };
  for (const Case& c : cases) {
    BillTable table = tableOf({{"RNT", 450, 12, 22, 2026}, {"BAD", 7, 2, 30, 2026}});
    markPaid(table.rows[0]);
    markPaid(table.rows[1]);
    const PaymentRecord held = readPayments(std::string(kPaymentHeader) + c.held);
    std::vector<std::size_t> rows;
    // Without a UID nothing tells two payments apart: each is written.
    EXPECT_EQ(paymentLines(table, kToday, held, rows),
              rent + c.place + "@duemark\r\n2026-12-24,,BAD,7,\r\n")
        << c.what;
    EXPECT_EQ(rows, (std::vector<std::size_t>{0, 1})) << c.what << ": both are recorded";
  }
  BillTable table = tableOf({{"BAD", 7, 2, 30, 2026}});
  markPaid(table.rows[0]);
  std::vector<std::size_t> rows;
  EXPECT_EQ(paymentLines(table, kToday, readPayments("2026-12-23,,BAD,7,\r\n"), rows),
            "2026-12-24,,BAD,7,\r\n");
}

TEST(PaymentRecord, FieldsWithACommaQuoteOrLineEndAreQuotedAndReadBack) {
  struct Case {
    std::string name, field;
  };
  // Only a comma, a quote, CR or LF brings quotes around a field, and a quote inside is doubled.
  // Outer blanks, control bytes and a full 255-byte name go out bare and must come back unchanged.
  const Case cases[] = {
      {"RNT", "RNT"},
      {"A,B", "\"A,B\""},
      {"A\"B", "\"A\"\"B\""},
      {"A\r\nB", "\"A\r\nB\""},
      {"A\rB", "\"A\rB\""},
      {" x ", " x "},
      {std::string("\x01\xff\x1a", 3), std::string("\x01\xff\x1a", 3)},
      {std::string(255, 'N'), std::string(255, 'N')},
  };
  for (const Case& c : cases) {
    Payment payment{kToday, CalendarDate{12, 22, 2026}, c.name, "450", 450, "U"};
    std::string line;
    appendPaymentLine(line, payment);
    EXPECT_EQ(line, "2026-12-24,2026-12-22," + c.field + ",450,U\r\n") << c.name;
    // The line is read twice over and the second copy is checked, which shows that the first ended
    // exactly at its own line end.
    const PaymentRecord record = readPayments(std::string(kPaymentHeader) + line + line);
    ASSERT_EQ(record.payments.size(), 2u) << c.name;
    EXPECT_EQ(record.damaged, 0) << c.name;
    EXPECT_EQ(record.payments[1].name, c.name);
    EXPECT_EQ(record.payments[1].value, 450);
  }
}

TEST(PaymentRecord, ADamagedRecordCostsNoOtherLineItsPayment) {
  const std::string good = "2026-12-24,2026-12-22,RNT,450,U\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    int damaged;
  };
  // Each row stands between two good lines, and both must survive. The hardest is the quote cut
  // short: read as an open field it would run on into the good line behind it. A repeated header
  // and empty lines are passed over without counting as damage, and an empty due date is allowed,
  // unlike an empty or zero amount.
  const Case cases[] = {
      {"a line cut short", "2026-12-24,2026-12-2\r\n", 1},
      {"a quote cut short", "2026-12-24,2026-12-22,\"RN\r\n", 1},
      {"a quote that closes early", "2026-12-24,2026-12-22,\"RN\"T,450,U\r\n", 1},
      {"a quote inside a field", "2026-12-24,2026-12-22,R\"N,450,U\r\n", 1},
      {"no real paid date", "2026-02-30,2026-12-22,RNT,450,U\r\n", 1},
      {"a due date of another form", "2026-12-24,12/22/2026,RNT,450,U\r\n", 1},
      {"no amount", "2026-12-24,2026-12-22,RNT,,U\r\n", 1},
      {"an amount of nothing", "2026-12-24,2026-12-22,RNT,0,U\r\n", 1},
      {"text for an amount", "2026-12-24,2026-12-22,RNT,lots,U\r\n", 1},
      {"a quoted amount with a quote", "2026-12-24,2026-12-22,RNT,\"4\"\"5\",U\r\n", 1},
      {"a sixth field", "2026-12-24,2026-12-22,RNT,450,U,x\r\n", 1},
      {"four fields", "2026-12-24,2026-12-22,RNT,450\r\n", 1},
      {"a name longer than a data file keeps", "2026-12-24,," + std::string(256, 'N') + ",1,\r\n",
       1},
      {"the header, empty lines and LF alone", std::string(kPaymentHeader) + "\r\n\n\r", 0},
  };
  for (const Case& c : cases) {
    const PaymentRecord record = readPayments(good + c.bytes + good);
    EXPECT_EQ(record.damaged, c.damaged) << c.what;
    ASSERT_EQ(record.payments.size(), 2u) << c.what;
    EXPECT_EQ(record.payments[1].name, "RNT") << c.what;
  }
  // The last line may lack its line end; LF alone ends a line.
  const PaymentRecord last = readPayments("2026-12-24,,A,1,\n2026-12-23,,B,2,");
  ASSERT_EQ(last.payments.size(), 2u);
  EXPECT_EQ(last.payments[1].name, "B");
  EXPECT_FALSE(last.payments[1].dueOn);
  EXPECT_EQ(last.damaged, 0);
}

}  // namespace
}  // namespace duemark

namespace duemark {
namespace {

TEST(PaymentRecord, AnAmountReadsWholeAsANumberTheDataFileWritesAsItIs) {
  struct Case {
    const char* amount;
    float value;  // 0: a damaged line
  };
  // The whole field must be a number: 12x, 1E and a leading blank or sign are refused. Eight plain
  // digits are refused as well, while 1.234568E+07 is accepted as 12345680. 1E+39 is beyond the
  // largest float, about 3.4E+38. A value of 0 can mark the damaged rows because a zero amount is
  // itself damage.
  const Case cases[] = {
      {"450", 450},
      {"12.5", 12.5f},
      {"12.345", 12.345f},
      {"450.00", 450},
      {".5", 0.5f},
      {"1E+11", 1e11f},
      {"1.234568E+07", 12345680},
      {"5.5.5", 0},
      {"99999999999", 0},
      {"12345678", 0},
      {"12x", 0},
      {"1E+39", 0},
      {"1E", 0},
      {".", 0},
      {"-5", 0},
      {"+5", 0},
      {" 5", 0},
  };
  for (const Case& c : cases) {
    // The line for B is always good, so a refused amount leaves one payment and an accepted one
    // gives two.
    const PaymentRecord record =
        readPayments(std::string("2026-12-24,,A,") + c.amount + ",\r\n2026-12-24,,B,1,\r\n");
    EXPECT_EQ(record.damaged, c.value == 0 ? 1 : 0) << c.amount;
    ASSERT_EQ(record.payments.size(), c.value == 0 ? 1u : 2u) << c.amount;
    if (c.value != 0) {
      EXPECT_EQ(record.payments[0].value, c.value) << c.amount;
      // The amount is also kept as its original text, so 450.00 stays 450.00 beside the value 450.
      EXPECT_EQ(record.payments[0].amount, c.amount);
    }
  }
}

}  // namespace
}  // namespace duemark

namespace duemark {
namespace {

// Bytes in memory handed over at most `most` at a time, as a file may be.
class ShortReads : public ByteSource {
 public:
  ShortReads(std::string_view bytes, std::size_t most) : bytes_(bytes), most_(most) {}
  // A result smaller than count does not mean the end of the bytes here; the reader has to ask
  // again from the next offset.
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    return bytes_.readAt(offset, to, std::min(count, most_));
  }

 private:
  ByteView bytes_;
  std::size_t most_;
};

TEST(PaymentRecord, ARecordReadInBlocksReadsAsTheRecordReadWhole) {
  // Lines that cross the blocks' ends wherever they fall: quoted fields
  // holding line ends, doubled quotes, damaged lines, a damaged line
  // longer than a block, CR or LF alone, empty lines.
  const std::string lines[] = {
      "2026-12-24,2026-12-22,RNT,450,20261222-524E54-0@duemark\r\n",
      "2026-12-24,,\"A,B\",12.5,\r\n",
      "2026-12-23,2026-12-01,\"Q\"\"T\",7,\"U\r\nV\"\r\n",
      "2026-12-23,2026-12-2\r\n",
      "2026-12-23,,\"OPEN,1,\r\n",
      "2026-12-22,,LF,99.99,U\n\r\n\r",
      "2026-12-22,,CR,1E+11,U\r",
  };
  std::string bytes = std::string(kByteOrderMark) + std::string(kPaymentHeader);
  // The seven lines repeat until the text passes 300,000 bytes, so block ends fall at many
  // different points in them. The 100,000 x go in once, as one damaged line that no 65,536-byte
  // read can hold.
  for (int i = 0; bytes.size() < 300'000; ++i) {
    bytes += lines[i % std::size(lines)];
    if (i == 2000) bytes += std::string(100'000, 'x') + "\r\n";
  }
  const PaymentRecord whole = readPayments(bytes);
  // These floors keep the comparison from passing on a text that gave hardly any payments or
  // damage.
  ASSERT_GT(whole.payments.size(), 1000u);
  ASSERT_GT(whole.damaged, 1000);
  // 4099 is prime, so its cuts drift across block sizes that are powers of two. 1,000,000 is more
  // than the whole text, so that pass reads without a cap that matters.
  for (const std::size_t most : {1000u, 4099u, 65536u, 1000000u}) {
    ShortReads source(bytes, most);
    PaymentReader reader(source);
    std::size_t at = 0;
    // One Payment is reused for all calls to next, and every field is compared, so a due date left
    // over from the payment before would show.
    for (Payment payment; reader.next(payment); ++at) {
      ASSERT_LT(at, whole.payments.size()) << most;
      const Payment& same = whole.payments[at];
      ASSERT_TRUE(payment.paidOn == same.paidOn && payment.dueOn == same.dueOn &&
                  payment.name == same.name && payment.amount == same.amount &&
                  payment.value == same.value && payment.uid == same.uid)
          << most << " at payment " << at;
    }
    // The assertion inside the loop catches a payment too many; this one catches a reader that
    // stops early. The damage count is compared only after next has returned false, when the last
    // line has been read.
    EXPECT_EQ(at, whole.payments.size()) << most;
    EXPECT_EQ(reader.damaged(), whole.damaged) << most;
  }
}

}  // namespace
}  // namespace duemark
