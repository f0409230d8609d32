#include "terminal/curses_keys.h"

#include <curses.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "system/stop_signals.h"
#include "terminal/curses_screen.h"
#include "terminal/window_change_signal.h"

namespace duemark {

namespace {

// Sequences that terminals send besides the ones their terminfo entry
// names (tmux, screen, rxvt and the Linux console differ); bound only where
// the entry leaves them free.
void defineCommonKeys() {
  struct Binding {
    const char* sequence;
    int key;
  };
  static const Binding kBindings[] = {
      {"\033[A", KEY_UP},      {"\033[B", KEY_DOWN},   {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},    {"\033OA", KEY_UP},     {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},   {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},    {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},     {"\033OF", KEY_END},    {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE},
      {"\033[2~", KEY_IC},     {"\033[3~", KEY_DC},    {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},    {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)},  {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)},  {"\033[15~", KEY_F(5)}, {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)},  {"\033[19~", KEY_F(8)}, {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
      {"\033[[C", KEY_F(3)},   {"\033[[D", KEY_F(4)},  {"\033[[E", KEY_F(5)},
  };
  for (const Binding& binding : kBindings) {
    if (key_defined(binding.sequence) == 0) define_key(binding.sequence, binding.key);
  }
  // Descriptions disagree on what the keypad's application-mode sequences
  // mean (xterm's ka1 is keypad 7, vt100's keypad 1): the decoder reads them
  // by their bytes instead.
  for (const char* const* sequence = kKeypadSequences; *sequence != nullptr; ++sequence) {
    define_key(*sequence, 0);
  }
}

constexpr int kSequenceWaitMs = 25;  // as long as curses waits after an Escape

// Mouse reporting in the normal protocol: the left button's press and the
// wheel. With it xterm and tmux still select text while Shift is held.
constexpr mmask_t kMouseEvents = BUTTON1_PRESSED | BUTTON4_PRESSED | BUTTON5_PRESSED;

// The terminal hung up without a SIGHUP (or with SIGHUP ignored).
void inputGone() { noteStop(SIGHUP); }

}  // namespace

void CursesKeys::start() {
  defineCommonKeys();
  mouseinterval(0);  // a press is reported at once, not held back to make a click
  mousemask(kMouseEvents, nullptr);
  watchWindowChanges();
}

bool CursesKeys::read(int timeoutMs, std::deque<Keystroke>& keys, CursesScreen& screen) {
  bool breakPressed = false;
  // Keys curses has already read ahead (while telling Escape from a
  // sequence, or past the bound of the last drain) are not seen by poll, so
  // take them first. Once curses has answered "no key", it holds none.
  bool any = cursesHoldsInput_ && drain(keys, breakPressed, screen);
  // Polled even when the caller will not wait: a terminal that is gone
  // shows only here (curses reads its end of file as "no key"), and a loop
  // that asks without waiting would otherwise ask for ever.
  if (!any && stopSignal() == 0) {
    // A signal ends the wait at once (EINTR): the stop flag, or SIGWINCH,
    // which curses turns into KEY_RESIZE below. One that came just before
    // the wait began shows on its pipe.
    struct pollfd fds[3] = {
        {STDIN_FILENO, POLLIN, 0}, {stopSignalFd(), POLLIN, 0}, {windowChangeFd(), POLLIN, 0}};
    const pollfd& input = fds[0];
    const int ready = poll(fds, 3, timeoutMs < 0 ? -1 : timeoutMs);
    if (ready < 0 || fds[2].revents != 0) clearWindowChanges();
    if (ready != 0) any = drain(keys, breakPressed, screen);
    if (ready > 0 && input.revents != 0) {
      if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        inputGone();
      } else if (!any && ++emptyWakeups_ > 100) {
        inputGone();  // readable but never a byte: the terminal is gone
      }
    }
    if (any) emptyWakeups_ = 0;
  }
  return breakPressed;
}

bool CursesKeys::drain(std::deque<Keystroke>& keys, bool& breakPressed, CursesScreen& screen) {
  const std::size_t before = keys.size();
  bool more = false;
  bool any = drainOnce(keys, breakPressed, more, screen);
  if (!more && decoder_.waitingForMore()) {
    // A sequence cut off at the end of what has arrived: its rest is
    // usually on the way; whatever is still missing then makes it one key.
    struct pollfd input {
      STDIN_FILENO, POLLIN, 0
    };
    if (poll(&input, 1, kSequenceWaitMs) > 0) {
      any = drainOnce(keys, breakPressed, more, screen) || any;
    }
  }
  cursesHoldsInput_ = more;
  if (!more) decoder_.end(keys);
  // Mouse positions are terminal cells counted from 1; a 24-row window
  // shows the screen from its second row. Beyond the screen, or while it is
  // not on view, a click points at nothing.
  const int hiddenRows = screen.hiddenRows();
  for (std::size_t i = before; i < keys.size(); ++i) {
    if (keys[i].isMouse()) {
      keys[i].mouse.row = static_cast<std::uint8_t>(std::min(255, keys[i].mouse.row + hiddenRows));
    }
  }
  const bool tooSmall = screen.tooSmall();
  auto pointsAtNothing = [tooSmall](const Keystroke& key) {
    return key.isMouse() &&
           (tooSmall || key.mouse.row > kScreenRows || key.mouse.column > kScreenColumns);
  };
  keys.erase(std::remove_if(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end(),
                            pointsAtNothing),
             keys.end());
  return any;
}

bool CursesKeys::drainOnce(std::deque<Keystroke>& keys, bool& breakPressed, bool& more,
                           CursesScreen& screen) {
  bool any = false;
  bool refused = false;
  more = true;
  // Bounded, so a flood of input cannot keep the program from drawing.
  for (int n = 0; n < 4096; ++n) {
    wint_t ch = 0;
    const int result = wget_wch(stdscr, &ch);
    if (result == ERR) {
      more = false;
      break;
    }
    any = true;
    if (screen.tooSmall() && !(result == KEY_CODE_YES && static_cast<int>(ch) == KEY_RESIZE)) {
      refused = true;  // it would act on a screen the user cannot see
      continue;
    }
    if (result == KEY_CODE_YES) {
      const int key = static_cast<int>(ch);
      if (key == KEY_RESIZE) {
        decoder_.end(keys);
        screen.checkSize();
      } else if (key == KEY_MOUSE) {
        queueMouse(keys);
      } else {
        const char* name = keyname(key);
        decoder_.keyCode(key, name != nullptr ? name : "", keys);
      }
      continue;
    }
    if (decoder_.character(static_cast<char32_t>(ch), keys)) breakPressed = true;
  }
  if (refused) beep();
  return any;
}

void CursesKeys::queueMouse(std::deque<Keystroke>& keys) {
  MEVENT event{};
  if (getmouse(&event) != OK) return;
  MouseEvent mouse;
  if ((event.bstate & BUTTON1_PRESSED) != 0 &&
      (event.bstate & (BUTTON_SHIFT | BUTTON_CTRL | BUTTON_ALT)) == 0) {
    mouse.action = MouseAction::Click;
  } else if ((event.bstate & BUTTON4_PRESSED) != 0) {
    mouse.action = MouseAction::WheelBack;
  } else if ((event.bstate & BUTTON5_PRESSED) != 0) {
    mouse.action = MouseAction::WheelForward;
  }
  // Terminal cells count from 0, the screen's from 1.
  if (event.y < 0 || event.y >= 255 || event.x < 0 || event.x >= 255) return;
  mouse.row = static_cast<std::uint8_t>(event.y + 1);
  mouse.column = static_cast<std::uint8_t>(event.x + 1);
  decoder_.mouse(mouse, keys);
}

}  // namespace duemark
