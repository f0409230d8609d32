#include "platform/curses_terminal.h"

#include <langinfo.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/curses_keys.h"
#include "platform/curses_screen.h"
#include "platform/terminal_restore.h"
#include "platform/terminfo.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace duemark {

namespace {

[[noreturn]] void refuse(const std::string& problem) {
  std::fprintf(stderr, "duemark: %s\n", problem.c_str());
  std::exit(1);
}

// A new curses screen on standard input and output, in the modes the
// program reads and draws in; ends the process when the type is unusable.
SCREEN* startCurses() {
  if (const std::string problem = terminalTypeProblem(STDOUT_FILENO); !problem.empty()) {
    refuse(problem);
  }
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* type = std::getenv("TERM");
    refuse("cannot use the terminal type \"" + std::string(type ? type : "") + "\"");
  }
  set_term(screen);
  keepNormalScreen();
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
  bool active = false;
  CursesScreen cells;
  CursesKeys keys;

  // For std::exit and std::terminate: curses' own restore, once.
  static void leave(void* terminal) {
    Impl& t = *static_cast<Impl*>(terminal);
    if (t.active) {
      endwin();
      t.active = false;
    }
  }
};

CursesTerminal::CursesTerminal() : impl_(std::make_unique<Impl>()) {
  // The character type only: numbers are read and written the same way in
  // every locale.
  std::setlocale(LC_CTYPE, "");
  const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    refuse("needs a terminal on its standard input and output");
  }
  struct termios original {};
  const bool haveModes = tcgetattr(STDIN_FILENO, &original) == 0;

  Impl& t = *impl_;
  t.screen = startCurses();
  t.active = true;
  t.cells.start(utf8);
  t.keys.start();
  armExitRestore(Impl::leave, impl_.get());
  if (haveModes) armFaultRestore(STDIN_FILENO, original, faultResetSequence());
  t.cells.checkSize();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  Impl& t = *impl_;
  if (!t.active) return;
  t.active = false;
  disarmRestore(impl_.get());

  // The shell's prompt comes on the line below the last row with text, so
  // the last screen stays on view above it.
  const int nextRow = t.cells.rowAfterExit();
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  (void)columns;
  const std::string cursorAddress = capability("cup");
  std::string tail;
  if (nextRow < rows && !cursorAddress.empty()) {
    if (const char* move = tiparm(cursorAddress.c_str(), nextRow, 0)) tail = move;
  } else {
    tail = "\r\n";  // endwin leaves the cursor on the bottom line: open a new one
  }

  endwin();  // the modes from before, cursor shown, keypad mode off
  std::fflush(stdout);
  sendSequence(tail);
  delscreen(t.screen);
  t.screen = nullptr;
}

void CursesTerminal::present(const ScreenCells& cells) {
  if (impl_->active) impl_->cells.present(cells);
}

bool CursesTerminal::readInput(int timeoutMs, std::deque<Keystroke>& keys) {
  Impl& t = *impl_;
  if (!t.active || stopRequested()) return false;
  return t.keys.read(timeoutMs, keys, t.cells);
}

void CursesTerminal::ringBell() {
  if (impl_->active) beep();
}

bool CursesTerminal::stopRequested() const { return stopSignal() != 0; }

}  // namespace duemark
