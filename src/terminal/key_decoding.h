#pragma once
// Turns what curses hands over into the program's keys: an ordinary key as
// its character code, every other key as one extended key (code 0 and a PC
// scan code), and a mouse report as a mouse event.
//
// Curses decodes the sequences that the terminal's description names. The
// rest reach us as Escape followed by characters: keypad keys in
// application mode (ESC O x, which curses is told to leave to us, because
// terminal descriptions disagree about what they mean), modified keys that
// the description lacks, Alt plus a key, a mouse report in the encoding
// curses does not expect, and sequences nobody knows. Each becomes one key,
// so no part of a sequence ever arrives as letters. An Escape with nothing
// right behind it stays Escape.
//
// Keys that a PC keyboard has a scan code for get that code (F11 133, F12
// 134, Shift-Tab 15, Ctrl-Left 115, Alt-X 45, ...); the others
// (Shift-cursor keys, two modifiers at once, an unknown sequence, Ctrl-@ and
// a character without a code page 437 glyph) get kUnknownScan. The program
// refuses all of them as it refuses any extended key it does not use.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "ports/console_port.h"

namespace duemark {

// The scan code of keys without one on a PC keyboard.
inline constexpr std::uint8_t kUnknownScan = 255;

// The keypad's application-mode sequences (ESC O x) that the decoder reads
// itself: the terminal layer takes them away from curses. Ends with nullptr.
extern const char* const kKeypadSequences[];

class KeyDecoder {
 public:
  // One character from curses; true when it is the break key.
  bool character(char32_t ch, std::deque<Keystroke>& keys);
  // A key code that curses decoded (not KEY_RESIZE or KEY_MOUSE), with its
  // keyname(); only the codes that curses makes up for the modified keys of
  // a terminal description ("kLFT5": Ctrl-Left) need the name.
  void keyCode(int code, std::string_view name, std::deque<Keystroke>& keys);
  // A mouse event that curses decoded (with no key pending before it).
  void mouse(MouseEvent event, std::deque<Keystroke>& keys);

  // A sequence has begun past its Escape and has not ended: the terminal
  // waits a moment for the rest before calling end().
  bool waitingForMore() const { return state_ != State::Ground && state_ != State::Escape; }
  // Nothing more is there for now: a lone Escape goes out as Escape (two as
  // two), a sequence cut short as one unknown key.
  void end(std::deque<Keystroke>& keys);

 private:
  enum class State { Ground, Escape, Csi, Ss3, LinuxFunction, X10Mouse };
  void finishSequence(char32_t final, std::deque<Keystroke>& keys);
  void reset();

  State state_ = State::Ground;
  bool alt_ = false;          // an Escape before the one that began the sequence
  std::string parameters_;    // CSI or SS3 parameter and intermediate bytes
  std::uint8_t x10_[3] = {};  // button, column, row of an X10 mouse report
  int x10Count_ = 0;
};

}  // namespace duemark
