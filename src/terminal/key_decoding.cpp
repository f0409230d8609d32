#include "terminal/key_decoding.h"

#include <curses.h>  // the key code numbers only; nothing here touches the terminal

#include <array>
#include <utility>
#include <vector>

#include "console/decimal_digits.h"
#include "terminal/terminal_mapping.h"

namespace duemark {

const char* const kKeypadSequences[] = {"\033Op", "\033Oq", "\033Or", "\033Os", "\033Ot",
                                        "\033Ou", "\033Ov", "\033Ow", "\033Ox", "\033Oy",
                                        "\033Oj", "\033Ok", "\033Ol", "\033Om", "\033On",
                                        "\033Oo", "\033OM", "\033OX", nullptr};

namespace {

// Keys that have a scan code of their own with each single modifier.
enum Base { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kCenter, kF1 };
constexpr int kBaseCount = kF1 + 12;

// Modifier bits as xterm counts them (its parameter less one).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;
constexpr int kBadModifier = 0x100;

// PC scan codes: plain, Shift, Ctrl, Alt; 0 where the PC has none.
constexpr std::array<std::array<std::uint8_t, 4>, kBaseCount> kScans = {{
    {72, 0, 141, 152},  {80, 0, 145, 160},    {75, 0, 115, 155},    {77, 0, 116, 157},
    {71, 0, 119, 151},  {79, 0, 117, 159},    {73, 0, 132, 153},    {81, 0, 118, 161},
    {82, 0, 146, 162},  {83, 0, 147, 163},    {76, 0, 143, 0},      {59, 84, 94, 104},
    {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},    {63, 88, 98, 108},
    {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},   {67, 92, 102, 112},
    {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
}};

// A key as worked out: one of the table's keys with modifiers, or a key as
// it is (an ordinary character, or an extended key of its own).
struct Decoded {
  int base = -1;
  int modifiers = 0;
  Keystroke key{};
};

Keystroke extended(std::uint8_t scan) { return Keystroke{0, scan}; }
Keystroke unknownKey() { return extended(kUnknownScan); }

Keystroke scanOf(int base, int modifiers) {
  int column = -1;
  switch (modifiers) {
    case 0:
      column = 0;
      break;
    case kShift:
      column = 1;
      break;
    case kCtrl:
      column = 2;
      break;
    case kAlt:
      column = 3;
      break;
    default:
      break;
  }
  const std::uint8_t scan =
      column < 0 ? 0 : kScans[static_cast<std::size_t>(base)][static_cast<std::size_t>(column)];
  return scan == 0 ? unknownKey() : extended(scan);
}

// Alt plus an ordinary key: the PC's code for it where it has one.
Keystroke altOf(const Keystroke& key) {
  static constexpr std::string_view kLetterScans =  // a..z
      "\x1e\x30\x2e\x20\x12\x21\x22\x23\x17\x24\x25\x26\x32\x31\x18\x19\x10\x13\x1f\x14\x16\x2f"
      "\x11\x2d\x15\x2c";
  const std::uint8_t c = key.code;
  if (c >= 'a' && c <= 'z') return extended(static_cast<std::uint8_t>(kLetterScans[c - 'a']));
  if (c >= 'A' && c <= 'Z') return extended(static_cast<std::uint8_t>(kLetterScans[c - 'A']));
  if (c >= '1' && c <= '9') return extended(static_cast<std::uint8_t>(120 + (c - '1')));
  switch (c) {
    case '0':
      return extended(129);
    case '-':
      return extended(130);
    case '=':
      return extended(131);
    case 8:
      return extended(14);  // Backspace
    case 9:
      return extended(165);  // Tab
    case 13:
      return extended(28);  // Enter
    case 27:
      return extended(1);  // Escape
    default:
      return unknownKey();
  }
}

Keystroke resolve(const Decoded& d, bool alt) {
  if (d.base >= 0) return scanOf(d.base, d.modifiers | (alt ? kAlt : 0));
  if (!alt) return d.key;
  return d.key.code != 0 ? altOf(d.key) : unknownKey();
}

Decoded ofBase(int base, int modifiers = 0) { return Decoded{base, modifiers, {}}; }
Decoded ofKey(Keystroke key) { return Decoded{-1, 0, key}; }

// The keys of a terminal description's extended capabilities, named like
// kLFT5: the key, then xterm's modifier parameter.
Decoded ofExtendedName(std::string_view name) {
  static constexpr std::pair<std::string_view, int> kPrefixes[] = {
      {"kUP", kUp},   {"kDN", kDown},  {"kLFT", kLeft}, {"kRIT", kRight}, {"kHOM", kHome},
      {"kEND", kEnd}, {"kPRV", kPgUp}, {"kNXT", kPgDn}, {"kIC", kIns},    {"kDC", kDel}};
  if (name.size() < 2) return ofKey(unknownKey());
  const char digit = name.back();
  const std::string_view prefix = name.substr(0, name.size() - 1);
  for (const auto& [text, base] : kPrefixes) {
    if (prefix == text && digit >= '2' && digit <= '8') return ofBase(base, digit - '1');
  }
  return ofKey(unknownKey());
}

Decoded ofCursesCode(int code, std::string_view name) {
  if (code >= KEY_F(1) && code <= KEY_F(63)) {
    // The numbering of xterm's description: F13-F24 are Shift-F1..F12,
    // then Ctrl, Ctrl-Shift, Alt and Alt-Shift.
    static constexpr int kGroups[] = {0, kShift, kCtrl, kCtrl | kShift, kAlt, kAlt | kShift};
    const int n = code - KEY_F(1);
    return ofBase(kF1 + n % 12, kGroups[n / 12]);
  }
  switch (code) {
    case KEY_UP:
      return ofBase(kUp);
    case KEY_DOWN:
      return ofBase(kDown);
    case KEY_LEFT:
      return ofBase(kLeft);
    case KEY_RIGHT:
      return ofBase(kRight);
    case KEY_HOME:
    case KEY_FIND:
    case KEY_A1:
      return ofBase(kHome);
    case KEY_END:
    case KEY_SELECT:
    case KEY_C1:
      return ofBase(kEnd);
    case KEY_PPAGE:
    case KEY_A3:
      return ofBase(kPgUp);
    case KEY_NPAGE:
    case KEY_C3:
      return ofBase(kPgDn);
    case KEY_IC:
      return ofBase(kIns);
    case KEY_DC:
      return ofBase(kDel);
    case KEY_B2:
      return ofBase(kCenter);
    case KEY_SR:
      return ofBase(kUp, kShift);
    case KEY_SF:
      return ofBase(kDown, kShift);
    case KEY_SLEFT:
      return ofBase(kLeft, kShift);
    case KEY_SRIGHT:
      return ofBase(kRight, kShift);
    case KEY_SHOME:
      return ofBase(kHome, kShift);
    case KEY_SEND:
      return ofBase(kEnd, kShift);
    case KEY_SPREVIOUS:
      return ofBase(kPgUp, kShift);
    case KEY_SNEXT:
      return ofBase(kPgDn, kShift);
    case KEY_SIC:
      return ofBase(kIns, kShift);
    case KEY_SDC:
      return ofBase(kDel, kShift);
    case KEY_BTAB:
      return ofKey(extended(15));
    case KEY_ENTER:
      return ofKey(Keystroke{13, 0});
    case KEY_BACKSPACE:
      return ofKey(Keystroke{8, 0});
    default:
      return ofExtendedName(name);
  }
}

// Numbers of a parameter string such as "1;5"; empty ones are 0. False when
// it holds anything else or a number too long to mean anything.
bool parseNumbers(std::string_view text, std::vector<int>& numbers) {
  numbers.assign(1, 0);
  for (char ch : text) {
    if (ch == ';') {
      numbers.push_back(0);
    } else if (isDigit(ch)) {
      int& n = numbers.back();
      n = n * 10 + (ch - '0');
      if (n > 9999) return false;
    } else {
      return false;
    }
  }
  return true;
}

// xterm's modifier parameter (1 or none: no modifier) as modifier bits.
int modifiersOf(int parameter) {
  if (parameter <= 1) return 0;
  return parameter <= 8 ? parameter - 1 : kBadModifier;
}

// The key of a final letter that CSI and SS3 share (cursor keys, F1-F4).
int baseOfLetter(char32_t final) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':
      return kCenter;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return kF1 + static_cast<int>(final - 'P');
    default:
      return -1;
  }
}

// The key numbers of CSI n ~ (vt220 and xterm).
int baseOfTilde(int n) {
  switch (n) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kIns;
    case 3:
      return kDel;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPgUp;
    case 6:
      return kPgDn;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return kF1 + (n - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return kF1 + 5 + (n - 17);
    case 23:
      return kF1 + 10;
    case 24:
      return kF1 + 11;
    default:
      return -1;
  }
}

// The Linux console's F13-F20, which it sends for Shift-F1..F8.
int shiftedFunctionOfTilde(int n) {
  static constexpr int kCodes[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kCodes[i] == n) return kF1 + i;
  }
  return -1;
}

// The keypad's keys in application mode (SS3 with a small letter and a few
// others): the characters of the same keys on the main keyboard.
std::uint8_t keypadCharacter(char32_t final) {
  if (final >= 'p' && final <= 'y') return static_cast<std::uint8_t>('0' + (final - 'p'));
  switch (final) {
    case 'j':
      return '*';
    case 'k':
      return '+';
    case 'l':
      return ',';
    case 'm':
      return '-';
    case 'n':
      return '.';
    case 'o':
      return '/';
    case 'X':
      return '=';
    case 'M':
      return 13;
    case 'I':
      return 9;
    case ' ':
      return ' ';
    default:
      return 0;
  }
}

// A button report: press of the left button alone, or the wheel.
MouseAction mouseActionOf(int button, bool press) {
  if (!press || (button & 32) != 0) return MouseAction::None;  // a release or a drag
  const int plain = button & ~(4 | 8 | 16);                    // Shift, Meta, Ctrl
  if (plain == 64) return MouseAction::WheelBack;
  if (plain == 65) return MouseAction::WheelForward;
  return button == 0 ? MouseAction::Click : MouseAction::None;
}

void pushMouse(MouseAction action, int column, int row, std::deque<Keystroke>& keys) {
  if (action == MouseAction::None || row < 1 || row > 255 || column < 1 || column > 255) return;
  Keystroke event;
  event.mouse =
      MouseEvent{action, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)};
  keys.push_back(event);
}

bool queueCharacter(char32_t ch, std::deque<Keystroke>& keys) {
  Keystroke key;
  switch (decodeCharacter(ch, key)) {
    case KeyAction::Queue:
      keys.push_back(key);
      return false;
    case KeyAction::Refuse:
      keys.push_back(unknownKey());
      return false;
    case KeyAction::Break:
      return true;
  }
  return false;
}

constexpr char32_t kEscape = 27;
constexpr std::size_t kLongestParameters = 32;

}  // namespace

void KeyDecoder::reset() {
  state_ = State::Ground;
  alt_ = false;
  parameters_.clear();
  x10Count_ = 0;
}

bool KeyDecoder::character(char32_t ch, std::deque<Keystroke>& keys) {
  switch (state_) {
    case State::Ground:
      if (ch == kEscape) {
        state_ = State::Escape;
        return false;
      }
      return queueCharacter(ch, keys);

    case State::Escape:
      if (ch == '[' || ch == 'O') {
        state_ = ch == '[' ? State::Csi : State::Ss3;
        return false;
      }
      if (ch == kEscape) {
        // ESC ESC: Alt on what follows (rxvt's Alt-Up is ESC ESC [ A); a
        // third one lets the first go as a plain Escape.
        if (alt_) keys.push_back(Keystroke{27, 0});
        alt_ = true;
        return false;
      }
      if (ch == kBreakCharacter) {
        end(keys);
        return true;
      }
      {
        // Alt plus a key: ESC and the key's character.
        Keystroke key;
        const KeyAction action = decodeCharacter(ch, key);
        keys.push_back(action == KeyAction::Queue ? altOf(key) : unknownKey());
      }
      reset();
      return false;

    case State::Csi:
    case State::Ss3:
      if (state_ == State::Csi && parameters_.empty()) {
        if (ch == 'M') {  // an X10 mouse report: three bytes follow
          state_ = State::X10Mouse;
          return false;
        }
        if (ch == '[') {  // the Linux console's F1-F5: ESC [ [ A..E
          state_ = State::LinuxFunction;
          return false;
        }
      }
      if (ch >= 0x20 && ch <= 0x3F && !(state_ == State::Ss3 && ch == ' ')) {
        // Parameters (and CSI's intermediates); an endless run of them still
        // makes one key, and is kept no longer than a real one is.
        if (parameters_.size() < kLongestParameters)
          parameters_ += static_cast<char>(ch);
        else
          parameters_[0] = '!';
        return false;
      }
      if (ch >= 0x20 && ch <= 0x7E) {
        finishSequence(ch, keys);
        return false;
      }
      break;  // a character no sequence holds: see below

    case State::LinuxFunction:
      if (ch >= 'A' && ch <= 'E') {
        keys.push_back(resolve(ofBase(kF1 + static_cast<int>(ch - 'A')), alt_));
        reset();
        return false;
      }
      if (ch >= 0x20 && ch <= 0x7E) {
        keys.push_back(unknownKey());
        reset();
        return false;
      }
      break;

    case State::X10Mouse:
      if (ch < 32 || ch > 255) break;
      x10_[x10Count_++] = static_cast<std::uint8_t>(ch - 32);
      if (x10Count_ == 3) {
        const int button = x10_[0];
        const bool press = (button & 64) != 0 || (button & 3) != 3;
        if (!alt_) pushMouse(mouseActionOf(button, press), x10_[1], x10_[2], keys);
        reset();
      }
      return false;
  }
  // The sequence was cut short by a character that cannot be part of it:
  // what came so far is one unknown key, and the character counts alone.
  keys.push_back(unknownKey());
  reset();
  return character(ch, keys);
}

void KeyDecoder::finishSequence(char32_t final, std::deque<Keystroke>& keys) {
  const bool alt = alt_;
  const bool ss3 = state_ == State::Ss3;
  const std::string parameters = parameters_;
  reset();

  if (!ss3 && !parameters.empty() && parameters[0] == '<') {
    // SGR mouse report: ESC [ < button ; column ; row M (press) or m (release).
    std::vector<int> n;
    if ((final == 'M' || final == 'm') && parseNumbers(std::string_view(parameters).substr(1), n) &&
        n.size() == 3) {
      if (!alt) pushMouse(mouseActionOf(n[0], final == 'M'), n[1], n[2], keys);
      return;
    }
    keys.push_back(unknownKey());
    return;
  }
  std::vector<int> n;
  if (!parseNumbers(parameters, n)) {
    keys.push_back(unknownKey());
    return;
  }
  // The modifier is the last parameter (SS3 and old forms: the only one).
  const int modifiers = modifiersOf(n.size() >= 2 ? n.back() : (ss3 || final != '~' ? n[0] : 0));

  if (ss3) {
    if (const std::uint8_t ch = keypadCharacter(final); ch != 0) {
      keys.push_back(modifiers == 0 && !alt ? Keystroke{ch, 0} : unknownKey());
      return;
    }
  }
  int base = -1;
  int extra = 0;
  if (final == '~' && !ss3) {
    base = baseOfTilde(n[0]);
    if (base < 0 && (base = shiftedFunctionOfTilde(n[0])) >= 0) extra = kShift;
  } else if (final == 'G' && !ss3 && n.size() == 1 && n[0] == 0) {
    base = kCenter;  // the Linux console's keypad 5
  } else if (final == 'Z' && !ss3) {
    keys.push_back((modifiers & ~kShift) == 0 && !alt ? extended(15) : unknownKey());
    return;
  } else {
    base = baseOfLetter(final);
  }
  if (base < 0 || modifiers == kBadModifier) {
    keys.push_back(unknownKey());
    return;
  }
  keys.push_back(resolve(ofBase(base, modifiers | extra), alt));
}

void KeyDecoder::keyCode(int code, std::string_view name, std::deque<Keystroke>& keys) {
  const Decoded decoded = ofCursesCode(code, name);
  if (state_ == State::Escape) {
    // ESC and then a key curses knows: Alt plus that key.
    keys.push_back(resolve(decoded, true));
    reset();
    return;
  }
  end(keys);
  keys.push_back(resolve(decoded, false));
}

void KeyDecoder::mouse(MouseEvent event, std::deque<Keystroke>& keys) {
  end(keys);
  pushMouse(event.action, event.column, event.row, keys);
}

void KeyDecoder::end(std::deque<Keystroke>& keys) {
  switch (state_) {
    case State::Ground:
      return;
    case State::Escape:
      if (alt_) keys.push_back(Keystroke{27, 0});
      keys.push_back(Keystroke{27, 0});
      break;
    default:
      keys.push_back(unknownKey());
      break;
  }
  reset();
}

}  // namespace duemark
