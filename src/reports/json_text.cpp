/*
 * Turns names and figures into JSON values and CSV fields. Both number functions end in
 * appendJsonNumber, which mends what JSON would reject: one starts from a stored float, the other
 * from a figure already formatted for the screen.
 */
#include "reports/json_text.h"

#include <cmath>

#include "console/cp437.h"
#include "console/decimal_digits.h"
#include "console/hex_digits.h"
#include "console/number_format.h"
#include "console/trimmed.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

// A number's text made valid JSON: a leading point gets its zero (".5" and
// "-.5" are how the number rules write a half).
void appendJsonNumber(std::string& out, std::string_view text) {
  // Text with no number in it becomes null, so the key before it still has a value.
  if (text.empty()) {
    out += "null";
    return;
  }
  if (text.front() == '-') {
    out += '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '.') out += '0';
  out += text;
}

}  // namespace

void appendJsonString(std::string& out, std::string_view bytes) {
  out += '"';
  for (const char byte : bytes) {
    // Where char is signed, bytes above 0x7F are negative and would pass the test for control
    // codes below.
    const auto code = static_cast<unsigned char>(byte);
    if (code == '"' || code == '\\') {
      out += '\\';
      out += byte;
    } else if (code < 0x20 || code == 0x7F) {
      out += "\\u00";
      appendHexByte(out, code);
    } else if (code < 0x7F) {
      out += byte;
    } else {
      appendGlyphUtf8(out, code);
    }
  }
  out += '"';
}

void appendJsonAmount(std::string& out, float amount) {
  if (!std::isfinite(amount)) {
    out += "null";
    return;
  }
  appendJsonNumber(out, trimmed(numberText(amount)));
}

void appendJsonMoney(std::string& out, std::string_view shown) {
  std::string number;
  // "$1,234.50" leaves 1234.50 and "-$3.00" leaves -3.00; the dollar sign, commas, blanks and a
  // leading "%" drop out.
  for (const char ch : shown)
    if (isDigit(ch) || ch == '.' || ch == '-' || ch == '+' || ch == 'E') number += ch;
  // An exponent's sign stays; a sign before the dollar sign leads.
  appendJsonNumber(out, number);
}

void appendCsvName(std::string& out, std::string_view bytes) {
  std::string glyphs;
  appendGlyphs(glyphs, bytes, true);
  // Line ends need no test, since control bytes have already become glyphs.
  const bool quoted = glyphs.find_first_of(",\"") != std::string::npos ||
                      (!glyphs.empty() && (glyphs.front() == ' ' || glyphs.back() == ' '));
  if (!quoted) {
    out += glyphs;
    return;
  }
  out += '"';
  for (const char ch : glyphs) {
    // A name A"B comes out as "A""B".
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

}  // namespace duemark
