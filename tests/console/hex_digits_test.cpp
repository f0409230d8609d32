/*
 * Checks the hex helpers by sending all 256 byte values through appendHexByte and back through
 * hexValue, and checks digestText and TextDigest against known digests.
 */
#include "console/hex_digits.h"

#include <gtest/gtest.h>

#include <string>

#include "console/digest_text.h"

namespace duemark {
namespace {

TEST(HexDigits, EachByteWrittenInTheCaseAskedAndReadBackInEither) {
  for (int byte = 0; byte < 256; ++byte) {
    std::string lower, upper;
    appendHexByte(lower, static_cast<unsigned char>(byte));
    appendHexByte(upper, static_cast<unsigned char>(byte), HexCase::kUpper);
    ASSERT_EQ(lower.size(), 2u);
    EXPECT_EQ(lower.find_first_not_of("0123456789abcdef"), std::string::npos) << lower;
    EXPECT_EQ(upper.find_first_not_of("0123456789ABCDEF"), std::string::npos) << upper;
    // The high half comes first: byte 175 is written "af" and reads back as 10 * 16 + 15.
    for (const std::string& text : {lower, upper})
      EXPECT_EQ(hexValue(text[0]) * 16 + hexValue(text[1]), byte) << text;
  }
  EXPECT_EQ(hexDigit(10), 'a');
  EXPECT_EQ(hexDigit(15, HexCase::kUpper), 'F');
}

TEST(HexDigits, AnyOtherByteIsNoHexDigit) {
  for (int ch = -128; ch < 128; ++ch) {
    const bool hex =
        (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
    // A negative result means no hex digit, since 0 is the value of '0'.
    EXPECT_EQ(hexValue(static_cast<char>(ch)) >= 0, hex) << ch;
  }
}

TEST(DigestText, FnvOfTheTextAndTheSameOfItsPiecesInTurn) {
  // FNV-1a's published values for these texts.
  EXPECT_EQ(digestText(""), "cbf29ce484222325");
  EXPECT_EQ(digestText("a"), "af63dc4c8601ec8c");
  EXPECT_EQ(digestText("foobar"), "85944171f73967e8");
  TextDigest pieces;
  // The pieces join to "foobar". The digest must not depend on where the text is cut, and an empty
  // piece must leave it unchanged.
  for (const char* piece : {"fo", "", "ob", "ar"}) pieces.add(piece);
  EXPECT_EQ(pieces.text(), "85944171f73967e8");
}

}  // namespace
}  // namespace duemark
