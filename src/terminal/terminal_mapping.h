#pragma once
// How a screen cell and a typed character map onto a real terminal, kept
// apart from curses so the rules can be checked without a terminal.

#include <cstdint>

#include "ports/console_port.h"

namespace duemark {

// The terminal's own number (ANSI order: 0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white) of PC colour 0-7, matched by name.
int terminalColorOf(int pcColor);

struct CellStyle {
  int foreground = 7;  // terminal colour number
  int background = 0;  // terminal colour number 0-7
  bool bold = false;   // stands in for the bright colours on 8-colour terminals
  bool blink = false;
  bool reverse = false;  // with bold, stands in for the colours where there are none
  bool operator==(const CellStyle&) const = default;
};

// The style of a cell's attribute byte on a terminal with `colors` colours.
// Without colours (fewer than 8: vt100, vt220) the colour's role on the page
// is shown by an attribute: red (past due, weekends, the overflow mark) in
// reverse, brown (outstanding, today) bold, the marker's magenta in reverse,
// the rest plain; the terminal's own colours are used.
CellStyle styleOf(std::uint8_t attribute, int colors);

// Whether NO_COLOR's value (https://no-color.org; null when unset) asks for
// no colours: set and not empty. The full screen then shows the states by
// attributes, as on a terminal without colours, and the reports plain text.
bool colorsRefused(const char* noColor);

// The character a terminal shows for code page 437 glyph `code`: the glyph
// itself in a UTF-8 locale where it takes one column (only that keeps the
// grid straight), else its ASCII stand-in.
wchar_t glyphFor(std::uint8_t code, bool utf8);

// Line drawing for terminals without a UTF-8 locale: the VT100 alternate
// character set letter standing in for a code page 437 glyph, or 0.
char lineDrawingLetter(std::uint8_t code);

enum class KeyAction { Queue, Refuse, Break };

// Decodes one typed character (not a curses key code): the break key, the
// control keys the program knows, and printable characters through code
// page 437. Fills `key` when the result is Queue. Refuse: a character that
// is no key of the program (one without a code page 437 glyph, or Ctrl-@,
// whose code 0 would read as an extended key), to be refused as one.
KeyAction decodeCharacter(char32_t ch, Keystroke& key);

// The break key: Ctrl-\ (FS).
inline constexpr char32_t kBreakCharacter = 28;

}  // namespace duemark
