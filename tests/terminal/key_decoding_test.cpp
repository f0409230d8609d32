/*
 * Checks how KeyDecoder turns terminal input into keystrokes, each either a code and scan pair or
 * a mouse event. Tests feed it through character() for raw characters and keyCode() for keys
 * curses has already recognised, and the decoder appends its results to a deque the caller owns.
 * It keeps an unfinished Escape or sequence between calls, so the order of calls matters and end()
 * is needed to flush what is still pending. Results are compared as the text describe() builds,
 * which lets the long tables hold plain strings.
 */
#include "terminal/key_decoding.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <string>

namespace duemark {
namespace {

// "code,scan " per key, "click@row,column " (or back@, forward@) per mouse event.
std::string describe(const std::deque<Keystroke>& keys) {
  std::string text;
  for (const Keystroke& key : keys) {
    if (key.isMouse()) {
      // Indexed by the numeric value of the action, so these names must stay in the order of that
      // enum, and a new action needs an entry here or the lookup runs past the array.
      static const char* const kActions[] = {"none", "click", "back", "forward"};
      // Row comes first, while an SGR report sends the column first: "\x1b[<0;20;10M" becomes
      // "click@10,20 ".
      text += std::string(kActions[static_cast<int>(key.mouse.action)]) + "@" +
              std::to_string(key.mouse.row) + "," + std::to_string(key.mouse.column) + " ";
    } else {
      text += std::to_string(key.code) + "," + std::to_string(key.scan) + " ";
    }
  }
  return text;
}

// Feeds the bytes as characters, as curses hands over what it does not
// decode, then ends the input. The break key shows as "33,0 " ("!").
std::string decodeBytes(std::string_view bytes) {
  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  for (char ch : bytes) {
    // The cast keeps bytes above 127 from turning negative where char is signed. A true result
    // means the break key, which the decoder leaves out of the deque; appending '!' here shows its
    // place after any key it cut short, as in "0,255 33,0 ".
    if (decoder.character(static_cast<unsigned char>(ch), keys)) keys.push_back(Keystroke{'!', 0});
  }
  // A lone Escape could still be the start of Alt or a sequence, so it becomes "27,0 " here at the
  // latest; a sequence cut off at this point gives "0,255 ".
  decoder.end(keys);
  EXPECT_FALSE(decoder.waitingForMore());
  return describe(keys);
}

struct ByteCase {
  const char* name;
  // Filled from C string literals, which end at the first zero byte, so Ctrl-@ cannot be tested
  // through this table.
  std::string bytes;
  // Compared exactly, including the space after each key. An empty string means the input was
  // consumed without producing a key.
  std::string keys;
};

TEST(KeyDecoder, ByteSequencesCurseLeavesUndecoded) {
  // Some literals are split because a hex escape takes every hex digit that follows: "\x1b" "1" is
  // Escape and 1, but "\x1b1" would be a single escape. In a CSI sequence the second number is the
  // modifier, so "\x1b[24;5~" is key 24 (F12) with 5 (Ctrl), giving "0,138 ". X10 mouse bytes
  // carry an offset of 32: in "\x1b[M !*" the space is button 0, '!' is column 33-32=1 and '*' is
  // row 42-32=10.
  const ByteCase cases[] = {
      {"Escape alone", "\x1b", "27,0 "},
      {"two Escapes at the end of the input", "\x1b\x1b", "27,0 27,0 "},
      {"keypad digits 0-9", "\x1bOp\x1bOq\x1bOr\x1bOs\x1bOt\x1bOu\x1bOv\x1bOw\x1bOx\x1bOy",
       "48,0 49,0 50,0 51,0 52,0 53,0 54,0 55,0 56,0 57,0 "},
      {"keypad . + - * / =", "\x1bOn\x1bOk\x1bOm\x1bOj\x1bOo\x1bOX",
       "46,0 43,0 45,0 42,0 47,0 61,0 "},
      {"keypad Enter", "\x1bOM", "13,0 "},
      {"keypad cursor keys", "\x1bOA\x1bOD\x1bOH\x1bOF", "0,72 0,75 0,71 0,79 "},
      {"keypad 5 without Num Lock", "\x1bOE\x1b[E\x1b[G", "0,76 0,76 0,76 "},
      {"a modified keypad digit has no character", "\x1bO5u", "0,255 "},
      {"F1-F4 and F5-F12", "\x1bOP\x1b[15~\x1b[21~\x1b[23~\x1b[24~", "0,59 0,63 0,68 0,133 0,134 "},
      {"Shift-, Ctrl-, Alt-F12", "\x1b[24;2~\x1b[24;5~\x1b[24;3~", "0,136 0,138 0,140 "},
      {"Shift-F1 of xterm and of the Linux console", "\x1b[1;2P\x1b[25~", "0,84 0,84 "},
      {"the Linux console's F1-F5", "\x1b[[A\x1b[[E", "0,59 0,63 "},
      {"Ctrl-cursor keys", "\x1b[1;5A\x1b[1;5B\x1b[1;5D\x1b[1;5C\x1b[1;5H\x1b[1;5F",
       "0,141 0,145 0,115 0,116 0,119 0,117 "},
      {"Ctrl-PgUp, Ctrl-PgDn, Ctrl-Del", "\x1b[5;5~\x1b[6;5~\x1b[3;5~", "0,132 0,118 0,147 "},
      {"Alt-cursor keys", "\x1b[1;3A\x1b[1;3D", "0,152 0,155 "},
      {"Shift-cursor keys: no PC code", "\x1b[1;2A\x1b[1;2C\x1b[5;2~", "0,255 0,255 0,255 "},
      {"two modifiers at once", "\x1b[1;6D\x1b[1;8A", "0,255 0,255 "},
      {"old xterm's Ctrl-Up", "\x1bO5A", "0,141 "},
      {"Shift-Tab", "\x1b[Z", "0,15 "},
      {"Alt-letters", "\x1bx\x1bq\x1bM\x1bz", "0,45 0,16 0,50 0,44 "},
      {"Alt-digits and -",
       "\x1b"
       "1\x1b"
       "0\x1b-",
       "0,120 0,129 0,130 "},
      {"Alt-Backspace, Alt-Enter, Alt-Tab", "\x1b\x7f\x1b\r\x1b\t", "0,14 0,28 0,165 "},
      {"Alt and a character without a PC code", "\x1b~\x1b\x03", "0,255 0,255 "},
      {"Alt-Up as rxvt sends it", "\x1b\x1b[A", "0,152 "},
      {"Escape, then Alt-a",
       "\x1b\x1b\x1b"
       "a",
       "27,0 0,30 "},
      {"unknown CSI", "\x1b[99z\x1b[?5n", "0,255 0,255 "},
      {"unknown SS3", "\x1bOz", "0,255 "},
      {"endless parameters are still one key", "\x1b[" + std::string(500, '1') + "~a",
       "0,255 97,0 "},
      {"a number too long to mean anything", "\x1b[123456789;5D", "0,255 "},
      {"cut short by Enter", "\x1b[12\r", "0,255 13,0 "},
      {"cut short by Escape", "\x1b[1;5\x1b[A", "0,255 0,72 "},
      {"cut short at the end of the input", "\x1b[1;5", "0,255 "},
      {"ESC O at the end of the input", "\x1bO", "0,255 "},
      {"Escape and the break key", "\x1b\x1c", "27,0 33,0 "},
      {"a break key inside a sequence ends it", "\x1b[1\x1c", "0,255 33,0 "},
      {"SGR click, its release, a drag", "\x1b[<0;20;10M\x1b[<0;20;10m\x1b[<32;21;10M",
       "click@10,20 "},
      {"SGR right and middle buttons, modified clicks",
       "\x1b[<2;1;1M\x1b[<1;1;1M\x1b[<4;1;1M\x1b[<16;1;1M", ""},
      {"SGR wheel, also with Ctrl", "\x1b[<64;5;6M\x1b[<81;5;6M", "back@6,5 forward@6,5 "},
      {"SGR report without a position", "\x1b[<0;20M\x1b[<0;0;5M", "0,255 "},
      {"SGR report beyond 255", "\x1b[<0;300;5M", ""},
      {"X10 click and release", "\x1b[M !*\x1b[M#!*", "click@10,1 "},
      {"X10 wheel", "\x1b[M`!!\x1b[Ma!!", "back@1,1 forward@1,1 "},
      {"Alt and a mouse report", "\x1b\x1b[<0;1;1M", ""},
      {"letters after a sequence stay letters",
       "\x1b[A"
       "ab",
       "0,72 97,0 98,0 "},
  };
  for (const ByteCase& c : cases) EXPECT_EQ(decodeBytes(c.bytes), c.keys) << c.name;
}

TEST(KeyDecoder, CharactersWithoutAGlyphAndCtrlAtAreOneRefusedKeyEach) {
  // The letters around them arrive as typed; after an Escape one is Alt on
  // a key the program does not know.
  const std::u32string typed = {U'a', U'€', U'中', U'\U0001F600', 0, U'é', 27, U'€', U'b'};
  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  // None of these may be taken for the break key, not even the zero character.
  for (char32_t ch : typed) EXPECT_FALSE(decoder.character(ch, keys));
  decoder.end(keys);
  // Nine characters give eight keys, since Escape and the euro sign after it merge into one "0,255
  // ". The é arrives as 130, its code page 437 value, not as Unicode 233.
  EXPECT_EQ(describe(keys), "97,0 0,255 0,255 0,255 0,255 130,0 0,255 98,0 ");
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceButNotAfterALoneEscape) {
  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  decoder.character(27, keys);
  EXPECT_FALSE(decoder.waitingForMore());  // curses already waited after it
  decoder.character('[', keys);
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.character('2', keys);
  decoder.character('4', keys);
  EXPECT_TRUE(decoder.waitingForMore());
  decoder.character('~', keys);  // the rest came in a later read
  EXPECT_FALSE(decoder.waitingForMore());
  // Five characters in, one key out: nothing may leak from the partial sequence while it waits.
  EXPECT_EQ(describe(keys), "0,134 ");
}

struct CodeCase {
  const char* name;
  int code;
  // Codes above KEY_MAX are assigned at run time and mean nothing by themselves, so the decoder
  // has to go by this name: in "kLFT5" the final 5 stands for Ctrl.
  const char* keyname;
  std::string keys;
};

TEST(KeyDecoder, CursesKeyCodes) {
  // Function keys come in banks of twelve: KEY_F(13) is 12+1, so Shift-F1, KEY_F(25) is 24+1, so
  // Ctrl-F1, and KEY_F(49) is 48+1, so Alt-F1.
  const CodeCase cases[] = {
      {"Up", KEY_UP, "KEY_UP", "0,72 "},
      {"F10", KEY_F(10), "KEY_F(10)", "0,68 "},
      {"F11", KEY_F(11), "KEY_F(11)", "0,133 "},
      {"F12", KEY_F(12), "KEY_F(12)", "0,134 "},
      {"F13 is Shift-F1", KEY_F(13), "KEY_F(13)", "0,84 "},
      {"F24 is Shift-F12", KEY_F(24), "KEY_F(24)", "0,136 "},
      {"F25 is Ctrl-F1", KEY_F(25), "KEY_F(25)", "0,94 "},
      {"F37 is Ctrl-Shift-F1", KEY_F(37), "KEY_F(37)", "0,255 "},
      {"F49 is Alt-F1", KEY_F(49), "KEY_F(49)", "0,104 "},
      {"Shift-Tab", KEY_BTAB, "KEY_BTAB", "0,15 "},
      {"Shift-Left", KEY_SLEFT, "KEY_SLEFT", "0,255 "},
      {"Shift-Up", KEY_SR, "KEY_SR", "0,255 "},
      {"keypad Enter", KEY_ENTER, "KEY_ENTER", "13,0 "},
      {"Backspace", KEY_BACKSPACE, "KEY_BACKSPACE", "8,0 "},
      {"keypad corners", KEY_A1, "KEY_A1", "0,71 "},
      {"keypad 5 without Num Lock", KEY_B2, "KEY_B2", "0,76 "},
      {"Find and Select", KEY_FIND, "KEY_FIND", "0,71 "},
      {"Ctrl-Left of a description's extended keys", KEY_MAX + 20, "kLFT5", "0,115 "},
      {"Alt-Right", KEY_MAX + 21, "kRIT3", "0,157 "},
      {"Ctrl-Shift-Up", KEY_MAX + 22, "kUP6", "0,255 "},
      {"a key of no use", KEY_PRINT, "KEY_PRINT", "0,255 "},
      {"a made-up code without a name", KEY_MAX + 30, "", "0,255 "},
  };
  for (const CodeCase& c : cases) {
    // A fresh decoder for each case, so that no pending state carries over into the next one.
    KeyDecoder decoder;
    std::deque<Keystroke> keys;
    decoder.keyCode(c.code, c.keyname, keys);
    EXPECT_EQ(describe(keys), c.keys) << c.name;
  }
}

TEST(KeyDecoder, EscapeBeforeACursesKeyIsAltOfIt) {
  KeyDecoder decoder;
  std::deque<Keystroke> keys;
  decoder.character(27, keys);
  decoder.keyCode(KEY_UP, "KEY_UP", keys);
  decoder.character(27, keys);
  decoder.character('[', keys);  // a sequence cut short by a key curses knows
  decoder.keyCode(KEY_DOWN, "KEY_DOWN", keys);
  // The first Escape merges with Up into Alt-Up (152). The unfinished "ESC [" becomes a key of its
  // own, and the Down after it stays plain (80) instead of turning into Alt-Down. No end() is
  // called, so the keys must be there as soon as keyCode() returns.
  EXPECT_EQ(describe(keys), "0,152 0,255 0,80 ");
}

}  // namespace
}  // namespace duemark
