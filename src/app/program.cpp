#include "app/program.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "app/saving.h"
#include "app/screen_loop.h"
#include "app/session.h"
#include "dates/date_parser.h"
#include "ledger/data_file.h"
#include "platform/curses_terminal.h"
#include "platform/file_store.h"
#include "platform/lp_printer.h"
#include "platform/system_clock.h"

#ifndef DUEMARK_VERSION
// A build may define its own, which must be a string literal or C string: it is printed with %s
// and also passed to the calendar export.
#define DUEMARK_VERSION "dev"
#endif

namespace duemark {

namespace {

constexpr const char* kHelp =
    "Usage: duemark\n"
    "Keeps a record of unpaid bills in DUEMARK.DTA in the current directory and\n"
    "shows them on a four-week calendar in a full-screen 80x25 colour terminal.\n"
    "\n"
    "  --help     show this text and exit\n"
    "  --version  show the version and exit\n"
    "\n"
    "At the menu, 1-8 show a calendar page, 9 prints the outstanding bills\n"
    "through lp, 0 saves and quits. Ctrl-\\ is the break key.\n";

int fail(const std::string& message) {
  std::fprintf(stderr, "duemark: %s\n", message.c_str());
  return 1;
}

int runUnguarded(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::fputs(kHelp, stdout);
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("duemark %s\n", DUEMARK_VERSION);
      return 0;
    }
  }

  installStopSignals();
  FileStore store(".");
  DirectoryLock lock(store.lockDirectory());
  if (!lock.held()) return fail(lock.error());
  store.removeStaleTemporaries();

  SystemClock clock;
  const std::string systemDate = clock.systemDate();
  ParsedDate today = parseDate(systemDate, false);
  if (!today.ok) {
    return fail("the system date " + systemDate +
                " is outside the years 1980 to 2079 that the calendar can show");
  }

  FileRead file = store.read();
  if (file.status == FileRead::Status::Error) return fail(file.error);
  BillTable bills = file.status == FileRead::Status::Ok ? loadBills(file.bytes) : BillTable{};

  LpPrinter printer(stopSignalFd());
  CursesTerminal terminal;
  try {
    Session session(terminal, clock, store, printer, today.date, std::move(bills));
    session.console.setColor(7, 1);
    runScreens(session);
    // The terminal first: after SIGHUP it may be gone, and a save that
    // fails or takes long must find it back in its modes all the same.
    terminal.restore();
    const RunEnd end = finishRun(session, session.console.endReason(), stopSignal());
    if (!end.message.empty()) fail(end.message);
    return end.status;
  } catch (const std::bad_alloc&) {
    throw;  // said below, once the terminal is restored
  } catch (const std::exception& error) {
    terminal.restore();
    return fail(std::string("internal error: ") + error.what());
  }
}

}  // namespace

int runProgram(int argc, char** argv) {
  // Out of memory anywhere, at start-up too, ends with a message and the
  // terminal restored (by the terminal's destructor), never with an abort.
  try {
    return runUnguarded(argc, argv);
  } catch (const std::bad_alloc&) {
    return fail(std::string("out of memory; ") + kDataFileName + " was left as it was");
  }
}

}  // namespace duemark
