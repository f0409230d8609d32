#pragma once
// JSON (RFC 8259) and CSV (RFC 4180) pieces for the machine-readable
// reports, always valid UTF-8 whatever bytes a name holds.

#include <string>
#include <string_view>

namespace duemark {

// A name's bytes as a JSON string with its quotes: code page 437 as the
// data file has it, so bytes above 0x7F become their glyphs in UTF-8,
// control bytes "\u00XX", and '"' and '\' are escaped.
void appendJsonString(std::string& out, std::string_view bytes);
// An amount as a JSON number, from the stored float's text as the data
// file writes it ("450", "12.5"); null for one that is not finite.
void appendJsonAmount(std::string& out, float amount);
// A figure as a JSON number, from its text as the screen writes it
// ("$1,234.50", "  $12.50", "-$3.00"): the digits, point, sign and
// exponent kept.
void appendJsonMoney(std::string& out, std::string_view shown);
// A CSV field: the name's glyphs in UTF-8 (control bytes too, as the
// calendar shows them), between double quotes with its quotes doubled when
// it holds a comma, a quote or a blank at either end.
void appendCsvName(std::string& out, std::string_view bytes);

}  // namespace duemark
