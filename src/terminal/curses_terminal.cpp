#include "terminal/curses_terminal.h"

#include <curses.h>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "terminal/curses_keys.h"
#include "terminal/curses_screen.h"
#include "terminal/report_terminal.h"
#include "terminal/terminal_restore.h"
#include "terminal/terminfo.h"

namespace duemark {

namespace {

// Curses writes with write() on its stream's descriptor (not through the
// stream) and writes again when a signal interrupts it: on a terminal that
// has stopped reading (a pseudo-terminal nobody reads, a stuck ssh) a stop
// would wait behind that write for ever. So curses draws on a descriptor of
// its own, which a stop turns into /dev/null; on standard output as before
// when none is left.
std::FILE* openDrawingStream() {
  const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  std::FILE* stream = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (stream == nullptr) {
    if (fd >= 0) close(fd);
    return stdout;
  }
  discardOnStop(fd);
  return stream;
}

void closeDrawingStream(std::FILE* stream) {
  if (stream == stdout) return;
  discardOnStop(-1);  // before its descriptor closes
  std::fclose(stream);
}

// A new curses screen on standard input and `output`, in the modes the
// program reads and draws in; none when curses cannot use the type.
SCREEN* startCurses(std::FILE* output) {
  SCREEN* screen = newterm(nullptr, output, stdin);
  if (screen == nullptr) return nullptr;
  set_term(screen);
  keepNormalScreen(output);
  raw();  // Ctrl-C is an ordinary key; Ctrl-\ is read as the break key
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // readInput does its own waiting
  // An update goes out whole rather than stopping for a key that waits
  // (the rest would only follow with the next change), and curses does
  // not poll the input twice on every update.
  typeahead(-1);
  leaveok(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  return screen;
}

}  // namespace

struct CursesTerminal::Impl {
  SCREEN* screen = nullptr;
  std::FILE* output = stdout;  // curses' (see openDrawingStream)
  bool active = false;
  bool haveModes = false;
  struct termios modes {};  // from before curses
  std::string reset;        // attributes off, cursor shown, keypad and mouse off
  CursesScreen cells;
  CursesKeys keys;

  // Curses' own restore, the cursor's shape and colour where the marker
  // changed them, then `tail`. After a stop all went nowhere: the modes and
  // the reset then go back without waiting for the terminal.
  void leaveCurses(const std::string& tail) {
    endwin();
    const std::string rest = cells.cursorLookToReset() + tail;
    sendSequence(output, rest);
    if (outputDiscarded()) restoreWithoutWaiting(haveModes ? &modes : nullptr, reset + rest);
  }

  // For std::exit and std::terminate, once.
  static void leave(void* terminal) {
    Impl& t = *static_cast<Impl*>(terminal);
    if (t.active) {
      t.leaveCurses("");
      t.active = false;
    }
  }
};

CursesTerminal::CursesTerminal() : impl_(std::make_unique<Impl>()) {}

Result CursesTerminal::open() {
  Impl& t = *impl_;
  if (t.active) return {};
  // The character type only: numbers are read and written the same way in
  // every locale.
  const bool utf8 = isUtf8Locale();
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    return Result::failure("needs a terminal on its standard input and output");
  }
  if (Result type = checkTerminalType(STDOUT_FILENO); !type.ok()) return type;
  t.haveModes = tcgetattr(STDIN_FILENO, &t.modes) == 0;
  t.output = openDrawingStream();
  t.screen = startCurses(t.output);
  if (t.screen == nullptr) {
    closeDrawingStream(t.output);
    t.output = stdout;
    const char* type = std::getenv("TERM");
    return Result::failure("cannot use the terminal type \"" + std::string(type ? type : "") +
                           "\"");
  }
  t.active = true;
  t.cells.start(utf8, t.output);
  t.keys.start();
  t.reset = faultResetSequence();
  armExitRestore(Impl::leave, impl_.get());
  // A fault may come while the marker's cursor shows.
  if (t.haveModes) {
    armFaultRestore(STDIN_FILENO, STDOUT_FILENO, t.modes, t.reset + t.cells.cursorLookReset());
  }
  t.cells.checkSize();
  return {};
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  Impl& t = *impl_;
  if (!t.active) return;
  t.active = false;
  disarmRestore(impl_.get());

  // The shell's prompt comes on the line below the last row with text, so
  // the last screen stays on view above it.
  const int nextRow = t.cells.rowAfterExit(!outputDiscarded());
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  (void)columns;
  std::string tail;
  const std::string cursorAddress = capability("cup");
  if (const char* move = tiparm(cursorAddress.c_str(), std::min(nextRow, rows - 1), 0)) {
    tail = move;
  }
  if (nextRow >= rows) tail += "\r\n";  // the bottom line holds text: open a new one

  t.leaveCurses(tail);  // the modes from before, cursor shown, keypad mode off
  delscreen(t.screen);
  t.screen = nullptr;
  closeDrawingStream(t.output);
  t.output = stdout;
}

// After a stop nothing is drawn: it would reach no terminal.
void CursesTerminal::present(const ScreenCells& cells) {
  if (impl_->active && !outputDiscarded()) impl_->cells.present(cells);
}

bool CursesTerminal::readInput(int timeoutMs, std::deque<Keystroke>& keys) {
  Impl& t = *impl_;
  if (!t.active || stopRequested()) return false;
  return t.keys.read(timeoutMs, keys, t.cells);
}

void CursesTerminal::ringBell() {
  if (impl_->active && !outputDiscarded()) beep();
}

bool CursesTerminal::stopRequested() const { return stopSignal() != 0; }

bool CursesTerminal::blinksByItself() const { return impl_->cells.blinks(); }

void CursesTerminal::setBlinkingCell(const BlinkingCell& blinking) {
  impl_->cells.setBlinking(blinking);
}

}  // namespace duemark
