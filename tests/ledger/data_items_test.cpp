#include "console/data_items.h"

#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

using namespace std::string_literals;

TEST(DataItems, ReadsTheRecordOfTheExampleLine) {
  DataFileReader reader("RNT, 450 , 3 , 1 , 1985 \r\nELE"s);
  EXPECT_FALSE(reader.atEndOfFile());
  EXPECT_EQ(reader.readTextItem(), "RNT");
  EXPECT_FALSE(reader.lineEnded());
  for (float expected : {450.0f, 3.0f, 1.0f, 1985.0f}) EXPECT_EQ(reader.readNumberItem(), expected);
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_FALSE(reader.atEndOfFile());
  EXPECT_EQ(reader.readTextItem(), "ELE") << "left at the start of the next line";
  EXPECT_TRUE(reader.atEndOfFile());
}

TEST(DataItems, NumberEndsAtTheSpaceAndTakesTheCommaAfterIt) {
  DataFileReader reader(" 450 , 7 8,"s);
  EXPECT_EQ(reader.readNumberItem(), 450.0f);
  EXPECT_EQ(reader.readNumberItem(), 7.0f);
  EXPECT_EQ(reader.readNumberItem(), 8.0f) << "a byte after the blanks starts the next item";
  EXPECT_TRUE(reader.atEndOfFile());
  EXPECT_EQ(reader.readNumberItem(), std::nullopt);
}

TEST(DataItems, NumberWithoutDigitsIsZero) {
  DataFileReader reader("x,.,-, 12.5E1 "s);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 0.0f);
  EXPECT_EQ(reader.readNumberItem(), 125.0f);
}

TEST(DataItems, CtrlZEndsTheFileAndZeroBytesAreAbsent) {
  DataFileReader reader("R\0N\0T,4\0" "5,\x1a" "6,7\r\n"s);
  EXPECT_EQ(reader.readTextItem(), "RNT");
  EXPECT_EQ(reader.readNumberItem(), 45.0f);
  EXPECT_TRUE(reader.atEndOfFile());
  EXPECT_EQ(reader.readNumberItem(), std::nullopt);
  EXPECT_EQ(reader.readTextItem(), std::nullopt);
}

TEST(DataItems, AtEndOfFile) {
  struct Case {
    std::string bytes;
    bool atEnd;
  };
  const Case cases[] = {{""s, true},          {"\x1a"s, true},  {"\x1a" "A,1\r\n"s, true},
                        {"\0\0\x1a"s, true},  {" "s, false},    {"\r\n"s, false},
                        {"A"s, false}};
  for (const Case& c : cases) EXPECT_EQ(DataFileReader(c.bytes).atEndOfFile(), c.atEnd);
}

TEST(DataItems, TextItemIsTrimmedAndEndsAtCommaOrLineEnd) {
  DataFileReader reader("  \tAB C  ,X\rY\nZ"s);
  EXPECT_EQ(reader.readTextItem(), "AB C");
  EXPECT_EQ(reader.readTextItem(), "X");
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextItem(), "Y") << "a line feed alone ends a line too";
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextItem(), "Z");
}

TEST(DataItems, TextItemStopsAfter255Bytes) {
  DataFileReader reader(std::string(300, 'A') + ",5");
  EXPECT_EQ(reader.readTextItem(), std::string(255, 'A'));
  EXPECT_EQ(reader.readTextItem(), std::string(45, 'A')) << "the next item starts at byte 256";
  EXPECT_EQ(reader.readNumberItem(), 5.0f);
}

TEST(DataItems, QuotedTextKeepsCommasAndLineEnds) {
  DataFileReader reader("\" A,B\r\nC \"  , 5 \r\n\"open"s);
  EXPECT_EQ(reader.readTextItem(), " A,B\r\nC ");
  EXPECT_FALSE(reader.lineEnded());
  EXPECT_EQ(reader.readNumberItem(), 5.0f);
  EXPECT_TRUE(reader.lineEnded());
  EXPECT_EQ(reader.readTextItem(), "open") << "an unclosed quote runs to the end";
  EXPECT_TRUE(reader.atEndOfFile());
}

TEST(DataItems, ClosingPadsToWholeBlocksAfterOneCtrlZ) {
  struct Case {
    std::size_t lineBytes, fileBytes;
  };
  const Case cases[] = {{0, 128}, {1, 128}, {127, 128}, {128, 256}, {300, 384}};
  for (const Case& c : cases) {
    std::string lines(c.lineBytes, 'x');
    std::string file = closeDataFile(lines);
    ASSERT_EQ(file.size(), c.fileBytes) << c.lineBytes;
    EXPECT_EQ(file.substr(0, c.lineBytes), lines);
    EXPECT_EQ(file[c.lineBytes], '\x1a');
    EXPECT_EQ(file.find_first_not_of('\0', c.lineBytes + 1), std::string::npos);
  }
}

}  // namespace
}  // namespace duemark
