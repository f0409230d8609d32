#pragma once
// A bill's texts outside the screen: its due date as YYYY-MM-DD, the
// weekday's three letters, and its name code and amount exactly as a day
// cell writes them. Each is appended to a text being built: a report or an
// export writes several a bill.

#include <string>
#include <string_view>

#include "dates/calendar_date.h"
#include "dates/date_texts.h"
#include "ledger/bill_table.h"

namespace duemark {

std::string_view weekdayLetters(const CalendarDate& date);  // "Fri"
// The three characters of the name code a cell shows (padded), as UTF-8
// from their code page 437 glyphs, or the ASCII stand-ins.
void appendCellName(std::string& out, std::string_view name, bool utf8);
// The amount as a cell writes it ("$450.00", " $12.50"), kept in place: a
// report makes one a bill.
class CellAmount {
 public:
  explicit CellAmount(float amount);
  std::string_view text() const { return {text_, size_}; }

 private:
  char text_[24];  // the widest, "%$340.28E+36" for the largest float, is 12
  std::size_t size_ = 0;
};
inline void appendCellAmount(std::string& out, float amount) { out += CellAmount(amount).text(); }
// The whole cents a cell shows of the amount (its magnitude), and those of
// an amount too wide to show them (from ten million dollars, a float's
// whole dollars, exact): what a report of such lines adds up.
double shownCents(float amount);
// A sum of dollars in the totals' picture without the blanks it pads with:
// "$24.69"; one too wide for it keeps its "%".
std::string shownTotal(double value);
// Code page 437 bytes as UTF-8 (or ASCII stand-ins): never a control byte,
// always valid UTF-8.
void appendGlyphs(std::string& out, std::string_view codes, bool utf8);
// Only the printable ASCII that code page 437 shares (0x20-0x7E).
bool isPlainAscii(std::string_view text);
// The stored date's three numbers as the data file has them: "2-30-2026".
std::string storedDate(const Bill& bill);

}  // namespace duemark
