#include "ledger/data_items.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "ledger/plain_record.h"
#include "support/bill_rows.h"
#include "support/load_checks.h"

namespace duemark {
namespace {

using namespace std::string_literals;

// The items are read as the program reads a data file: a bill a line.
void expectLoaded(const std::string& bytes, const std::vector<Bill>& rows) {
  SCOPED_TRACE(::testing::PrintToString(bytes));
  test::expectRows(test::loadBytes(bytes), rows);
}

TEST(DataItems, ReadsTheRecordOfTheExampleLine) {
  expectLoaded("RNT, 450 , 3 , 1 , 1985 \r\nELE"s, {{"RNT", 450, 3, 1, 1985}, {"ELE"}});
}

TEST(DataItems, NumberEndsAtTheSpaceAndTakesTheCommaAfterIt) {
  // A byte after the blanks starts the next item; the file ends before the
  // last one.
  expectLoaded("N, 450 , 7 8,"s, {{"N", 450, 7, 8, 0}});
}

TEST(DataItems, NumberWithoutDigitsIsZero) {
  expectLoaded("N,x,.,-, 12.5E1 "s, {{"N", 0, 0, 0, 125}});
}

TEST(DataItems, ANumberSevenDigitsCannotWriteBackReadsAsItsWrittenFormReadsBack) {
  // Just above 1E+28 and 1E-38 a float is written as the power of ten, which
  // reads back as the float below it; anywhere else a number stays as read.
  struct Case {
    std::string bytes;
    std::string written;
  };
  const Case cases[] = {{"1.0000001E+28", " 9.999999E+27"},  {"1E+28", " 9.999999E+27"},
                        {"-1.0000004E+28", "-9.999999E+27"}, {"1.0000001E-38", " 9.999999E-39"},
                        {"1.0000006E+28", " 1.000001E+28"},  {"16777217", " 1.677722E+07"},
                        {"1.401298E-45", " 1.401298E-45"},   {"3.4028235E+38", " 3.402823E+38"}};
  const auto amountOf = [](const std::string& number) {
    return test::loadBytes("N," + number).rows.at(0).amount;
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(amountOf(c.bytes)), c.written) << c.bytes;
    EXPECT_EQ(numberText(amountOf(c.written)), c.written) << c.bytes;
  }
  EXPECT_EQ(amountOf("16777217"), 16777216.0f) << "kept as read";
}

TEST(DataItems, ACtrlZInsideALineIsSkippedAndZeroBytesAreAbsent) {
  expectLoaded(
      "R\0N\0T,4\0"
      "5,\x1a"
      "6,7,\x1a\0\x1a"
      "8"s,
      {{"RNT", 45, 6, 7, 8}});
  // Nothing but filler after the Ctrl-Z, whatever that filler holds.
  expectLoaded("A,1\r\n\x1a\0 \t\r\n\x1a\0"s, {{"A", 1}});
  expectLoaded("A,1\r\n\x1a\0B,2\r\n\x1a\0"s, {{"A", 1}});
}

TEST(DataItems, ACtrlZAtALineStartDropsTheRestOfItsBlock) {
  const std::string old = "AS, 12.5 , 3 , 12 , 1985 \r\nTEL, 30 , 2 , 1 , 1985 \r\n";
  // 128 bytes: RNT, Ctrl-Z, and old bills to the end of the block.
  const std::string block = ("RNT, 450 , 3 , 1 , 1985 \r\n\x1a" + old + old + old).substr(0, 128);
  struct Case {
    std::uint64_t offset;  // of the first byte in the file
    std::string bytes, kept;
  };
  const Case cases[] = {
      {0,
       "A\0B\x1a"
       "C\r\n\0"s,
       "ABC\r\n"},
      {0, block, "RNT, 450 , 3 , 1 , 1985 \r\n"},
      {0, block + block + "B", "RNT, 450 , 3 , 1 , 1985 \r\nRNT, 450 , 3 , 1 , 1985 \r\nB"},
      {0, ("\x1a" + old + old + old).substr(0, 128) + "B", "B"},
      {0, "A\r\n\0\x1a"s + old, "A\r\n"},
      {0, "A\r\x1a" + old, "A\r"},
      {0, "A\x1a\n\x1a" + old, "A\n"},
      {0,
       std::string(127, '\n') + "\x1a"
                                "B",
       std::string(127, '\n') + "B"},
      {0,
       std::string(128, '\n') + "\x1a"
                                "B",
       std::string(128, '\n')},
      {3, "\x1a" + std::string(124, 'X') + "B", "B"},
      {130, "\x1a" + std::string(125, 'X') + "B", "B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    for (const std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{7}}) {
      SkippedBytes skipped(c.offset);
      std::string kept;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        std::string part = c.bytes.substr(at, piece);
        part.resize(skipped.drop(part.data(), part.size()));
        kept += part;
      }
      EXPECT_EQ(kept, c.kept) << "in pieces of " << piece;
    }
  }
}

TEST(DataItems, NoBytesButMarksAndFillerHoldNoBill) {
  struct Case {
    std::string bytes;
    std::vector<Bill> rows;  // none: the empty row 0
  };
  const Case cases[] = {{""s, {}},
                        {"\x1a"s, {}},
                        {"\x1a"
                         "A,1\r\n"s,
                         {}},
                        {std::string(dataFileEnd(0)) + "A,1\r\n", {{"A", 1}}},
                        {"\xEF\xBB\xBF"s, {}},
                        {"\0\0\x1a"s, {}},
                        {" "s, {}},
                        {" \r\nA,1"s, {{"A", 1}}},
                        {"\r\n"s, {}},
                        {"\r\nA"s, {{"A"}}},
                        {"A"s, {{"A"}}},
                        {"\x1a\r\n \t\0\x1a"s, {}}};
  for (const Case& c : cases) expectLoaded(c.bytes, c.rows.empty() ? std::vector{Bill{}} : c.rows);
}

TEST(DataItems, TextItemIsTrimmedAndEndsAtCommaOrLineEnd) {
  // A line feed alone ends a line too, as does a carriage return.
  expectLoaded("  \tAB C  ,5\rY\nZ"s, {{"AB C", 5}, {"Y"}, {"Z"}});
}

TEST(DataItems, TextItemKeeps255CharactersAndPassesOverTheRest) {
  const std::string a255(255, 'A'), a300(300, 'A');
  struct Case {
    std::string bytes;
    std::vector<Bill> rows;  // the next item starts after the separator
  };
  const Case cases[] = {
      {a255 + ", 5", {{a255, 5}}},
      {a300 + ", 5", {{a255, 5}}},
      {a300 + "\r\n5", {{a255}, {"5"}}},
      {"\"" + a300 + "\", 5", {{a255, 5}}},
      {"  \t" + std::string(253, ' ') + "AB" + a300 + " , 5", {{"A", 5}}},
      {"\"" + a300, {{a255}}},  // an unclosed quote
  };
  for (const Case& c : cases) expectLoaded(c.bytes, c.rows);
}

TEST(DataItems, QuotedTextKeepsCommasAndLineEnds) {
  // An unclosed quote runs to the end.
  expectLoaded("\" A,B\r\nC \"  , 5 \r\n\"open"s, {{" A,B\r\nC ", 5}, {"open"}});
}

TEST(DataItems, AQuoteNotClosedWhereTheWriterClosesOneEndsWithItsLine) {
  const std::string b252(252, 'B');
  struct Case {
    std::string bytes;
    std::vector<Bill> rows;
  };
  const Case cases[] = {
      {"\"GAS, 12.5 , 12 , 28 , 2026\r\nELE, 1", {{"GAS, 12.5 , 12 , 28 , 2026"}, {"ELE", 1}}},
      {"\"GAS, 12.5 \nELE, 1", {{"GAS, 12.5 "}, {"ELE", 1}}},
      {"\"GAS\rELE, 1", {{"GAS"}, {"ELE", 1}}},
      {"\"\r\nELE, 1", {{""}, {"ELE", 1}}},
      {"\"A\r\nB\"X, 1", {{"A"}, {"B\"X", 1}}},
      {"\"A\r\n\"B\", 1", {{"A"}, {"B", 1}}},
      {"\"A\r\nB\"\r\nC, 1", {{"A"}, {"B\""}, {"C", 1}}},
      {"\"A\r\n" + b252 + "B\", 1\r\nC", {{"A"}, {b252 + "B\"", 1}, {"C"}}},
      {"\"" + std::string(300, 'A') + "\r\nB, 1", {{std::string(255, 'A')}, {"B", 1}}},
      // closed where the writer closes a name with a line end in it
      {"\"A\r\nB\", 1", {{"A\r\nB", 1}}},
      {"\"A\r\nB\"  , 1", {{"A\r\nB", 1}}},
      {"\"A\r\n" + b252 + "\", 1", {{"A\r\n" + b252, 1}}},
      {"\"A\nB\rC\", 1", {{"A\nB\rC", 1}}},
  };
  for (const Case& c : cases) expectLoaded(c.bytes, c.rows);
}

TEST(DataItems, ClosingPadsToWholeBlocksAfterOneCtrlZ) {
  struct Case {
    std::size_t lineBytes, fileBytes;
  };
  const Case cases[] = {{0, 128}, {1, 128}, {127, 128}, {128, 256}, {300, 384}};
  for (const Case& c : cases) {
    std::string lines(c.lineBytes, 'x');
    std::string file = lines + std::string(dataFileEnd(lines.size()));
    ASSERT_EQ(file.size(), c.fileBytes) << c.lineBytes;
    EXPECT_EQ(file.substr(0, c.lineBytes), lines);
    EXPECT_EQ(file[c.lineBytes], '\x1a');
    EXPECT_EQ(file.find_first_not_of('\0', c.lineBytes + 1), std::string::npos);
  }
}

TEST(DataItems, TheCommonLineIsReadInOnePassAsItemByItem) {
  struct Case {
    std::string line;
    bool taken;
  };
  const Case cases[] = {
      {"RNT, 450 , 3 , 1 , 1985 \r\nX", true},
      {"ABC, 495.95 , 12 , 8 , 2026 \nX", true},
      {"A,.5,1.,0000009,9999999\rX", true},
      {"A, 1 , 2 , 3 , 4 \r", false},  // the LF that may follow is not read yet
      {"A, 1 , 2 , 3 , 4 ", false},    // nor the line end
      {"A, 1 , 2 , 3 , 4 , 5 \r\nX", false},
      {"A, 1 , 2 , 3 \r\nX", false},
      {"\"A\", 1 , 2 , 3 , 4 \r\nX", false},
      {" A, 1 , 2 , 3 , 4 \r\nX", false},
      {"A B, 1 , 2 , 3 , 4 \r\nX", false},
      {"A, 12345678 , 2 , 3 , 4 \r\nX", false},
      {"A, 1E3 , 2 , 3 , 4 \r\nX", false},
      {"A, -1 , 2 , 3 , 4 \r\nX", false},
      {"A, . , 2 , 3 , 4 \r\nX", false},
      {"A, 1.2.3 , 2 , 3 , 4 \r\nX", false},
      {"A, 1\t, 2 , 3 , 4 \r\nX", false},
      {",1,2,3,4\r\nX", false},
      // Where the buffer ends: the line, a number or the name runs to it.
      {"A,1,2,3,4\n", true},
      {"A,1,2,3,4\r\n", true},
      {"A,1,2,3,4", false},
      {"A,1,2,3,1234567", false},
      {"A,1,2,3,4   ", false},
      {"A,1,2,3,", false},
      {"A", false},
      {"A,", false},
      // Seven characters are read here, eight go to the item reader.
      {"A,1234567,9999999,1.23456,.123456\r\nX", true},
      {"A,1234567.,2,3,4\r\nX", false},
      {"A,1.234567,2,3,4\r\nX", false},
      {"A,.1234567,2,3,4\r\nX", false},
      {"A,1,2,3,12345678\r\nX", false},
      {"A,.,2,3,4\r\nX", false},
      {"A,1,2,3,.\r\nX", false},
      {"A,1..,2,3,4\r\nX", false},
      {"A,1,2,3,4,\r\nX", false},
      // A name keeps up to 255 bytes; a longer one is cut by the item reader.
      {std::string(255, 'N') + ", 1 , 2 , 3 , 4 \r\nX", true},
      {std::string(256, 'N') + ", 1 , 2 , 3 , 4 \r\nX", false},
      {"\xff\x7f\x01, 1 , 2 , 3 , 4 \r\nX", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.line));
    std::size_t at = 0;
    DataFileReader::Record record;
    EXPECT_EQ(readPlainRecord(c.line, endOfLines(c.line), at, record), c.taken);
    EXPECT_EQ(test::plainRecordDifference(c.line), "");
  }
  // One reader along several lines, as the loader reads a block: the last
  // line has no line end after it, so it is left to the item reader.
  {
    const std::string lines = "A,1,2,3,4\r\nBC, 5.5 , 6 , 7 , 8 \nD,9,9,9,9";
    const std::size_t linesEnd = endOfLines(lines);
    std::size_t at = 0;
    DataFileReader::Record record;
    ASSERT_TRUE(readPlainRecord(lines, linesEnd, at, record));
    EXPECT_EQ(record.name, "A");
    ASSERT_TRUE(readPlainRecord(lines, linesEnd, at, record));
    EXPECT_EQ(record.name, "BC");
    EXPECT_EQ(record.numbers[0], 5.5f);
    EXPECT_EQ(record.numbers[3], 8.0f);
    EXPECT_EQ(at, lines.find('D'));
    EXPECT_FALSE(readPlainRecord(lines, linesEnd, at, record));
    EXPECT_EQ(at, lines.find('D'));
  }
  // Lines near the common one: its bytes, now and then one changed.
  const std::string alphabet = "0123456789.. ,,\r\n\tAE-\"";
  const std::string line = "AB, 495.95 , 12 , 8 , 2026 \r\n";
  std::mt19937 random(1985);
  std::string bytes;
  for (int round = 0; round < 20000; ++round) {
    std::string changed = line;
    for (char& ch : changed)
      if (random() % 16 == 0) ch = alphabet[random() % alphabet.size()];
    bytes += changed;
  }
  EXPECT_EQ(test::plainRecordDifference(bytes), "");
}

}  // namespace
}  // namespace duemark
