#include "ledger/data_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "support/load_checks.h"

namespace duemark {
namespace {

using namespace std::string_literals;

std::string fixture(const std::string& name) {
  std::ifstream in(std::string(DUEMARK_TEST_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A data file laid out by hand: the lines, Ctrl-Z, zero filler to 128.
std::string asDataFile(std::string lines) {
  lines += '\x1a';
  lines.append((128 - lines.size() % 128) % 128, '\0');
  return lines;
}

void expectRows(const BillTable& table, const std::vector<Bill>& rows) {
  ASSERT_EQ(table.rows.size(), rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Bill& got = table.rows[i];
    EXPECT_EQ(got.name, rows[i].name) << "row " << i;
    EXPECT_EQ(got.amount, rows[i].amount) << "row " << i;
    EXPECT_EQ(got.month(), rows[i].month()) << "row " << i;
    EXPECT_EQ(got.day(), rows[i].day()) << "row " << i;
    EXPECT_EQ(got.year(), rows[i].year()) << "row " << i;
  }
}

// Up to MAXLENGTH bytes from the characters that matter to the reader, in
// random order; with a long run, one long enough to pass the length limit
// of a name.
std::string readerBytes(std::mt19937& random, unsigned maxLength, bool longRun) {
  const std::string alphabet = "A1.9 ,,\r\n\"\t-E"s + '\0' + '\x1a';
  std::string bytes(random() % maxLength, ' ');
  for (char& ch : bytes) ch = alphabet[random() % alphabet.size()];
  if (longRun) bytes.insert(random() % (bytes.size() + 1), 250 + random() % 20, 'L');
  return bytes;
}

const std::vector<Bill> kThreeBills = {
    {"RNT", 450, 3, 1, 1985}, {"ELE", 12.5f, 3, 15, 1985}, {"PHN", 19.99f, 2, 28, 1985}};

TEST(DataFile, ThreeLinesLoadAsRowsZeroToTwoAndSaveBackTheSameBytes) {
  const std::string bytes = fixture("ledger_three.dta");
  BillTable table = test::loadBytes(bytes);
  expectRows(table, kThreeBills);
  EXPECT_EQ(table.rows.size(), 3u);
  EXPECT_FALSE(table.billsModified);
  EXPECT_EQ(test::savedBytes(table), bytes);
  EXPECT_EQ(billLines(table), bytes.substr(0, bytes.find('\x1a')));
}

TEST(DataFile, UnixLineEndsAndAMissingLastLineEndReadTheSameBills) {
  BillTable table = test::loadBytes(fixture("ledger_three_lf.dta"));
  expectRows(table, kThreeBills);
  EXPECT_EQ(test::savedBytes(table), fixture("ledger_three.dta"));
}

TEST(DataFile, TheEndOfFileMarkIsOptional) {
  const std::string lines = "RNT, 450 , 3 , 1 , 1985 \r\nELE, 12.5 , 3 , 15 , 1985 \r\n";
  expectRows(test::loadBytes(lines), {kThreeBills[0], kThreeBills[1]});
  expectRows(test::loadBytes(lines + "\x1a"), {kThreeBills[0], kThreeBills[1]});
}

TEST(DataFile, ACtrlZAtALineStartClosesItsBlockAndOneInsideALineIsSkipped) {
  const std::string rnt = "RNT, 450 , 3 , 1 , 1985 \r\n", ele = "ELE, 12.5 , 3 , 15 , 1985 \r\n";
  // What an earlier, longer save left in the block after the Ctrl-Z.
  const std::string old =
      "AS, 12.5 , 3 , 12 , 1985 \r\nTEL, 30 , 2 , 1 , 1985 \r\nRNT, 450 , 3 , 19 ";
  const std::string block = (rnt + "\x1a" + old + std::string(128, 'X')).substr(0, 128);
  const std::vector<Bill> rntEle = {kThreeBills[0], kThreeBills[1]}, rntOnly = {kThreeBills[0]};
  const std::string padded =
      (rnt + std::string(128, ' ')).substr(0, 125);  // a line of blanks after RNT
  struct Case {
    std::string bytes;
    std::vector<Bill> rows;
  };
  const Case cases[] = {
      {asDataFile(rnt) + asDataFile(ele), rntEle},  // two files joined with cat
      {block, rntOnly},
      {block + asDataFile(ele), rntEle},
      {block + ele, rntEle},                   // a line added after the last block
      {rnt + "\x1a" + ele + "\x1a", rntOnly},  // ELE lies in the filler of the Ctrl-Z
      {rnt + "\0\x1a"s + ele, rntOnly},        // a zero byte is no more than absent
      {"\x1a" + ele, {Bill{}}},
      // inside items, where no save puts one
      {"RNT, 4\x1a"
       "50 , 3 , 1 , 1985 \r\nE\x1aLE, 12.5 , 3 , 15 , 1985 \r\n",
       rntEle},
      {"RNT, 450 , 3 , 1 , 1985 \x1a\r\n" + ele + "\x1a", rntEle},
      {rnt + ele + "\x1a\r\n \t\0\x1a\n"s, rntEle},  // filler after the end: no third row
      // the Ctrl-Z at the last byte of a block, and at the first of the next
      {padded + "\r\n\x1a" + ele, rntEle},
      {padded + " \r\n\x1a" + ele, rntOnly},
      {padded + " \r\n" + (("\x1a" + old + std::string(128, 'X')).substr(0, 128)) + ele, rntEle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    expectRows(test::loadBytes(c.bytes), c.rows);
  }
}

TEST(DataFile, ANameOf255BytesOrMoreKeepsTheFieldsAfterItInPlace) {
  const std::string a255(255, 'A');
  const std::string quoted = std::string(100, 'Q') + ", " + std::string(198, 'Q');  // 300 bytes
  const std::string bytes =
      asDataFile(a255 + ", 12.5 , 3 , 12 , 1985 \r\n" + std::string(300, 'B') +
                 ", 7 , 3 , 13 , 1985 \r\n" + "\"" + quoted + "\", 9 , 3 , 14 , 1985 \r\n");
  const std::vector<Bill> rows = {{a255, 12.5f, 3, 12, 1985},
                                  {std::string(255, 'B'), 7, 3, 13, 1985},
                                  {quoted.substr(0, 255), 9, 3, 14, 1985}};
  BillTable table = test::loadBytes(bytes);
  expectRows(table, rows);
  const std::string saved = test::savedBytes(table);
  expectRows(test::loadBytes(saved), rows);
  EXPECT_EQ(test::savedBytes(test::loadBytes(saved)), saved);
  EXPECT_NE(saved.find("\"" + quoted.substr(0, 255) + "\","), std::string::npos)
      << "a name with a comma is written between quotes";
}

TEST(DataFile, TwoQuotesInAQuotedNameAreOneAndAreWrittenSoAgain) {
  struct Case {
    std::string line;  // as a hand edit leaves it
    Bill read;
    std::string saved;  // the line a save writes
  };
  const Case cases[] = {
      {"\"Q,\"\"X\", 35 , 1 , 29 , 2027 \r\n",
       {"Q,\"X", 35, 1, 29, 2027},
       "\"Q,\"\"X\", 35 , 1 , 29 , 2027 \r\n"},
      {"\"\", 35 , 1 , 29 , 2027 \r\n", {"", 35, 1, 29, 2027}, ", 35 , 1 , 29 , 2027 \r\n"},
      {"\"A\"\"B\"\"\" , 35 , 1 , 29 , 2027 \r\n",
       {"A\"B\"", 35, 1, 29, 2027},
       "A\"B\", 35 , 1 , 29 , 2027 \r\n"},
      {"\"\"\"Q, R\", 35 , 1 , 29 , 2027 \r\n",
       {"\"Q, R", 35, 1, 29, 2027},
       "\"\"\"Q, R\", 35 , 1 , 29 , 2027 \r\n"},
      {"\"A\r\n\"\"B\", 35 , 1 , 29 , 2027 \r\n",
       {"A\r\n\"B", 35, 1, 29, 2027},
       "\"A\r\n\"\"B\", 35 , 1 , 29 , 2027 \r\n"},
      // a name of 255 bytes that starts with a quote keeps its last byte
      {"\"\"\"" + std::string(254, 'Q') + "\", 35\r\n",
       {"\"" + std::string(254, 'Q'), 35, 0, 0, 0},
       "\"\"\"" + std::string(254, 'Q') + "\", 35 , 0 , 0 , 0 \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const BillTable table = test::loadBytes(asDataFile(c.line));
    expectRows(table, {c.read});
    const std::string saved = test::savedBytes(table);
    EXPECT_EQ(saved, asDataFile(c.saved));
    expectRows(test::loadBytes(saved), {c.read});
  }
}

TEST(DataFile, AnEmptyFileGivesAnEmptyRowZeroThatIsSavedAsZeros) {
  for (const std::string& bytes : {""s, "\x1a"s, asDataFile("")}) {
    BillTable table = test::loadBytes(bytes);
    expectRows(table, {Bill{}});
    EXPECT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(billLines(table), ", 0 , 0 , 0 , 0 \r\n");
    EXPECT_EQ(test::savedBytes(table), asDataFile(", 0 , 0 , 0 , 0 \r\n"));
  }
}

TEST(DataFile, AddedBillsFollowTheLoadedOnesAndOnlyBillsPaidThisRunAreLeftOut) {
  BillTable table = test::loadBytes(fixture("ledger_three.dta") + "NEG,-25 , 3 , 12 , 1985 \r\n");
  ASSERT_EQ(table.rows.size(), 4u) << "the Ctrl-Z of the fixture is skipped";
  EXPECT_EQ(table.rows[3].amount, -25.0f);
  appendBill(table, "CAR", 200, {4, 1, 1985});
  appendBill(table, "GAS", 35.75f, {4, 2, 2026});
  markPaid(table, 1);  // ELE
  table.rows[2].amount = 0;
  markPaid(table, 2);  // an amount of 0 stays unpaid
  const std::string kept =
      "RNT, 450 , 3 , 1 , 1985 \r\n"
      "PHN, 0 , 2 , 28 , 1985 \r\n"
      "NEG,-25 , 3 , 12 , 1985 \r\n"
      "CAR, 200 , 4 , 1 , 1985 \r\n"
      "GAS, 35.75 , 4 , 2 , 2026 \r\n";
  EXPECT_EQ(test::savedBytes(table), asDataFile(kept));
  EXPECT_EQ(billLines(table),
            "RNT, 450 , 3 , 1 , 1985 \r\n"
            "PHN, 0 , 2 , 28 , 1985 \r\n"
            "CAR, 200 , 4 , 1 , 1985 \r\n"
            "GAS, 35.75 , 4 , 2 , 2026 \r\n")
      << "the printer gets no bill shown as paid";
}

TEST(DataFile, ThousandsOfLinesSaveBackByteForByte) {
  const char* amounts[] = {"450", "12.5", "19.99", ".5", "1234.56", "999999", "0", ".01"};
  std::string lines;
  const int count = 4000;
  for (int i = 0; i < count; ++i) {
    lines += "B" + std::to_string(i % 1000) + ", " + amounts[i % 8] + " , " +
             std::to_string(i % 12 + 1) + " , " + std::to_string(i % 28 + 1) + " , " +
             std::to_string(1980 + i % 100) + " \r\n";
  }
  const std::string bytes = asDataFile(lines);
  BillTable table = test::loadBytes(bytes);
  ASSERT_EQ(table.rows.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(table.rows[3999].name, "B999");
  EXPECT_EQ(table.rows[3999].year(), 2079.0f);
  EXPECT_EQ(test::savedBytes(table), bytes);
}

TEST(DataFile, HandEditedLinesAreKeptOneRowPerLine) {
  const std::string bom(kByteOrderMark);
  struct Case {
    std::string bytes;
    std::vector<Bill> rows;
  };
  const Case cases[] = {
      // lines that end inside their five fields
      {"AB, 5\r\nCD\r\nEF, 1 , 2 , 3 , 1985 \r\n",
       {{"AB", 5, 0, 0, 0}, {"CD", 0, 0, 0, 0}, {"EF", 1, 2, 3, 1985}}},
      {"AB, 5 , 3\nCD, 7\n", {{"AB", 5, 3, 0, 0}, {"CD", 7, 0, 0, 0}}},
      // lines of nothing but blanks hold no bill; a line with a comma does
      {"AB, 5 , 3 , 1 , 1985 \r\n\r\nCD, 7 , 3 , 1 , 1985",
       {{"AB", 5, 3, 1, 1985}, {"CD", 7, 3, 1, 1985}}},
      {" \t \r\n\n \rAB, 5 , 3 , 1 , 1985 \n \t\r\n  \r\nCD, 7\r\n \t ",
       {{"AB", 5, 3, 1, 1985}, {"CD", 7, 0, 0, 0}}},
      {"\r\n , 0 , 0 , 0 , 0 \r\n\r\nAB, 5\r\n", {{"", 0, 0, 0, 0}, {"AB", 5, 0, 0, 0}}},
      {" \0 \r\n\t\x1a\nAB, 5\r\n"s, {{"AB", 5, 0, 0, 0}}},
      {"\r\n\t\r\n \n", {{"", 0, 0, 0, 0}}},
      // a byte-order mark at the very start, and only there
      {bom + "AB, 5 , 3 , 1 , 1985 \r\n", {{"AB", 5, 3, 1, 1985}}},
      {bom + "\r\nAB, 5\r\n" + bom + "CD, 7\r\n", {{"AB", 5, 0, 0, 0}, {bom + "CD", 7, 0, 0, 0}}},
      {bom + bom + "AB, 5\r\n", {{bom + "AB", 5, 0, 0, 0}}},
      {bom, {{"", 0, 0, 0, 0}}},
      {bom + "\x1a" + "AB, 5\r\n", {{"", 0, 0, 0, 0}}},
      {bom.substr(0, 2) + "AB, 5\r\n", {{bom.substr(0, 2) + "AB", 5, 0, 0, 0}}},
      {"\0"s + bom + "AB, 5\r\n", {{bom + "AB", 5, 0, 0, 0}}},
      // fields without a number
      {"AB, ten , x , 2 , 1985 \r\n", {{"AB", 0, 0, 2, 1985}}},
      {"AB,,,,\r\n", {{"AB", 0, 0, 0, 0}}},
      // fields beyond the fifth
      {"AB, 5 , 3 , 1 , 1985 , 9 , 9\r\nCD, 7 , 3 , 1 , 1985 \r\n",
       {{"AB", 5, 3, 1, 1985}, {"CD", 7, 3, 1, 1985}}},
      // a file that ends in the middle of a line, or holds only blanks
      {"AB, 5 , ", {{"AB", 5, 0, 0, 0}}},
      {"   ", {{"", 0, 0, 0, 0}}},
      // a name between quotes
      {"\"A, B\", 5 , 3 , 1 , 1985 \r\n", {{"A, B", 5, 3, 1, 1985}}},
      // a figure beyond the number type's range
      {"AB, 1" + std::string(50, '0') + " , 3 , 1 , 1985 \r\n",
       {{"AB", 3.4028235e38f, 3, 1, 1985}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    expectRows(test::loadBytes(c.bytes), c.rows);
  }
}

TEST(DataFile, AStrayQuoteCostsNoMoreThanTheBillOnItsOwnLine) {
  // A quote that no quote closes on its line ends with the line; so does
  // one whose next quote, on a later line, is not where the writer puts
  // it: after a name of up to 255 bytes, before the comma.
  std::string bills;
  std::vector<Bill> rows;
  for (int i = 0; i < 40; ++i) {
    bills += "B" + std::to_string(i) + ", 10 , 4 , " + std::to_string(i % 28 + 1) + " , 2026 \r\n";
    rows.push_back({"B" + std::to_string(i), 10, 4, static_cast<float>(i % 28 + 1), 2026});
  }
  const Bill rnt = {"RNT", 450, 3, 1, 2026};
  struct Case {
    std::string stray;  // the second line
    Bill read;
  };
  const Case cases[] = {
      {"\"GAS, 12.5 , 12 , 28 , 2026", {"GAS, 12.5 , 12 , 28 , 2026", 0, 0, 0, 0}},
      {"  \"GAS, 12.5 , 12 , 28 , 2026 ", {"GAS, 12.5 , 12 , 28 , 2026 ", 0, 0, 0, 0}},
      {"\"", {"", 0, 0, 0, 0}},
      {"\"GAS\t", {"GAS\t", 0, 0, 0, 0}},
      {"GAS, \"12.5 , 12 , 28 , 2026", {"GAS", 0, 12, 28, 2026}},  // a number item holds it
  };
  // A later line with a quote that does not close it either: none, one
  // that opens a name, one that is not before a comma, one out of reach.
  struct Later {
    std::string line;
    std::size_t before;  // the bill it stands before
    Bill read;
  };
  const Later laters[] = {
      {"", 0, {}},
      {"\"Q, R\", 1 , 4 , 1 , 2026 \r\n", 3, {"Q, R", 1, 4, 1, 2026}},
      {"B\"X , 1 , 4 , 1 , 2026 \r\n", 2, {"B\"X", 1, 4, 1, 2026}},
      {"B\", 1 , 4 , 1 , 2026 \r\n", 12, {"B\"", 1, 4, 1, 2026}},
  };
  for (const Case& c : cases) {
    for (const Later& l : laters) {
      for (const char* lineEnd : {"\r\n", "\n"}) {
        SCOPED_TRACE(c.stray + lineEnd + l.line);
        std::string later = bills;
        std::vector<Bill> expected = {rnt, c.read};
        expected.insert(expected.end(), rows.begin(), rows.end());
        if (!l.line.empty()) {
          later.insert(later.find("B" + std::to_string(l.before) + ","), l.line);
          expected.insert(expected.begin() + 2 + static_cast<std::ptrdiff_t>(l.before), l.read);
        }
        const std::string bytes = "RNT, 450 , 3 , 1 , 2026 \r\n" + c.stray + lineEnd + later;
        BillTable table = test::loadBytes(asDataFile(bytes));
        expectRows(table, expected);
        const std::string saved = test::savedBytes(table);
        expectRows(test::loadBytes(saved), expected);
        EXPECT_EQ(test::savedBytes(test::loadBytes(saved)), saved);
      }
    }
  }
}

// A save larger than the writer's buffer reaches the sink in several
// pieces, in order, and stops at the first one the sink refuses.
TEST(DataFile, ALargeSaveComesInPiecesInOrderAndStopsWhenRefused) {
  std::vector<Bill> rows;
  for (int i = 0; i < 30000; ++i)
    rows.push_back({std::string(1 + i % 5, static_cast<char>('A' + i % 26)),
                    static_cast<float>(i % 100000) / 100, static_cast<float>(1 + i % 12),
                    static_cast<float>(1 + i % 28), static_cast<float>(1980 + i % 100)});
  BillTable table;
  table.rows = rows;
  std::vector<std::string> pieces;
  EXPECT_TRUE(saveBills(table, [&pieces](std::string_view piece) {
    pieces.emplace_back(piece);
    return true;
  }));
  ASSERT_GT(pieces.size(), 1u);
  std::string whole;
  for (const std::string& piece : pieces) whole += piece;
  EXPECT_EQ(whole.size() % 128, 0u);
  expectRows(test::loadBytes(whole), rows);

  int calls = 0;
  EXPECT_FALSE(saveBills(table, [&calls](std::string_view) {
    ++calls;
    return false;
  }));
  EXPECT_EQ(calls, 1);
}

TEST(DataFile, DatesThatAreNotRealAreKeptAndSavedBack) {
  const std::string lines =
      "M0, 5 , 0 , 1 , 1985 \r\n"
      "M13, 5 , 13 , 1 , 1985 \r\n"
      "D40, 5 , 1 , 40 , 1985 \r\n"
      "Y12, 5 , 1 , 1 , 12 \r\n"
      "FRC, 5 , 2.5 , 1.5 , 1985.5 \r\n"
      "OLD, 5 , 12 , 31 , 1979 \r\n"
      "NEW, 5 , 1 , 1 , 2080 \r\n"
      "FEB, 5 , 2 , 29 , 1985 \r\n"
      "OK, 5 , 2 , 29 , 2000 \r\n";
  BillTable table = test::loadBytes(asDataFile(lines));
  ASSERT_EQ(table.rows.size(), 9u);
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(table.rows[i].hasRealDate()) << table.rows[i].name;
  EXPECT_TRUE(table.rows[8].hasRealDate());
  EXPECT_EQ(table.rows[8].dueDate(), (CalendarDate{2, 29, 2000}));
  EXPECT_EQ(test::savedBytes(table), asDataFile(lines));
}

TEST(DataFile, HandEditedNamesReadBackAfterSaving) {
  // The first name would start the file with a byte-order mark; it has
  // 255 bytes, as many as a name keeps.
  const std::string names[] = {std::string(kByteOrderMark) + std::string(252, 'M'),
                               "A, B",
                               " LEAD",
                               "TRAIL ",
                               "TWO\r\nLINES",
                               "\"Q",
                               "A\"B",
                               "\tT",
                               "\r\n" + std::string(253, 'L')};
  BillTable table;
  table.rows.clear();
  for (const std::string& name : names) table.rows.push_back(Bill{name, 5, 3, 1, 1985});
  BillTable again = test::loadBytes(test::savedBytes(table));
  ASSERT_EQ(again.rows.size(), table.rows.size());
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    EXPECT_EQ(again.rows[i].name, table.rows[i].name);
    EXPECT_EQ(again.rows[i].amount, 5.0f) << table.rows[i].name;
    EXPECT_EQ(again.rows[i].year(), 1985.0f) << table.rows[i].name;
  }
}

TEST(DataFile, AnyBytesLoadAndTheSavedFileReadsBackTheSameTable) {
  std::mt19937 random(1985);
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = readerBytes(random, 80, round % 10 == 0);
    SCOPED_TRACE(::testing::PrintToString(bytes));
    BillTable table = test::loadBytes(bytes);
    ASSERT_GE(table.rows.size(), 1u);
    const std::string saved = test::savedBytes(table);
    BillTable again = test::loadBytes(saved);
    ASSERT_EQ(again.rows.size(), table.rows.size());
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const Bill &a = again.rows[i], &b = table.rows[i];
      EXPECT_EQ(
          numberText(a.amount) + numberText(a.month()) + numberText(a.day()) + numberText(a.year()),
          numberText(b.amount) + numberText(b.month()) + numberText(b.day()) +
              numberText(b.year()));
      EXPECT_EQ(a.name, b.name);
    }
    EXPECT_EQ(test::savedBytes(again), saved);
  }
}

// Counts the bytes a loader asks for.
class CountedBytes : public ByteSource {
 public:
  explicit CountedBytes(std::string_view bytes) : bytes_(bytes) {}
  std::ptrdiff_t readAt(std::uint64_t offset, char* to, std::size_t count) override {
    const std::ptrdiff_t got = bytes_.readAt(offset, to, count);
    read += got > 0 ? static_cast<std::size_t>(got) : 0;
    return got;
  }
  std::size_t read = 0;

 private:
  ByteView bytes_;
};

// The file is parsed as it is read: each byte is read once, but for the
// first three, looked at for a byte-order mark.
TEST(DataFile, TheFileIsReadOnce) {
  BillTable table;
  for (int i = 0; i < 3000; ++i) appendBill(table, "GAS", static_cast<float>(i), {3, 1, 1985});
  const std::string saved = test::savedBytes(table);
  for (const std::size_t block : {std::size_t{1}, std::size_t{100}, kLoadBlock}) {
    CountedBytes source(saved);
    const BillTable loaded = loadBills(source, block);
    EXPECT_EQ(loaded.rows.size(), table.rows.size()) << block;
    EXPECT_LE(source.read, saved.size() + kByteOrderMark.size()) << block;
  }
}

TEST(DataFile, ReadABlockAtATimeTheFileGivesTheSameTableAsWhole) {
  const std::string a300(300, 'A');
  const std::string tricky[] = {
      "",
      "\x1a",
      "\0\0\x1a\0"s,
      "\r",
      "RNT, 450 , 3 , 1 , 1985 \r\nELE, 12.5 , 3 , 15 , 1985 \r\n\x1a",
      "RNT, 450 , 3 , 1 , 1985 \rELE, 12.5 , 3 , 15 , 1985 \nPHN, 1 , 2 , 3 , 1985",
      asDataFile("A, 1 , 2 , 3 , 1985 \r\n") + asDataFile("B, 4 , 5 , 6 , 1986 \r\n"),
      "R\0N\x1aT, 4\x1a"
      "5 , 3\0 , 1 , 1985 \r\x1a\n\x1a\r\n \t\0\x1a\n"s,
      "A, 1 \r\n\x1a \r\n\r\nB, 2 \r\n\x1a\r\n\r\n",
      "\"TWO\r\nLINES\", 5 , 3 , 1 , 1985 \r\n\" A , B \" , 6 \r\n",
      "X, 1 \r\n\"" + a300 + "\r\n" + a300,  // an unclosed quote ends with its line
      // quotes closed on a later line, within reach or not, or left open
      "\"A\r\n" + std::string(252, 'B') + "\", 5 \r\nC, 6\r\n",
      "\"A\r\n" + std::string(253, 'B') + "\", 5 \r\nC, 6\r\n",
      "\"A\r\n" + std::string(252, 'B') + "\"   ",
      "\"GAS, 12.5 , 12 , 28 , 2026\r\nELE, 1 , 2 , 3 , 1985 \r\n\"Q\", 5 \r\nB\", 6\r\n",
      "\"A\r\nB\"",
      "\"A\r\nB\" ",
      "\"A\r\nB\" ,",
      "\"A\r\nBB",
      "\"A\r",
      "\"A\n\"",
      // Ctrl-Zs that close their blocks, old bills in the filler
      asDataFile("A, 1 , 2 , 3 , 1985 \r\n\x1a"
                 "OLD, 5 , 6 , 7 , 1985 \r\nOLD, 8") +
          "B, 4 \r\n",
      std::string(125, ' ') +
          "\r\n\x1a"
          "B, 4 \r\n\x1a" +
          std::string(200, 'C') + "\r\nD, 5",
      std::string(126, ' ') +
          "\r\n\x1a"
          "B, 4 \r\n" +
          std::string(200, 'C') + "\r\nD, 5",
      "A, 1\x1a , 2\r\n\x1a\x1a\0B" + std::string(130, '\0') +
          "\x1a"
          "C\r\n"s,
      // byte-order marks and lines of blanks
      std::string(kByteOrderMark) + "A, 1\r\n",
      std::string(kByteOrderMark) + "\x1a" + std::string(124, 'X') + "B, 2",
      std::string(kByteOrderMark) + std::string(kByteOrderMark) + " \t\r\n",
      "A, 1\r\n   ",
      "A, 1\r\n \t \r",
      " \r\n\t\n\r\r\n \t",
      "  \t\0\x1a\r\nA, 1"s,
      a300 + ", 7 , 3 , 13 , 1985 \r\n\"" + a300 + "\", 9 \r\n",
      "AB, 5 , 3 , 1 , 1985 , 9 , 9\r\n\r\nCD,,,,\n   \n, ten , x , 2 ,",
      "F, 1E+28 , 1E-38 , 16777217 , 9.999999E+27 \r\n",
      fixture("ledger_three.dta"),
      fixture("ledger_three_lf.dta"),
      fixture("ledger_102.dta"),
  };
  std::vector<std::string> files(std::begin(tricky), std::end(tricky));
  // And random ones.
  std::mt19937 random(2026);
  for (int round = 0; round < 300; ++round) {
    files.push_back(readerBytes(random, 200, round % 10 == 0));
  }
  for (const std::string& bytes : files) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    for (const std::size_t block : {1, 2, 3, 7, 64, 65536}) {
      for (const std::size_t piece : {block, std::size_t{1}, std::size_t{5}})
        EXPECT_EQ(test::blockLoadDifference(bytes, block, piece), "");
    }
  }
}

}  // namespace
}  // namespace duemark
