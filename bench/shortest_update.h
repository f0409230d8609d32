#pragma once
// The floor for the bytes of one key: what a terminal shows (its cells with
// their glyphs and attributes, and where its cursor stands and whether it
// is on view), and the fewest bytes of the usual ANSI sequences that take a
// terminal from one such picture to the next. It is the shortest update
// any program could send for the same change on the screen, counted the
// same way for every design of the marker.

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace duemark {

struct PictureCell {
  char32_t glyph = U' ';
  int foreground = -1;  // -1: the terminal's default; 0-255 indexed; above: 256 + 0xRRGGBB
  int background = -1;
  bool bold = false, blink = false, reverse = false;
  bool operator==(const PictureCell&) const = default;
};

struct TerminalPicture {
  static constexpr int kRows = 25, kColumns = 80;
  std::array<PictureCell, kRows * kColumns> cells{};
  int cursorRow = 1, cursorColumn = 1;  // 1-based
  bool cursorVisible = true;
  const PictureCell& at(int row, int column) const {
    return cells[(row - 1) * kColumns + column - 1];
  }
};

namespace shortest {

inline std::size_t digits(int n) { return std::to_string(n).size(); }

// "\E[" n LETTER, the count left out where it is 1.
inline std::size_t counted(int n) { return 3 + (n == 1 ? 0 : digits(n)); }

// Along a row: column motion (HPA), forward or back (CUF, CUB or
// backspaces), or a carriage return first.
inline std::size_t horizontal(int from, int to) {
  if (from == to) return 0;
  std::size_t best = 3 + digits(to);  // \E[{to}G
  if (to > from) best = std::min(best, counted(to - from));
  if (to < from) best = std::min({best, counted(from - to), static_cast<std::size_t>(from - to)});
  if (to == 1) best = 1;  // \r
  if (to > 1) best = std::min(best, 1 + counted(to - 1));
  return best;
}

// Along a column: row motion (VPA), up (CUU), down (CUD or line feeds).
inline std::size_t vertical(int from, int to) {
  if (from == to) return 0;
  std::size_t best = 3 + digits(to);  // \E[{to}d
  if (to < from) best = std::min(best, counted(from - to));
  if (to > from) best = std::min({best, counted(to - from), static_cast<std::size_t>(to - from)});
  return best;
}

inline std::size_t motion(int fromRow, int fromColumn, int toRow, int toColumn) {
  if (fromRow == toRow && fromColumn == toColumn) return 0;
  const std::size_t address =
      toRow == 1 && toColumn == 1 ? 3 : 4 + digits(toRow) + digits(toColumn);  // \E[r;cH
  return std::min(address, vertical(fromRow, toRow) + horizontal(fromColumn, toColumn));
}

inline std::string colorParameter(int color, bool foreground) {
  if (color < 0) return foreground ? "39" : "49";
  if (color < 8) return std::to_string((foreground ? 30 : 40) + color);
  if (color < 16) return std::to_string((foreground ? 90 : 100) + color - 8);
  if (color < 256) return std::string(foreground ? "38;5;" : "48;5;") + std::to_string(color);
  const int rgb = color - 256;
  return std::string(foreground ? "38;2;" : "48;2;") + std::to_string(rgb >> 16) + ";" +
         std::to_string((rgb >> 8) & 255) + ";" + std::to_string(rgb & 255);
}

// SGR from pen `from` to pen `to`: the attributes that change, or a reset
// and the ones `to` has, whichever is shorter.
inline std::size_t pen(const PictureCell& from, const PictureCell& to) {
  auto sequence = [](const std::vector<std::string>& parameters) -> std::size_t {
    std::size_t length = 3;  // \E[ ... m
    for (std::size_t i = 0; i < parameters.size(); ++i)
      length += parameters[i].size() + (i ? 1 : 0);
    return length;
  };
  auto same = [](const PictureCell& a, const PictureCell& b) {
    return a.foreground == b.foreground && a.background == b.background && a.bold == b.bold &&
           a.blink == b.blink && a.reverse == b.reverse;
  };
  if (same(from, to)) return 0;
  std::vector<std::string> changes, reset;
  if (from.bold != to.bold) changes.push_back(to.bold ? "1" : "22");
  if (from.blink != to.blink) changes.push_back(to.blink ? "5" : "25");
  if (from.reverse != to.reverse) changes.push_back(to.reverse ? "7" : "27");
  if (from.foreground != to.foreground) changes.push_back(colorParameter(to.foreground, true));
  if (from.background != to.background) changes.push_back(colorParameter(to.background, false));
  if (to.bold) reset.push_back("1");
  if (to.blink) reset.push_back("5");
  if (to.reverse) reset.push_back("7");
  if (to.foreground >= 0) reset.push_back(colorParameter(to.foreground, true));
  if (to.background >= 0) reset.push_back(colorParameter(to.background, false));
  std::size_t resetLength = sequence(reset);
  if (!reset.empty()) resetLength += 2;  // "0;"
  return std::min(sequence(changes), resetLength);
}

inline std::size_t utf8Length(char32_t c) {
  return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
}

}  // namespace shortest

// The fewest bytes that take a terminal showing `from` to `to`, starting in
// the terminal's normal attributes (as every update of the program ends)
// and leaving it in any: the cells that differ in row order, each reached
// by the shortest cursor motion or by writing the cells between again
// where that is shorter, then the cursor to its place where it is on view,
// and its visibility where that changes (\E[?25l, \E[?25h).
inline std::size_t shortestUpdateBytes(const TerminalPicture& from, const TerminalPicture& to) {
  using namespace shortest;
  constexpr int kColumns = TerminalPicture::kColumns;
  std::size_t bytes = 0;
  if (from.cursorVisible != to.cursorVisible) bytes += 6;
  PictureCell current;  // the pen
  int row = from.cursorRow, column = from.cursorColumn;
  for (int r = 1; r <= TerminalPicture::kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const PictureCell& want = to.at(r, c);
      if (want == from.at(r, c)) continue;
      if (row != r || column != c) {
        std::size_t move = motion(row, column, r, c);
        if (row == r && column < c) {
          // The cells between written again, where they keep the pen.
          std::size_t rewrite = 0;
          for (int k = column; k < c && rewrite < move; ++k) {
            const PictureCell& between = to.at(r, k);
            rewrite += pen(current, between) == 0 ? utf8Length(between.glyph) : move;
          }
          move = std::min(move, rewrite);
        }
        bytes += move;
      }
      bytes += pen(current, want) + utf8Length(want.glyph);
      current = want;
      row = r;
      column = std::min(c + 1, kColumns);
    }
  }
  if (to.cursorVisible) bytes += motion(row, column, to.cursorRow, to.cursorColumn);
  return bytes;
}

}  // namespace duemark
