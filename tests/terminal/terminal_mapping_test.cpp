#include "terminal/terminal_mapping.h"

#include <gtest/gtest.h>

#define NCURSES_NOMACROS 1  // the colour numbers only
#include <curses.h>

namespace duemark {

void PrintTo(const CellStyle& s, std::ostream* out) {
  *out << "fg " << s.foreground << " bg " << s.background << (s.bold ? " bold" : "")
       << (s.blink ? " blink" : "") << (s.reverse ? " reverse" : "");
}

namespace {

TEST(TerminalColor, PcColoursMapByName) {
  // Each PC colour number by its name, and the curses colour of that name.
  struct Case {
    int pc;
    const char* name;
    int curses;
  };
  const Case cases[] = {
      {0, "black", COLOR_BLACK},
      {1, "blue", COLOR_BLUE},
      {2, "green", COLOR_GREEN},
      {3, "cyan", COLOR_CYAN},
      {4, "red", COLOR_RED},
      {5, "magenta", COLOR_MAGENTA},
      {6, "brown", COLOR_YELLOW},
      {7, "white", COLOR_WHITE},
      // The bright half maps as its dark colour; the bright bit is the caller's.
      {9, "light blue", COLOR_BLUE},
      {14, "yellow", COLOR_YELLOW},
  };
  for (const Case& c : cases) EXPECT_EQ(terminalColorOf(c.pc), c.curses) << c.pc << " " << c.name;
}

struct StyleCase {
  std::uint8_t attribute;
  int colors;
  CellStyle style;
};

TEST(TerminalColor, AttributeBytes) {
  const StyleCase cases[] = {
      {0x17, 256, {7, 4, false, false}},   // white on blue, the ordinary text
      {0x16, 256, {3, 4, false, false}},   // brown on blue: the terminal's yellow
      {0x14, 256, {1, 4, false, false}},   // red on blue
      {0x13, 256, {6, 4, false, false}},   // cyan on blue
      {0x35, 256, {5, 6, false, false}},   // the cursor marker, magenta on cyan
      {0x97, 256, {7, 4, false, true}},    // blinking white
      {0x1E, 256, {11, 4, false, false}},  // yellow: bright brown
      {0x1F, 16, {15, 4, false, false}},   // bright white on a 16-colour terminal
      {0x1F, 8, {7, 4, true, false}},      // ... and bold white on an 8-colour one
      {0x8C, 8, {1, 0, true, true}},       // blinking light red on black
      {0x07, 8, {7, 0, false, false}},     // the start-up grey on black
  };
  for (const StyleCase& c : cases) {
    EXPECT_EQ(styleOf(c.attribute, c.colors), c.style)
        << "attribute " << int(c.attribute) << " with " << c.colors << " colours";
  }
}

// Any value but an empty one asks for no colours, "0" and "false" too.
TEST(TerminalColor, NoColorSetAndNotEmpty) {
  EXPECT_FALSE(colorsRefused(nullptr));
  EXPECT_FALSE(colorsRefused(""));
  for (const char* value : {"1", "0", "false", " "}) EXPECT_TRUE(colorsRefused(value)) << value;
}

struct CharacterCase {
  char32_t typed;
  KeyAction action;
  int code;
};

TEST(KeyDecoding, TypedCharacters) {
  const CharacterCase cases[] = {
      {U'a', KeyAction::Queue, 97},       {U'Q', KeyAction::Queue, 81},
      {U' ', KeyAction::Queue, 32},       {U'~', KeyAction::Queue, 126},
      {U'\r', KeyAction::Queue, 13},      {U'\n', KeyAction::Queue, 13},
      {127, KeyAction::Queue, 8},         {8, KeyAction::Queue, 8},
      {9, KeyAction::Queue, 9},           {27, KeyAction::Queue, 27},
      {3, KeyAction::Queue, 3},           {1, KeyAction::Queue, 1},
      {28, KeyAction::Break, 0},          {0, KeyAction::Refuse, 0},
      {U'é', KeyAction::Queue, 130},      {U'½', KeyAction::Queue, 171},
      {U'€', KeyAction::Refuse, 0},       {0x85, KeyAction::Refuse, 0},
      {U'中', KeyAction::Refuse, 0},      {U'\U0001F600', KeyAction::Refuse, 0},
      {U'\u2554', KeyAction::Queue, 201},
  };
  for (const CharacterCase& c : cases) {
    Keystroke key{99, 99};
    EXPECT_EQ(decodeCharacter(c.typed, key), c.action) << "U+" << std::hex << int(c.typed);
    EXPECT_EQ(key.code, c.code) << "U+" << std::hex << int(c.typed);
    EXPECT_EQ(key.scan, 0) << "U+" << std::hex << int(c.typed);
  }
}

}  // namespace
}  // namespace duemark
