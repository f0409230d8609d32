#include "ledger/bill_table.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace duemark {
namespace {

BillTable sample() {
  BillTable table;
  table.rows = {Bill{},
                {"RNT", 450, 3, 1, 1985},
                {"ELE", 12.5f, 3, 15, 1985},
                {"RNT", 450, 4, 1, 1985},
                {"BAD", 12.5f, 13, 1, 1985}};
  return table;
}

// Names up to seven bytes are kept in place, longer ones apart: each length
// around that edge keeps its text, with any bytes, through every copy and
// move a table's rows go through.
TEST(BillName, KeepsItsTextThroughCopiesAndMoves) {
  const std::string texts[] = {
      "", "A", "RNT", std::string("A\0C", 3), "ABCDEFG", "ABCDEFGH", std::string(255, 'x')};
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    BillName name(text);
    EXPECT_EQ(name, text);
    EXPECT_EQ(name.size(), text.size());
    BillName copied(name);
    BillName moved(std::move(name));
    EXPECT_EQ(copied, text);
    EXPECT_EQ(moved, text);
    EXPECT_TRUE(name.empty()) << "a moved-from name is empty";
    BillName assigned("TEL");
    assigned = copied;
    EXPECT_EQ(assigned, text);
    assigned = BillName(std::string(20, 'y'));
    EXPECT_EQ(assigned, std::string(20, 'y'));
    EXPECT_EQ(copied, text) << "the copy is its own";
    // Rows that move when the table grows.
    std::vector<Bill> rows;
    for (int i = 0; i < 100; ++i) rows.push_back(Bill{text, static_cast<float>(i)});
    for (const Bill& bill : rows) ASSERT_EQ(bill.name, text);
  }
  EXPECT_LT(BillName("AB"), BillName("ABC"));
  EXPECT_LT(BillName("ABCDEFGH"), BillName("ABD"));
}

// Eight bytes are kept in the row; from nine on, the row holds the text's
// address, and swaps and assignments between the two kinds keep each text.
TEST(BillName, EightBytesInPlaceNineApart) {
  const std::string eight = "ABCDEFGH", nine = "ABCDEFGHI";
  BillName a(eight), b(nine);
  EXPECT_EQ(a, eight);
  EXPECT_EQ(b, nine);
  std::swap(a, b);
  EXPECT_EQ(a, nine);
  EXPECT_EQ(b, eight);
  a = b;
  EXPECT_EQ(a, eight);
  b = BillName(nine);
  EXPECT_EQ(b, nine);
  EXPECT_EQ(sizeof(Bill), 16u);
}

// A bill's due day is worked out once, as it is made, from its stored numbers.
TEST(Bill, TheDueDayComesWithTheStoredNumbers) {
  struct Case {
    Bill bill;
    CalendarDate due;  // all zeros: no real date
  };
  const Case cases[] = {
      {{"RNT", 450, 3, 1, 1985}, {3, 1, 1985}},
      {{"END", 1, 12, 31, 2079}, {12, 31, 2079}},
      {{"LP", 1, 2, 29, 2000}, {2, 29, 2000}},
      {{"BAD", 1, 2, 30, 2026}, {}},
      {{"FRC", 1, 2, 10.5f, 2026}, {}},
      {{"TWO", 1, 2, 10, 26}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.bill.name));
    EXPECT_EQ(c.bill.hasRealDate(), c.due.month != 0);
    EXPECT_EQ(c.bill.dueDate(), c.due);
    EXPECT_EQ(c.bill.dueDay, c.due.month != 0 ? daySlotOf(c.due) : kNoDaySlot);
    const CalendarDate firstOfMarch{3, 1, 1985};
    EXPECT_EQ(c.bill.isDueOn(firstOfMarch), c.due == firstOfMarch);
  }
  BillTable table;
  appendBill(table, "NEW", 5, {3, 5, 1985});
  EXPECT_EQ(table.rows.back().dueDay, daySlotOf(CalendarDate{3, 5, 1985}));
}

TEST(FindBill, ExactNameAndAmountFirstRowWins) {
  const BillTable table = sample();
  struct Case {
    const char* name;
    float amount;
    int row;
  };
  const Case cases[] = {
      {"RNT", 450, 1}, {"ELE", 12.5f, 2}, {"rnt", 450, -1},   {"RN", 450, -1},
      {"RNT ", 450, -1}, {"RNT", 450.01f, -1}, {"ELE", 12.5f + 1e-6f, -1}, {"BAD", 12.5f, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(findBill(table, c.name, c.amount), c.row) << c.name;
}

TEST(FindBill, APaidBillIsPassedOverForTheNextOne) {
  BillTable table = sample();
  table.rows[1].amount = -450;
  EXPECT_EQ(findBill(table, "RNT", 450), 3);
  table.rows[3].amount = -450;
  EXPECT_EQ(findBill(table, "RNT", 450), -1);
}

TEST(FindBillOn, TheDueDateMustMatchToo) {
  const BillTable table = sample();
  EXPECT_EQ(findBillOn(table, "RNT", 450, {4, 1, 1985}), 3);
  EXPECT_EQ(findBillOn(table, "RNT", 450, {3, 1, 1985}), 1);
  EXPECT_EQ(findBillOn(table, "RNT", 450, {3, 2, 1985}), -1);
  EXPECT_EQ(findBillOn(table, "BAD", 12.5f, {1, 1, 1986}), -1) << "month 13 is no date at all";
}

TEST(AppendBill, AddsTheNewLastRowAndMarksTheTableChanged) {
  BillTable table;
  EXPECT_FALSE(table.billsModified);
  for (int i = 0; i < 150; ++i) appendBill(table, "GAS", 35.75f, {12, 31, 2079});
  appendBill(table, "CAR", 200, {2, 29, 2000});
  EXPECT_TRUE(table.billsModified);
  EXPECT_EQ(table.rows.size(), 152u);
  const Bill& last = table.rows.back();
  EXPECT_EQ(last.name, "CAR");
  EXPECT_EQ(last.amount, 200.0f);
  EXPECT_EQ(last.dueDate(), (CalendarDate{2, 29, 2000}));
  EXPECT_TRUE(last.hasRealDate());
  EXPECT_EQ(table.rows[0].name, "") << "row 0 of the empty table stays";
  EXPECT_EQ(table.rows[150].year(), 2079.0f);
}

}  // namespace
}  // namespace duemark
