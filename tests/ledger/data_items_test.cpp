/*
 * Feeds short byte strings to DataFileReader and checks which items come out and where the reader
 * stands afterwards. Text and number items are read in turn from one moving position, so an
 * expectation depends on the reads before it, and lineEnded tells how the latest item ended.
 * SkippedBytes is checked by itself for the bytes it drops, and dataFileEnd for the padding that
 * closes a file. readPlainRecord, which takes a whole simple line in one pass, is held to the item
 * reader's results and must refuse lines it cannot read that way.
 */
#include "ledger/data_items.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/number_format.h"
#include "ledger/plain_record.h"
#include "support/load_checks.h"

namespace duemark {
namespace {

using namespace std::string_literals;

TEST(DataItems, ReadsTheRecordOfTheExampleLine) {
  // The blanks around the numbers and the one before the CR make no items of their own. CR and LF
  // are consumed together with 1985, so the next read starts at ELE.
  DataFileReader reader("RNT, 450 , 3 , 1 , 1985 \r\nELE"s);
  EXPECT_FALSE(reader.atEndOfFile());
  EXPECT_EQ(reader.readTextView(), "RNT");
  EXPECT_FALSE(reader.lineEnded());
  for (float expected : {450.0f, 3.0f, 1.0f, 1985.0f}) EXPECT_EQ(reader.readNumberItem(), expected);
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_FALSE(reader.atEndOfFile());
  EXPECT_EQ(reader.readTextView(), "ELE") << "left at the start of the next line";
  EXPECT_TRUE(reader.atEndOfFile());
}

// Reading 450 also uses up the blank and the comma behind it, so that comma does not yield an
// extra empty item. Between 7 and 8 there is only a blank, which is enough to part them. At the
// end the result is nullopt, which keeps "nothing left" apart from a zero.
TEST(DataItems, NumberEndsAtTheSpaceAndTakesTheCommaAfterIt) {
  DataFileReader reader(" 450 , 7 8,"s);
  EXPECT_EQ(reader.readNumberItem(), 450.0f);
  EXPECT_EQ(reader.readNumberItem(), 7.0f);
  EXPECT_EQ(reader.readNumberItem(), 8.0f) << "a byte after the blanks starts the next item";
  EXPECT_TRUE(reader.atEndOfFile());
  EXPECT_EQ(reader.readNumberItem(), std::nullopt);
}

// A letter, a lone point and a lone minus each use up their item and give 0, not nullopt, so a
// caller cannot tell them from a written zero. In the last item the exponent applies: 12.5 times
// 10 is 125.
TEST(DataItems, NumberWithoutDigitsIsZero) {
  DataFileReader reader("x,.,-, 12.5E1 "s);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 125.0f);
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
  for (const Case& c : cases) {
    DataFileReader reader(c.bytes);
    const float value = reader.readNumberItem().value_or(0);
    // The text is compared for the value as read and again after reading that text back, so saving
    // and loading repeatedly does not make an amount drift. The blank in front of a positive
    // number stands where a minus would.
    EXPECT_EQ(numberText(value), c.written) << c.bytes;
    EXPECT_EQ(numberText(DataFileReader(c.written).readNumberItem().value_or(0)), c.written)
        << c.bytes;
  }
  // 16777217 is 2^24 + 1, which a float cannot hold, so it becomes 16777216. Its written form,
  // 1.677722E+07, would read as 16777220; getting 16777216 shows that the value is not replaced by
  // its seven-digit form here.
  EXPECT_EQ(DataFileReader("16777217"s).readNumberItem(), 16777216.0f) << "kept as read";
}

TEST(DataItems, ACtrlZInsideALineIsSkippedAndZeroBytesAreAbsent) {
  // The literal is split after the escapes because they would swallow the digits that follow: \0
  // before 5 would become the single byte \05, and \x1a before 6 would become \x1a6. The s suffix
  // keeps the length, so the zero bytes do not cut the string short.
  DataFileReader reader(
      "R\0N\0T,4\0"
      "5,\x1a"
      "6,7,\x1a\0\x1a"
      "8"s);
  EXPECT_EQ(reader.readTextView(), "RNT");
  EXPECT_EQ(reader.readNumberItem(), 45.0f);
  EXPECT_EQ(reader.readNumberItem(), 6.0f) << "a Ctrl-Z inside a line is skipped";
  EXPECT_EQ(reader.readNumberItem(), 7.0f);
  EXPECT_FALSE(reader.atEndOfFile());
  EXPECT_EQ(reader.readNumberItem(), 8.0f);
  EXPECT_TRUE(reader.atEndOfFile());

  // This Ctrl-Z comes right after a line end, so the blanks, line end and second Ctrl-Z behind it
  // do not count as content. Without it, a blank or an empty line would mean that the file goes
  // on.
  DataFileReader closed("A,1\r\n\x1a\0 \t\r\n\x1a\0"s);
  EXPECT_EQ(closed.readTextView(), "A");
  EXPECT_EQ(closed.readNumberItem(), 1.0f);
  EXPECT_TRUE(closed.atEndOfFile()) << "nothing but filler after the Ctrl-Z";
  EXPECT_EQ(closed.readNumberItem(), std::nullopt);
  EXPECT_EQ(closed.readTextView(), std::nullopt);
}

TEST(DataItems, ACtrlZAtALineStartDropsTheRestOfItsBlock) {
  const std::string old = "AS, 12.5 , 3 , 12 , 1985 \r\nTEL, 30 , 2 , 1 , 1985 \r\n";
  // 128 bytes: RNT, Ctrl-Z, and old bills to the end of the block.
  const std::string block = ("RNT, 450 , 3 , 1 , 1985 \r\n\x1a" + old + old + old).substr(0, 128);
  struct Case {
    std::uint64_t offset;  // of the first byte in the file
    std::string bytes, kept;
  };
  // Blocks are 128 bytes counted from the start of the file, not from the Ctrl-Z. With offset 3,
  // the Ctrl-Z is byte 3, 124 X fill bytes 4 to 127, and B at 128 survives. After 127 line feeds
  // the Ctrl-Z is the last byte of its block and drops only itself; after 128 it opens a new block
  // and takes B with it. A zero byte between the line end and the Ctrl-Z does not end the line
  // start.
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
    // Each text goes through whole, byte by byte and in sevens. The result must not change, so the
    // filter has to remember between calls whether it is at a line start or inside a dropped
    // block. That is why each pass gets a new SkippedBytes.
    for (const std::size_t piece : {c.bytes.size(), std::size_t{1}, std::size_t{7}}) {
      SkippedBytes skipped(c.offset);
      std::string kept;
      for (std::size_t at = 0; at < c.bytes.size(); at += piece) {
        std::string part = c.bytes.substr(at, piece);
        // drop moves the kept bytes to the front of the buffer and returns how many there are;
        // what lies behind them must be cut off.
        part.resize(skipped.drop(part.data(), part.size()));
        kept += part;
      }
      EXPECT_EQ(kept, c.kept) << "in pieces of " << piece;
    }
  }
}

TEST(DataItems, AtEndOfFile) {
  struct Case {
    std::string bytes;
    bool atEnd;
  };
  // Blanks and line ends count as content, while zero bytes, a byte order mark and a closing
  // Ctrl-Z do not. The two rows with A,1 differ only in padding: behind a bare Ctrl-Z the line
  // lies in the dropped block, but behind the full 128 bytes of dataFileEnd(0) it starts the next
  // block and is read.
  const Case cases[] = {{""s, true},
                        {"\x1a"s, true},
                        {"\x1a"
                         "A,1\r\n"s,
                         true},
                        {std::string(dataFileEnd(0)) + "A,1\r\n", false},
                        {"\xEF\xBB\xBF"s, true},
                        {"\0\0\x1a"s, true},
                        {" "s, false},
                        {"\r\n"s, false},
                        {"A"s, false},
                        {"\x1a\r\n \t\0\x1a"s, true}};
  for (const Case& c : cases) EXPECT_EQ(DataFileReader(c.bytes).atEndOfFile(), c.atEnd);
}

TEST(DataItems, TextItemIsTrimmedAndEndsAtCommaOrLineEnd) {
  // Blanks and tabs are cut from both ends, but the one inside AB C stays. The CR behind X ends
  // the line without an LF, so Y is not taken for part of X.
  DataFileReader reader("  \tAB C  ,X\rY\nZ"s);
  EXPECT_EQ(reader.readTextView(), "AB C");
  EXPECT_EQ(reader.readTextView(), "X");
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextView(), "Y") << "a line feed alone ends a line too";
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextView(), "Z");
}

TEST(DataItems, TextItemKeeps255CharactersAndPassesOverTheRest) {
  const std::string a255(255, 'A'), a300(300, 'A');
  struct Case {
    std::string bytes;
    std::string name;
  };
  // In the last row 256 blanks precede AB, yet A is still kept, so 254 of them count toward the
  // 255. That fits the two leading spaces being free and the tab with the 253 spaces behind it
  // taking places: trimming comes after the limit.
  const Case cases[] = {
      {a255 + ", 5", a255},
      {a300 + ", 5", a255},
      {a300 + "\r\n5", a255},
      {"\"" + a300 + "\", 5", a255},
      {"  \t" + std::string(253, ' ') + "AB" + a300 + " , 5", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 10));
    DataFileReader reader(c.bytes);
    EXPECT_EQ(reader.readTextView(), c.name);
    EXPECT_EQ(reader.readNumberItem(), 5.0f) << "the next item starts after the separator";
  }
  EXPECT_EQ(DataFileReader("\"" + a300).readTextView(), a255) << "an unclosed quote";
}

// Inside quotes the outer blanks, the comma and the CR LF belong to the name, and that CR LF does
// not set lineEnded. The blanks between the closing quote and its comma are passed over.
TEST(DataItems, QuotedTextKeepsCommasAndLineEnds) {
  DataFileReader reader("\" A,B\r\nC \"  , 5 \r\n\"open"s);
  EXPECT_EQ(reader.readTextView(), " A,B\r\nC ");
  EXPECT_FALSE(reader.lineEnded());
  EXPECT_EQ(reader.readNumberItem(), 5.0f);
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextView(), "open") << "an unclosed quote runs to the end";
  EXPECT_TRUE(reader.atEndOfFile());
}

TEST(DataItems, AQuoteNotClosedWhereTheWriterClosesOneEndsWithItsLine) {
  const std::string b252(252, 'B');
  struct Case {
    std::string bytes;
    std::string name, next;  // the text item and the one after it
  };
  // A quote may run past a line end only if the next quote is followed by a comma, with blanks
  // allowed between, and the name fits in 255 bytes. A, CR LF and 252 B make exactly 255 and stay
  // one name; one more B makes 256, so the name ends at its first line as A. Otherwise one stray
  // quote would swallow the bills behind it.
  const Case cases[] = {
      {"\"GAS, 12.5 , 12 , 28 , 2026\r\nELE, 1", "GAS, 12.5 , 12 , 28 , 2026", "ELE"},
      {"\"GAS, 12.5 \nELE, 1", "GAS, 12.5 ", "ELE"},
      {"\"GAS\rELE, 1", "GAS", "ELE"},
      {"\"\r\nELE, 1", "", "ELE"},
      {"\"A\r\nB\"X, 1", "A", "B\"X"},
      {"\"A\r\n\"B\", 1", "A", "B"},
      {"\"A\r\nB\"\r\nC, 1", "A", "B\""},
      {"\"A\r\n" + b252 + "B\", 1\r\nC", "A", b252 + "B\""},
      {"\"" + std::string(300, 'A') + "\r\nB, 1", std::string(255, 'A'), "B"},
      // closed where the writer closes a name with a line end in it
      {"\"A\r\nB\", 1", "A\r\nB", "1"},
      {"\"A\r\nB\"  , 1", "A\r\nB", "1"},
      {"\"A\r\n" + b252 + "\", 1", "A\r\n" + b252, "1"},
      {"\"A\nB\rC\", 1", "A\nB\rC", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    DataFileReader reader(c.bytes);
    EXPECT_EQ(reader.readTextView(), c.name);
    // The value "1" in next doubles as the mark of a properly closed quote, so a row that ends
    // with its line must expect some other next item.
    EXPECT_EQ(reader.lineEnded(), c.next != "1") << "the line ends with the unclosed quote";
    EXPECT_EQ(reader.readTextView(), c.next);
  }
}

TEST(DataItems, ClosingPadsToWholeBlocksAfterOneCtrlZ) {
  struct Case {
    std::size_t lineBytes, fileBytes;
  };
  // A Ctrl-Z is added even when the lines already fill their block, so 128 bytes grow to 256
  // rather than staying at 128. For 300 bytes, 84 are added to reach 384.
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
  // A false here is not an error: the line is left to the item reader. The limit of seven counts
  // characters, not digits, so 1.23456 is taken while 1234567. is refused for its point. A CR as
  // the last byte is refused too, since an LF might still follow it.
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
    // A refusal must leave the position untouched, so that the item reader can start on the same
    // line at D.
    EXPECT_FALSE(readPlainRecord(lines, linesEnd, at, record));
    EXPECT_EQ(at, lines.find('D'));
  }
  // Lines near the common one: its bytes, now and then one changed.
  const std::string alphabet = "0123456789.. ,,\r\n\tAE-\"";
  const std::string line = "AB, 495.95 , 12 , 8 , 2026 \r\n";
  // The fixed seed gives the same bytes in every run, so a failure can be repeated.
  std::mt19937 random(1985);
  std::string bytes;
  for (int round = 0; round < 20000; ++round) {
    std::string changed = line;
    // About one byte in 16 is redrawn, so a 29-byte line gets fewer than two changes on average
    // and roughly one line in six stays as it was. The lines are joined before the check, so a
    // spoilt line end also runs into its neighbour.
    for (char& ch : changed)
      if (random() % 16 == 0) ch = alphabet[random() % alphabet.size()];
    bytes += changed;
  }
  EXPECT_EQ(test::plainRecordDifference(bytes), "");
}

}  // namespace
}  // namespace duemark
