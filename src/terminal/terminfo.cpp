#include "terminal/terminfo.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ports/console_port.h"
#include "terminal/terminal_size.h"

// Last: <term.h> makes "lines", "columns" and other capability names
// macros, which would rewrite the declarations of the headers above.
// clang-format off
#include <curses.h>
#include <term.h>
// clang-format on

namespace duemark {

namespace {

std::string* g_tputsTarget = nullptr;

extern "C" int appendTputsByte(int ch) {
  g_tputsTarget->push_back(static_cast<char>(ch));
  return ch;
}

// Loads the description of the type in TERM, lets `look` read it (tigetstr,
// tigetnum) and lets it go again; false when the type is unknown. Only the
// description is read: nothing is sent, and the terminal's modes stay.
template <class Look>
bool readDescription(int fd, Look look) {
  int status = 0;
  if (setupterm(nullptr, fd, &status) != OK) return false;
  look();
  del_curterm(cur_term);
  return true;
}

}  // namespace

Result checkTerminalType(int fd) {
  const char* name = std::getenv("TERM");
  const std::string type = "\"" + std::string(name != nullptr ? name : "") + "\"";
  bool addressable = false;
  int height = -1, width = -1;
  // The size the description gives, not the window's: a window that is too
  // small for now gets its message later and may still be made larger.
  use_env(FALSE);
  const bool known = readDescription(fd, [&] {
    const char* cursorAddress = tigetstr("cup");
    addressable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<char*>(-1);
    height = tigetnum("lines");
    width = tigetnum("cols");
  });
  use_env(TRUE);
  if (!known) return Result::failure("cannot use the terminal type " + type);

  if (!addressable) {
    return Result::failure("the terminal type " + type +
                           " cannot move the cursor, and DUEMARK draws a full screen; run it in "
                           "a terminal such as xterm, or set TERM to the type of the terminal "
                           "in use");
  }
  // An absent number (below 0) says nothing; the window decides then.
  if ((height >= 0 && height < kLeastRows) || (width >= 0 && width < kScreenColumns)) {
    return Result::failure("the terminal type " + type + " describes a screen of " +
                           std::to_string(width) + "x" + std::to_string(height) +
                           "; DUEMARK needs at least " + std::to_string(kScreenColumns) + "x" +
                           std::to_string(kLeastRows));
  }
  return {};
}

int describedColors(int fd) {
  int colors = 0;
  readDescription(fd, [&colors] { colors = tigetnum("colors"); });
  return colors > 0 ? colors : 0;  // below 0: the description has no number
}

std::string tputsBytes(const std::string& sequence) {
  std::string bytes;
  if (sequence.empty()) return bytes;
  g_tputsTarget = &bytes;
  tputs(sequence.c_str(), 1, appendTputsByte);
  g_tputsTarget = nullptr;
  return bytes;
}

std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

std::string mouseOffSequence() {
  const std::string switchMouse = capability("XM");
  if (!switchMouse.empty()) {
    const char* off = tiparm(switchMouse.c_str(), 0);
    return off != nullptr ? off : "";
  }
  return capability("kmous").empty() ? "" : "\033[?1000l";
}

CursorLook markerCursorLook() {
  const char* type = std::getenv("TERM");
  const bool xterm = type != nullptr && std::string_view(type).starts_with("xterm");
  CursorLook look;
  auto add = [&look](const char* set, const std::string& reset) {
    if (set == nullptr) return;
    look.set += set;
    look.reset += reset;
  };
  if (const std::string shape = capability("Ss"); !shape.empty()) {
    const std::string normal = capability("Se");
    add(tiparm(shape.c_str(), 1), normal.empty() ? std::string("\033[0 q") : normal);
    look.shaped = true;
  } else if (xterm) {
    add("\033[1 q", "\033[0 q");
    look.shaped = true;
  }
  if (const std::string color = capability("Cs"); !color.empty()) {
    const std::string normal = capability("Cr");
    add(tiparm(color.c_str(), "magenta"), normal.empty() ? std::string("\033]112\007") : normal);
  } else if (xterm) {
    add("\033]12;magenta\007", "\033]112\007");
  }
  return look;
}

void keepNormalScreen(std::FILE* terminal) {
  const std::string leave = capability("rmcup");
  for (const char* name : {"smcup", "rmcup"}) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
  }
  if (leave.empty()) return;
  refresh();
  sendSequence(terminal, leave);
  clearok(curscr, TRUE);  // the normal screen still holds the shell's text
}

void sendSequence(std::FILE* terminal, const std::string& sequence) {
  const std::string bytes = tputsBytes(sequence);
  std::fwrite(bytes.data(), 1, bytes.size(), terminal);
  std::fflush(terminal);
}

}  // namespace duemark
