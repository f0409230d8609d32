#include "reports/json_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace duemark {
namespace {

TEST(JsonText, NamesOfAnyBytes) {
  // The third case gives its length, 6, because a C string would end at its leading zero byte.
  const struct {
    std::string bytes;
    const char* json;
  } cases[] = {
      {"RNT", "\"RNT\""},
      {"A\"B\\C", "\"A\\\"B\\\\C\""},
      {std::string("\x00\x01\x1b[\x1f\x7f", 6), "\"\\u0000\\u0001\\u001b[\\u001f\\u007f\""},
      {"\x82t\xe9", "\"\xc3\xa9t\xce\x98\""},  // code page 437: é, t, Θ
      {"", "\"\""},
  };
  for (const auto& c : cases) {
    std::string out;
    appendJsonString(out, c.bytes);
    EXPECT_EQ(out, c.json);
  }
}

// Numbers as JSON has them: a point never leads, and what is not finite
// is null.
TEST(JsonText, Numbers) {
  const struct {
    float amount;
    const char* json;
  } amounts[] = {{450, "450"},     {12.5F, "12.5"},    {0.5F, "0.5"}, {-0.5F, "-0.5"},
                 {1e20F, "1E+20"}, {INFINITY, "null"}, {NAN, "null"}};
  for (const auto& c : amounts) {
    std::string out;
    appendJsonAmount(out, c.amount);
    EXPECT_EQ(out, c.json) << c.amount;
  }
  // These texts are already formatted as money: the padding, the $ and the % are dropped, a minus
  // is kept, and $.50 gains its leading 0.
  const struct {
    const char* shown;
    const char* json;
  } figures[] = {{"  $492.50", "492.50"},
                 {"-$22.50", "-22.50"},
                 {"$.50", "0.50"},
                 {"%$123.46E+05", "123.46E+05"}};
  for (const auto& c : figures) {
    std::string out;
    appendJsonMoney(out, c.shown);
    EXPECT_EQ(out, c.json) << c.shown;
  }
}

TEST(JsonText, CsvNames) {
  // A comma, a quote or a leading space puts the name in quotes, and a quote inside it is doubled.
  const struct {
    const char* bytes;
    const char* csv;
  } cases[] = {{"RNT", "RNT"},
               {"A,B", "\"A,B\""},
               {"Q\"R", "\"Q\"\"R\""},
               {" X", "\" X\""},
               {"\x01", "\xe2\x98\xba"}};  // a control byte as its glyph, ☺
  for (const auto& c : cases) {
    std::string out;
    appendCsvName(out, c.bytes);
    EXPECT_EQ(out, c.csv) << c.bytes;
  }
}

}  // namespace
}  // namespace duemark
