#include "app/title_screen.h"

#include <array>
#include <string>
#include <string_view>

#include "app/display_modes.h"
#include "app/saving.h"
#include "calendar/cell_bills.h"
#include "calendar/date_label.h"
#include "calendar/page_layout.h"
#include "calendar/totals_row.h"
#include "console/cp437.h"
#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "dates/date_rules.h"
#include "ledger/data_file.h"

namespace duemark {

namespace {

constexpr std::string_view kBanner = "DUEMARK V2.3";
// Today's box holds one day cell, laid out as on the page.
constexpr int kTodayLabelRow = 14, kTodayLabelColumn = 35;

// The product name in block letters, written with stand-ins that become the
// double-line box characters: a/b/c/d the corners, - and i the lines,
// l/r/t the tees.
constexpr std::array<std::string_view, 6> kLogoShape = {
    "  a------b   i       i  a--------  a---t---b  a-------b  a-------b  i     /     ",
    "  i       \\  i       i  i          i   i   i  i       i  i       i  i    /      ",
    "  i       i  i       i  l------    i   i   i  l-------r  l-------d  i   /       ",
    "  i       i  i       i  i          i   i   i  i       i  i   \\      l--<        ",
    "  i       /  i       i  i          i   i   i  i       i  i    \\     i   \\       ",
    "  c------d   c-------d  c--------  i   i   i  i       i  i     \\    i    \\      ",
};

std::string logoRow(std::string_view shape) {
  std::string row;
  for (char ch : shape) {
    switch (ch) {
      case 'a':
        row += kDoubleDownRight;
        break;
      case 'b':
        row += kDoubleDownLeft;
        break;
      case 'c':
        row += kDoubleUpRight;
        break;
      case 'd':
        row += kDoubleUpLeft;
        break;
      case '-':
        row += kDoubleHorizontal;
        break;
      case 'i':
        row += kDoubleVertical;
        break;
      case 'l':
        row += kDoubleVerticalRight;
        break;
      case 'r':
        row += kDoubleVerticalLeft;
        break;
      case 't':
        row += kDoubleDownHorizontal;
        break;
      default:
        row += ch;
    }
  }
  return row;
}

constexpr std::array<std::string_view, 14> kMenuLines = {
    "DISPLAY MODE OPTIONS:",
    "",
    " 1-Beginning Today",
    " 2-Centered Today",
    " 3-Ending Today",
    "",
    " 4-Beginng as entered",
    " 5-centered as entered",
    " 6-ending as entered",
    "",
    " 7-beginning oldest unpaid",
    " 8-beginning on entered name",
    " 9-print outstanding bills",
    " 0-QUIT",
};

constexpr std::array<std::string_view, 15> kHelpLines = {
    "THIS PROGRAM keeps a record",
    "of unpaid bills on a perpetual",
    "calendar format. You may add",
    "new bills or mark old bills",
    "paid after the calendar is",
    "displayed. You may use the",
    "cursor or enter numbers to",
    "choose the date.",
    " ",
    "RED    = Past due",
    "Yellow = outstanding",
    "Blue   = Paid",
    "  *  = more ",
    "Paid bills will not",
    "be saved on disk.",
};

void drawTodaysBox(Session& s) {
  TextConsole& c = s.console;
  // A box row: its left edge, ten of the fill and its right edge.
  auto line = [](char left, char fill, char right) { return left + std::string(10, fill) + right; };
  const std::string open = line(kDoubleVertical, ' ', kDoubleVerticalSingleRight);
  const std::array<std::string, 8> rows = {
      line(kDoubleDownRight, kDoubleHorizontal, kDoubleDownLeft),
      open,
      line(kDoubleVerticalRight, kDoubleHorizontal, kDoubleVerticalLeft),
      open,
      open,
      open,
      open,
      line(kDoubleUpRight, kDoubleHorizontal, kDoubleUpLeft)};
  for (const std::string& row : rows) {
    c.tabTo(34);
    c.writeLine(row);
  }
  c.setColor(kColorToday);
  c.moveTo(12, 36);
  c.writeLine(weekdayNames[weekdayOf(s.today)]);
  c.setColor(kColorPlain);
  c.moveTo(kTodayLabelRow, kTodayLabelColumn);
  c.writeLine(dateLabel(s.today));
  listCellBills(c, s.bills, s.today, kTodayLabelRow, kTodayLabelColumn, s.today);
}

// A failure the user can mend (a printer, a full disk): said on row 24.
void showProblem(Session& s, std::string_view message) {
  TextConsole& c = s.console;
  // Row 24 holds either a message or the help text's last line, never a mix.
  c.blankRow(24);
  c.setColor(6);
  c.writeFitted(message);
  c.setColor(7);
  c.beep();
}

// A later success takes the message away and puts the help text back.
void clearProblem(Session& s) {
  TextConsole& c = s.console;
  c.blankRow(24);
  c.moveTo(24, 51);
  c.write(kHelpLines.back());
}

void writePrompt(Session& s) {
  TextConsole& c = s.console;
  c.moveTo(25, 32);
  c.write("SELECT: ");
  c.write(s.lastSelection);
  c.moveTo(24, 10);
  c.beep();
}

}  // namespace

void drawTitleScreen(Session& s) {
  TextConsole& c = s.console;
  c.setColor(kColorPlain, kPageBackground);
  c.clearScreen();
  c.writeLine(kBanner);
  c.writeLine();
  for (std::string_view shape : kLogoShape) c.write(logoRow(shape));
  c.moveTo(10, 1);
  c.writeLine();
  drawTodaysBox(s);
  showTotals(c, s.bills, s.today);
  c.moveTo(10, 1);
  for (std::string_view line : kMenuLines) c.writeLine(line);
  for (int i = 0; i < static_cast<int>(kHelpLines.size()); ++i) {
    c.moveTo(10 + i, 51);
    c.write(kHelpLines[i]);
  }
}

NextScreen runTitleScreen(Session& s) {
  TextConsole& c = s.console;
  drawTitleScreen(s);
  bool prompt = true;
  // Set while row 24 warns that another program changed the data file: the
  // next 0 overwrites that change, any other choice forgets the warning.
  bool overwriteChanged = false;
  while (!c.stopped()) {
    if (prompt) writePrompt(s);
    prompt = true;
    std::string key = c.waitKey();
    if (key.empty()) break;
    char ch = key[0];
    if (isDigit(ch)) {
      s.lastSelection = std::string(1, ch);
      c.moveTo(25, 40);
      c.write(s.lastSelection);
    } else if (ch != ' ' && ch != kEnterKey) {
      continue;
    }
    s.displayMode = roundToInteger(parseNumber(s.lastSelection));
    if (s.displayMode == 9) {
      c.present();  // the choice shows while lp takes the lines, up to its time limit
      // The break key stops it at once; the beep of its message then ends the run.
      const Result printed = s.printer.print(billLines(s.bills), [&c] { return c.breakPending(); });
      if (printed.ok()) {
        clearProblem(s);
      } else {
        showProblem(s, printed.message());
      }
      overwriteChanged = false;
      prompt = false;
    } else if (s.displayMode == 0) {
      const SaveResult saved = saveChanges(s.bills, s.store, s.payments, s.today, overwriteChanged);
      if (!saved.result.ok()) {
        // Every bill stays in memory; the user can mend the cause and quit again.
        showProblem(s, saved.result.message());
        overwriteChanged = saved.changed;
        continue;
      }
      c.setColor(kColorPlain, kPageBackground);
      c.clearScreen();
      c.writeLine(">END DUEMARK");
      // A save with a caveat says so, on its one row; it stays on view after the end.
      if (!saved.note.empty()) {
        c.writeFitted(saved.note);
        c.lineEnd();
      }
      return NextScreen::End;
    } else if (enterDisplayMode(s)) {
      return NextScreen::CursorEntry;
    } else {
      // No page after all (mode 7 or 8 found no bill, or the name code was
      // left empty): the title screen as on every visit, not the prompt
      // that mode 8 wrote over its bottom rows.
      drawTitleScreen(s);
    }
  }
  return NextScreen::End;
}

}  // namespace duemark
