#include "platform/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <string>
#include <utility>
#include <vector>

#include "console/cp437.h"
#include "platform/key_decoding.h"
#include "platform/terminal_mapping.h"
#include "platform/terminal_size.h"
#include "platform/terminfo.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace duemark {

namespace {

volatile std::sig_atomic_t g_stopSignal = 0;
// A self-pipe for waits outside the key loop (a print): the byte written on
// a stop is never read, so the read end stays readable and no wait that
// starts later can miss the stop.
int g_stopPipe[2] = {-1, -1};

// Async-signal-safe.
void noteStop(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
  if (g_stopPipe[1] >= 0) {
    const int savedErrno = errno;
    ssize_t ignored = ::write(g_stopPipe[1], "", 1);
    (void)ignored;
    errno = savedErrno;
  }
}

// A SIGPIPE or SIGXFSZ that the kernel sends for one of the program's own
// writes (to a pipe whose reader is gone, or past the file size limit)
// carries SI_USER and the program's own pid. That write fails with EPIPE or
// EFBIG, and the code that made it reports it (the printer, the save); only
// the same signal sent by another process stops the run.
bool causedByOwnWrite(int signal, const siginfo_t* info) {
  return (signal == SIGPIPE || signal == SIGXFSZ) && info != nullptr &&
         info->si_code == SI_USER && info->si_pid == ::getpid();
}

extern "C" void onStopSignal(int signal, siginfo_t* info, void*) {
  if (!causedByOwnWrite(signal, info)) noteStop(signal);
}

// What a crash handler may still do (async-signal-safe): put the saved
// terminal modes back and send the cursor-visible and reset sequences.
struct EmergencyReset {
  bool armed = false;
  int fd = -1;
  struct termios modes {};
  char sequence[256] = {};
  std::size_t length = 0;
};
EmergencyReset g_emergency;

// Faults of the program itself: the terminal is put back at once and the
// signal raised again, for its core dump and its status.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

extern "C" void onFatalSignal(int signal) {
  if (g_emergency.armed) {
    g_emergency.armed = false;
    tcsetattr(g_emergency.fd, TCSANOW, &g_emergency.modes);
    ssize_t ignored = ::write(g_emergency.fd, g_emergency.sequence, g_emergency.length);
    (void)ignored;
  }
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

bool isDefault(int signal) {
  struct sigaction current {};
  return sigaction(signal, nullptr, &current) == 0 && current.sa_handler == SIG_DFL &&
         (current.sa_flags & SA_SIGINFO) == 0;
}

// A capability string, or "" when the terminal has none.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// ncurses has no switch to keep off the alternate screen, and newterm has
// already queued the switch to it. Empty the two strings in the loaded entry
// (so endwin and the resume after Ctrl-Z send nothing for them), let the
// queued output go, and switch back at once: the program then draws on the
// normal screen and its last screen stays on view after the exit.
void keepNormalScreen() {
  const std::string leave = capability("rmcup");
  for (const char* name : {"smcup", "rmcup"}) {
    char* value = tigetstr(name);
    if (value != nullptr && value != reinterpret_cast<char*>(-1)) value[0] = '\0';
  }
  if (leave.empty()) return;
  refresh();
  sendSequence(leave);
  clearok(curscr, TRUE);  // the normal screen still holds the shell's text
}

// Sequences that terminals send besides the ones their terminfo entry
// names (tmux, screen, rxvt and the Linux console differ); bound only where
// the entry leaves them free.
void defineCommonKeys() {
  struct Binding {
    const char* sequence;
    int key;
  };
  static const Binding kBindings[] = {
      {"\033[A", KEY_UP},     {"\033[B", KEY_DOWN},    {"\033[C", KEY_RIGHT},
      {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},      {"\033OB", KEY_DOWN},
      {"\033OC", KEY_RIGHT},  {"\033OD", KEY_LEFT},    {"\033[H", KEY_HOME},
      {"\033OH", KEY_HOME},   {"\033[1~", KEY_HOME},   {"\033[7~", KEY_HOME},
      {"\033[F", KEY_END},    {"\033OF", KEY_END},     {"\033[4~", KEY_END},
      {"\033[8~", KEY_END},   {"\033[5~", KEY_PPAGE},  {"\033[6~", KEY_NPAGE},
      {"\033[2~", KEY_IC},    {"\033[3~", KEY_DC},     {"\033OP", KEY_F(1)},
      {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},    {"\033OS", KEY_F(4)},
      {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)},  {"\033[13~", KEY_F(3)},
      {"\033[14~", KEY_F(4)}, {"\033[15~", KEY_F(5)},  {"\033[17~", KEY_F(6)},
      {"\033[18~", KEY_F(7)}, {"\033[19~", KEY_F(8)},  {"\033[20~", KEY_F(9)},
      {"\033[21~", KEY_F(10)}, {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},
      {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},   {"\033[[E", KEY_F(5)},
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

// What turns mouse reporting off again, for the crash handler; "" when the
// terminal has none.
std::string mouseOffSequence() {
  const std::string switchMouse = capability("XM");
  if (!switchMouse.empty()) {
    const char* off = tiparm(switchMouse.c_str(), 0);
    return off != nullptr ? off : "";
  }
  return capability("kmous").empty() ? "" : "\033[?1000l";
}

// Line drawing for terminals without a UTF-8 locale: the VT100 alternate
// character set letter standing in for a code page 437 glyph, or 0.
char lineDrawingLetter(std::uint8_t code) {
  switch (code) {
    case 4: return '`';  // diamond: the cursor marker
    case 24: return '-';
    case 25: return '.';
    case 26: return '+';
    case 27: return ',';
    case 176: case 177: case 178: return 'a';
    case 219: return '0';
    case 179: case 186: return 'x';
    case 196: case 205: return 'q';
    case 180: case 181: case 182: case 185: return 'u';
    case 195: case 198: case 199: case 204: return 't';
    case 193: case 202: case 207: case 208: return 'v';
    case 194: case 203: case 209: case 210: return 'w';
    case 197: case 206: case 215: case 216: return 'n';
    case 191: case 183: case 184: case 187: return 'k';
    case 218: case 201: case 213: case 214: return 'l';
    case 192: case 200: case 211: case 212: return 'm';
    case 217: case 188: case 189: case 190: return 'j';
    case 156: return '}';
    case 227: return '{';
    case 241: return 'g';
    case 242: return 'z';
    case 243: return 'y';
    case 248: return 'f';
    case 249: case 250: return '~';
    default: return 0;
  }
}

// `text` in lines of at most `width` characters, broken between words; a
// word longer than a line is cut.
std::vector<std::string> wrapWords(const std::string& text, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  const auto limit = static_cast<std::size_t>(width);
  std::string line;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find(' ', pos);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    while (word.size() > limit) {
      lines.push_back(word.substr(0, limit));
      word.erase(0, limit);
    }
    if (word.empty()) continue;
    line += line.empty() ? word : " " + word;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace

struct CursesTerminal::Impl {
  SCREEN* screen = nullptr;
  bool active = false;
  bool utf8 = false;
  int colors = 0;       // 0: no colour
  int pairLimit = 0;    // COLOR_PAIRS
  int nextPair = 1;
  std::array<short, 16 * 8> pairs{};  // by foreground * 8 + background; 0 = none yet
  std::array<wchar_t, 256> glyphs{};
  ScreenCells shown{};
  bool shownOnTerminal = false;  // the terminal holds `shown`
  bool tooSmall = false;
  int tooSmallRows = 0;  // rows the "too small" message takes
  int hiddenRows = 0;    // model rows above the window's top (1 on 24 rows)
  int emptyWakeups = 0;
  KeyDecoder decoder;
  std::terminate_handler previousTerminate = nullptr;

  static Impl* live;

  short pairFor(int foreground, int background);
  void drawCell(std::size_t index, Cell cell);
  void drawAll();
  void checkSize();
  void showTooSmall();
  bool drain(std::deque<Keystroke>& keys, bool& breakPressed);
  bool drainOnce(std::deque<Keystroke>& keys, bool& breakPressed, bool& more);
  void queueMouse(std::deque<Keystroke>& keys);
  void inputGone();
};

CursesTerminal::Impl* CursesTerminal::Impl::live = nullptr;

short CursesTerminal::Impl::pairFor(int foreground, int background) {
  if (colors == 0) return 0;
  short& pair = pairs[static_cast<std::size_t>(foreground * 8 + background)];
  if (pair == 0 && nextPair < pairLimit && nextPair <= 32767) {
    // Allocated on first use: an 8-colour terminal has only 64 pairs.
    if (init_pair(static_cast<short>(nextPair), static_cast<short>(foreground),
                  static_cast<short>(background)) == OK) {
      pair = static_cast<short>(nextPair++);
    }
  }
  return pair;
}

void CursesTerminal::Impl::drawCell(std::size_t index, Cell cell) {
  const int row = static_cast<int>(index) / kScreenColumns - hiddenRows;
  const int column = static_cast<int>(index) % kScreenColumns;
  if (row < 0) return;
  const CellStyle style = styleOf(cell.attribute, colors);
  attr_t attributes = A_NORMAL;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (style.reverse) attributes |= A_REVERSE;
  const short pair = pairFor(style.foreground, style.background);

  cchar_t shape{};
  wchar_t text[CCHARW_MAX + 1] = {};
  const char letter = utf8 ? 0 : lineDrawingLetter(cell.code);
  if (letter != 0) {
    attr_t acsAttributes = 0;
    short acsPair = 0;
    getcchar(NCURSES_WACS(letter), text, &acsAttributes, &acsPair, nullptr);
    attributes |= acsAttributes;
  } else {
    text[0] = glyphs[cell.code];
  }
  setcchar(&shape, text, attributes, pair, nullptr);
  // The bottom-right cell reports ERR because the cursor cannot advance
  // past it, but it is drawn all the same.
  mvwadd_wch(stdscr, row, column, &shape);
}

void CursesTerminal::Impl::drawAll() {
  for (std::size_t i = 0; i < shown.size(); ++i) drawCell(i, shown[i]);
  shownOnTerminal = true;
}

void CursesTerminal::Impl::checkSize() {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  const WindowView view = viewFor(rows, columns);
  if (!view.fits) {
    tooSmall = true;
    showTooSmall();
    return;
  }
  // Large enough (again): bring back the whole last screen.
  tooSmall = false;
  hiddenRows = view.hiddenRows;
  clearok(curscr, TRUE);
  erase();
  drawAll();
  refresh();
}

void CursesTerminal::Impl::showTooSmall() {
  int rows = 0, columns = 0;
  getmaxyx(stdscr, rows, columns);
  char size[64];
  std::snprintf(size, sizeof size, "this one is %dx%d.", columns, rows);
  attrset(A_NORMAL);
  erase();
  // Short lines, broken between words where the window is narrower still:
  // curses would break them at any column, and the next line would then
  // overwrite the end of the one before (the sizes it names, say).
  char needs[64];
  std::snprintf(needs, sizeof needs, "DUEMARK needs a terminal of at least %dx%d;", kScreenColumns,
                kLeastRows);
  std::vector<std::string> lines = wrapWords(needs, columns);
  for (std::string& line : wrapWords(size, columns)) lines.push_back(std::move(line));
  lines.emplace_back();
  for (std::string& line : wrapWords("Make the window larger to go on.", columns)) {
    lines.push_back(std::move(line));
  }
  tooSmallRows = 0;
  for (const std::string& line : lines) {
    if (tooSmallRows >= rows) break;
    mvaddstr(tooSmallRows++, 0, line.c_str());
  }
  shownOnTerminal = false;
  refresh();
}

void CursesTerminal::Impl::inputGone() {
  // The terminal hung up without a SIGHUP (or with SIGHUP ignored).
  noteStop(SIGHUP);
}

bool CursesTerminal::Impl::drain(std::deque<Keystroke>& keys, bool& breakPressed) {
  const std::size_t before = keys.size();
  bool more = false;
  bool any = drainOnce(keys, breakPressed, more);
  if (!more && decoder.waitingForMore()) {
    // A sequence cut off at the end of what has arrived: its rest is
    // usually on the way; whatever is still missing then makes it one key.
    struct pollfd input {STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, kSequenceWaitMs) > 0) any = drainOnce(keys, breakPressed, more) || any;
  }
  if (!more) decoder.end(keys);
  // Mouse positions are terminal cells counted from 1; a 24-row window
  // shows the screen from its second row. Beyond the screen, or while it is
  // not on view, a click points at nothing.
  for (std::size_t i = before; i < keys.size(); ++i) {
    if (keys[i].isMouse()) {
      keys[i].mouse.row = static_cast<std::uint8_t>(std::min(255, keys[i].mouse.row + hiddenRows));
    }
  }
  auto pointsAtNothing = [this](const Keystroke& key) {
    return key.isMouse() &&
           (tooSmall || key.mouse.row > kScreenRows || key.mouse.column > kScreenColumns);
  };
  keys.erase(std::remove_if(keys.begin() + static_cast<std::ptrdiff_t>(before), keys.end(),
                            pointsAtNothing),
             keys.end());
  return any;
}

bool CursesTerminal::Impl::drainOnce(std::deque<Keystroke>& keys, bool& breakPressed,
                                     bool& more) {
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
    if (tooSmall && !(result == KEY_CODE_YES && static_cast<int>(ch) == KEY_RESIZE)) {
      refused = true;  // it would act on a screen the user cannot see
      continue;
    }
    if (result == KEY_CODE_YES) {
      const int key = static_cast<int>(ch);
      if (key == KEY_RESIZE) {
        decoder.end(keys);
        checkSize();
      } else if (key == KEY_MOUSE) {
        queueMouse(keys);
      } else {
        const char* name = keyname(key);
        decoder.keyCode(key, name != nullptr ? name : "", keys);
      }
      continue;
    }
    if (decoder.character(static_cast<char32_t>(ch), keys)) breakPressed = true;
  }
  if (refused) beep();
  return any;
}

void CursesTerminal::Impl::queueMouse(std::deque<Keystroke>& keys) {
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
  decoder.mouse(mouse, keys);
}

CursesTerminal::CursesTerminal() : impl_(std::make_unique<Impl>()) {
  // The character type only: numbers are read and written the same way in
  // every locale.
  std::setlocale(LC_CTYPE, "");
  Impl& t = *impl_;
  t.utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;

  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::fputs("duemark: needs a terminal on its standard input and output\n", stderr);
    std::exit(1);
  }
  struct termios original {};
  const bool haveModes = tcgetattr(STDIN_FILENO, &original) == 0;

  if (const std::string problem = terminalTypeProblem(STDOUT_FILENO); !problem.empty()) {
    std::fprintf(stderr, "duemark: %s\n", problem.c_str());
    std::exit(1);
  }
  t.screen = newterm(nullptr, stdout, stdin);
  if (t.screen == nullptr) {
    const char* type = std::getenv("TERM");
    std::fprintf(stderr, "duemark: cannot use the terminal type \"%s\"\n", type ? type : "");
    std::exit(1);
  }
  set_term(t.screen);
  t.active = true;
  keepNormalScreen();
  raw();  // Ctrl-C is an ordinary key; Ctrl-\ is read as the break key
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);  // readInput does its own waiting
  leaveok(stdscr, TRUE);
  set_escdelay(25);
  curs_set(0);
  if (has_colors()) {
    start_color();
    // With the terminal's default colours known to curses, endwin leaves
    // the bottom row alone instead of clearing it in them.
    use_default_colors();
    t.colors = COLORS;
    t.pairLimit = COLOR_PAIRS;
  }
  defineCommonKeys();
  mouseinterval(0);  // a press is reported at once, not held back to make a click
  mousemask(kMouseEvents, nullptr);

  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<std::uint8_t>(code);
    const wchar_t glyph = static_cast<wchar_t>(cp437ToUnicode(byte));
    // Only a glyph of one column keeps the grid straight.
    t.glyphs[byte] = (t.utf8 && wcwidth(glyph) == 1) ? glyph
                                                      : static_cast<wchar_t>(cp437ToAscii(byte));
  }

  // Every way out restores the terminal: normal exits through the
  // destructor or restore(), std::exit and std::terminate through these
  // hooks, crashes through a handler limited to what is safe in a signal.
  Impl::live = impl_.get();
  static bool atExitRegistered = false;
  if (!atExitRegistered) {
    atExitRegistered = true;
    std::atexit([] {
      if (Impl::live != nullptr && Impl::live->active) {
        endwin();
        Impl::live->active = false;
      }
    });
  }
  t.previousTerminate = std::set_terminate([] {
    std::terminate_handler next = nullptr;
    if (Impl* liveTerminal = Impl::live; liveTerminal != nullptr) {
      next = liveTerminal->previousTerminate;
      if (liveTerminal->active) {
        endwin();
        liveTerminal->active = false;
      }
    }
    if (next != nullptr) next();
    std::abort();
  });
  if (haveModes) {
    g_emergency.fd = STDIN_FILENO;
    g_emergency.modes = original;
    std::string reset;
    for (const char* name : {"sgr0", "cnorm", "rmkx"}) reset += tputsBytes(capability(name));
    reset += mouseOffSequence();
    g_emergency.length = std::min(reset.size(), sizeof g_emergency.sequence);
    std::memcpy(g_emergency.sequence, reset.data(), g_emergency.length);
    g_emergency.armed = true;
    for (int signal : kFatalSignals) {
      // A handler already there (a sanitizer's, say) is left alone.
      if (isDefault(signal)) std::signal(signal, onFatalSignal);
    }
  }

  t.checkSize();
}

CursesTerminal::~CursesTerminal() { restore(); }

void CursesTerminal::restore() {
  Impl& t = *impl_;
  if (!t.active) return;
  t.active = false;
  g_emergency.armed = false;
  for (int signal : kFatalSignals) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler == onFatalSignal) {
      std::signal(signal, SIG_DFL);
    }
  }
  if (Impl::live == impl_.get()) {
    Impl::live = nullptr;
    std::set_terminate(t.previousTerminate);
  }

  // The shell's prompt comes on the line below the last row with text, so
  // the last screen stays on view above it.
  int nextRow = 0;
  if (t.tooSmall) {
    nextRow = t.tooSmallRows;
  } else {
    // A 24-row window hides row 1; at the end it is shown again when row 25
    // holds nothing (">END DUEMARK" must be seen after the exit).
    const WindowView last = viewAtExit({true, t.hiddenRows}, t.shown);
    if (last.hiddenRows != t.hiddenRows) {
      t.hiddenRows = last.hiddenRows;
      erase();
      t.drawAll();
      refresh();
    }
    nextRow = std::max(0, rowsInUse(t.shown) - t.hiddenRows);
  }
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
  Impl& t = *impl_;
  if (!t.active) return;
  if (t.tooSmall) {
    t.shown = cells;  // shown in full once the window is large enough
    return;
  }
  if (!t.shownOnTerminal) {
    t.shown = cells;
    t.drawAll();
  } else {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      if (!(cells[i] == t.shown[i])) {
        t.shown[i] = cells[i];
        t.drawCell(i, cells[i]);
      }
    }
  }
  refresh();
}

bool CursesTerminal::readInput(int timeoutMs, std::deque<Keystroke>& keys) {
  Impl& t = *impl_;
  if (!t.active || stopRequested()) return false;
  bool breakPressed = false;
  // Keys curses has already read ahead (while telling Escape from a
  // sequence) are not seen by poll, so take them first.
  bool any = t.drain(keys, breakPressed);
  // Polled even when the caller will not wait: a terminal that is gone
  // shows only here (curses reads its end of file as "no key"), and a loop
  // that asks without waiting would otherwise ask for ever.
  if (!any && !stopRequested()) {
    struct pollfd input {STDIN_FILENO, POLLIN, 0};
    // A signal ends the wait at once (EINTR): the stop flag, or SIGWINCH,
    // which curses turns into KEY_RESIZE below.
    const int ready = poll(&input, 1, std::max(timeoutMs, 0));
    if (ready != 0) any = t.drain(keys, breakPressed);
    if (ready > 0) {
      if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
        t.inputGone();
      } else if (!any && ++t.emptyWakeups > 100) {
        t.inputGone();  // readable but never a byte: the terminal is gone
      }
    }
    if (any) t.emptyWakeups = 0;
  }
  return breakPressed;
}

void CursesTerminal::ringBell() {
  if (impl_->active) beep();
}

bool CursesTerminal::stopRequested() const { return g_stopSignal != 0; }

void installStopSignals() {
  if (g_stopPipe[0] < 0 && pipe2(g_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    g_stopPipe[0] = g_stopPipe[1] = -1;  // waits then end only by their time limit
  }
  struct sigaction action {};
  action.sa_sigaction = onStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_SIGINFO;  // no SA_RESTART: the key wait must end at once
  // Installed even where the signal was ignored: a job started in the
  // background of a script ignores SIGINT and SIGQUIT, and a window that
  // closes must end the run all the same.
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT}) sigaction(signal, &action, nullptr);
  // Every other signal that would end the process; one that the parent
  // chose to ignore stays ignored, as it would not end the run.
  auto install = [&action](int signal) {
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) == 0 && current.sa_handler != SIG_IGN) {
      sigaction(signal, &action, nullptr);
    }
  };
  for (int signal : {SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF,
                     SIGIO, SIGPWR, SIGSTKFLT}) {
    install(signal);
  }
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) install(signal);
}

int stopSignal() { return g_stopSignal; }

int stopSignalFd() { return g_stopPipe[0]; }

}  // namespace duemark
