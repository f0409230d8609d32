#include "ledger/bill_table.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(table.lastBillIndex(), 151);
  const Bill& last = table.rows.back();
  EXPECT_EQ(last.name, "CAR");
  EXPECT_EQ(last.amount, 200.0f);
  EXPECT_EQ(last.dueDate(), (CalendarDate{2, 29, 2000}));
  EXPECT_TRUE(last.hasRealDate());
  EXPECT_EQ(table.rows[0].name, "") << "row 0 of the empty table stays";
  EXPECT_EQ(table.rows[150].year, 2079.0f);
}

}  // namespace
}  // namespace duemark
