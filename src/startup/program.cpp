/*
 * Turns the command line into one run and its exit status, with a guard for exceptions around it.
 * Help, version and argument errors are answered first; then the process moves to the working
 * directory, because the data files are opened relative to it. Reports, publishing, syncing and
 * adding return from there. What remains is the full screen, which takes the lock and reads the
 * bills before it opens the terminal. When the screens end, the terminal is restored, finishRun
 * settles the run, and only then are its messages printed.
 */
#include "startup/program.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "app/saving.h"
#include "app/screen_loop.h"
#include "app/session.h"
#include "console/terminal_text.h"
#include "ledger/data_file.h"
#include "reports/data_reading.h"
#include "startup/add_command.h"
#include "startup/command_line.h"
#include "startup/command_reports.h"
#include "startup/first_run_hint.h"
#include "startup/kept_until_exit.h"
#include "startup/locked_start.h"
#include "startup/publish_launch.h"
#include "startup/sync_command.h"
#include "system/failure.h"
#include "system/file_store.h"
#include "system/lp_printer.h"
#include "system/payment_file.h"
#include "system/system_clock.h"
#include "terminal/curses_terminal.h"

#ifndef DUEMARK_VERSION
// Used when the build defines no version; --version prints it and the calendar export receives it.
#define DUEMARK_VERSION "dev"
#endif

namespace duemark {

namespace {

// The ranges and defaults are written out by hand here, not built from constants such as kMaxDays
// and kDefaultDueDays, so a changed limit or option has to be changed in this text as well.
constexpr const char* kHelp =
    "Usage: duemark [-C DIR] [--due[=DAYS] | --paid[=DAYS] | --export=ledger |\n"
    "                         --export=ics [--remind=DAYS]]\n"
    "       duemark [-C DIR] --due[=DAYS] [--balance=AMOUNT] [--format=json|csv]\n"
    "       duemark [-C DIR] --paid[=DAYS] --format=json\n"
    "       duemark [-C DIR] --publish=URL [--remind=DAYS] [--cacert=FILE]\n"
    "       duemark [-C DIR] --sync=URL [--remind=DAYS] [--cacert=FILE]\n"
    "       duemark [-C DIR] --add NAME AMOUNT DATE [--every=RULE --times=N]\n"
    "Keeps a record of unpaid bills in DUEMARK.DTA in the current directory and\n"
    "shows them on a four-week calendar in a full-screen 80x25 colour terminal.\n"
    "A bill marked paid is recorded in DUEMARK.PAID beside it when 0 saves.\n"
    "\n"
    "  -C, --directory=DIR  work on DIR/DUEMARK.DTA, as if started in DIR\n"
    "      --due[=DAYS]     list the bills past due and those due in the next DAYS\n"
    "                       days (0 to 3650, default 7), then the totals\n"
    "      --paid[=DAYS]    list the payments of the last DAYS days (0 to 3650,\n"
    "                       default 31), newest first, then their sum\n"
    "      --format=json    with --due or --paid: the same report as one JSON\n"
    "                       document, for programs (--format=csv: --due as CSV)\n"
    "      --balance=AMOUNT with --due: the money left after each bill from AMOUNT\n"
    "                       (as --add takes it, or below zero with a '-'), and the\n"
    "                       lowest balance and its day; status 1 below zero\n"
    "      --export=ics     write the outstanding bills to standard output as an\n"
    "                       iCalendar file, an all-day event per bill with an\n"
    "                       alarm three days before it is due; a bill paid in the\n"
    "                       last 31 days as its event, cancelled\n"
    "      --remind=DAYS    with --export=ics, --publish or --sync: each alarm DAYS\n"
    "                       days before the due day (0 to 60; 0: no alarms)\n"
    "      --export=ledger  write the payments as a journal for hledger or ledger\n"
    "      --publish=URL    mirror the --export=ics events into the CalDAV calendar\n"
    "                       at URL, changing and deleting only the events it made;\n"
    "                       the login comes from ~/.netrc (or the file $NETRC names)\n"
    "      --sync=URL       keep the bills as the CalDAV task list at URL: a task\n"
    "                       ticked there pays its bill here (recorded and saved\n"
    "                       first, when it still says what the bill says), then\n"
    "                       the list is brought up to date\n"
    "      --cacert=FILE    with --publish or --sync: trust the authority in FILE\n"
    "                       (PEM)\n"
    "      --add NAME AMOUNT DATE\n"
    "                       add a bill (NAME 1 to 3 letters, AMOUNT up to six digits\n"
    "                       and one point, DATE as YYYY-MM-DD or as the date field\n"
    "                       takes it) and print it as --due does; one already there\n"
    "                       unpaid is not added again\n"
    "      --every=RULE --times=N\n"
    "                       with --add: N bills in all (1 to 120), a week,\n"
    "                       fortnight, month, quarter or year apart, none after 2079\n"
    "  -h, --help           show this text and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "--due, --paid, --export and --publish leave the terminal alone and may run\n"
    "beside the full screen; --add and --sync take the directory's lock, so they\n"
    "are refused (status 1) while the full screen runs there. Exit status: 0; 1\n"
    "when --due lists a bill past due (due today or earlier) or its balance goes\n"
    "below zero, a --publish or --sync request failed, a --sync tick no longer\n"
    "matches its bill or --add cannot add; 2 on an error.\n"
    "\n"
    "Without -C, a DUEMARK_DIR that is set and not empty names the directory to\n"
    "work in, for the full screen and every option.\n"
    "\n"
    "Examples:\n"
    "  duemark -C ~/bills                  the calendar of ~/bills/DUEMARK.DTA\n"
    "  duemark --due=3                     what is due in the next three days\n"
    "  duemark -C ~/bills --due || true    a line for ~/.bashrc: the bills at login\n"
    "  duemark --export=ics >bills.ics     a file to import into a calendar\n"
    "  duemark --export=ics --remind=7 >bills.ics\n"
    "                                      the same, each alarm a week ahead\n"
    "  duemark --paid=365                  what was paid in the last year\n"
    "  duemark --due=14 --balance=600      will $600 last the next two weeks?\n"
    "  duemark --due --format=json | jq -r '.totals.total_due_shown'\n"
    "                                      the total due, for a status bar\n"
    "  duemark --export=ledger >paid.journal && hledger -f paid.journal balance\n"
    "  0 8 * * * duemark -C ~/bills --due  a crontab line: the report by mail at 8\n"
    "  export DUEMARK_DIR=~/bills          in ~/.profile: those bills from anywhere\n"
    "  duemark --publish=https://dav.example.net/alice/bills/\n"
    "                                      the bills on a CalDAV calendar\n"
    "  duemark --sync=https://dav.example.net/alice/bill-tasks/\n"
    "                                      paid from the phone: a task list\n"
    "  duemark --add RNT 450 2027-01-31 --every=month --times=12\n"
    "                                      a year of rent, 31 Jan, 28 Feb, 31 Mar...\n"
    "\n"
    "At the menu, 1-8 show a calendar page, 9 prints the outstanding bills\n"
    "through lp, 0 saves and quits. On a page, R repeats a bill (weekly to\n"
    "yearly). Ctrl-\\ is the break key.\n";

bool dataFileHere() {
  // lstat does not follow links, so a symbolic link counts as a data file even when its target is
  // gone. Any error, not just a missing file, counts as none here.
  struct stat file {};
  return ::lstat(kDataFileName, &file) == 0;
}

// Empty when it cannot be had.
std::string currentDirectory() {
  char here[PATH_MAX];
  return ::getcwd(here, sizeof here) != nullptr ? here : "";
}

// The order of the steps is the contract: each action returns as soon as it has what it needs, and
// code added lower down runs only for the actions that have not returned yet.
int runUnguarded(int argc, char** argv) {
  const CommandLine line = parseCommandLine(argc, argv);
  // Answered before the directory is changed, so --help and --version work even when DUEMARK_DIR
  // names a directory that does not exist.
  switch (line.action) {
    case CommandLine::Action::Error:
      return fail(kExitError, line.error.message() + "\nTry 'duemark --help'.");
    case CommandLine::Action::Help:
      std::fputs(kHelp, stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("duemark %s\n", DUEMARK_VERSION);
      return 0;
    default:
      break;
  }
  // A relative --cacert names a file from where the program was started.
  std::string startDirectory;
  // Has to come before the fchdir below, after which getcwd would give the bills' directory.
  // Started in /home/u with -C bills, it keeps /home/u. For the other actions the string stays
  // empty.
  if (line.action == CommandLine::Action::Publish || line.action == CommandLine::Action::Sync)
    startDirectory = currentDirectory();
  // Before the lock and the read, so that both happen in DIR. Opened first,
  // so a directory that cannot be read is refused here too, not later as a
  // lock on ".".
  const WorkDirectory directory = workDirectory(line, std::getenv("DUEMARK_DIR"));
  // An empty path means staying where the program was started. With -C /a and DUEMARK_DIR=/b the
  // run works in /a.
  if (!directory.path.empty()) {
    // O_DIRECTORY makes the open fail on anything but a directory, and O_CLOEXEC keeps the
    // descriptor from a program started by exec.
    const int fd = ::open(directory.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // fchdir is tried only on an opened descriptor, so errno belongs to whichever call failed.
    if (fd < 0 || ::fchdir(fd) != 0) {
      // Copied before the close below, which may overwrite errno.
      const std::string why = std::strerror(errno);
      if (fd >= 0) ::close(fd);
      return fail(kExitError, "cannot change to the directory " +
                                  quotedText(directory.path, std::string::npos) +
                                  (directory.fromEnvironment ? " (DUEMARK_DIR)" : "") + ": " + why);
    }
    ::close(fd);
  }
  // From here on, relative names such as FileStore(".") mean the chosen directory. The reports
  // return before startLockedRun, so a full screen holding the lock does not refuse them.
  if (line.action == CommandLine::Action::Due)
    return runDueReport(line.dueDays, line.reportFormat, line.balance);
  if (line.action == CommandLine::Action::Paid)
    return runPaidReport(line.paidDays, line.reportFormat);
  if (line.action == CommandLine::Action::Export) {
    return line.exportFormat == CommandLine::ExportFormat::Journal
               ? runLedgerExport()
               : runCalendarExport(DUEMARK_VERSION, line.remindDays);
  }
  if (line.action == CommandLine::Action::Publish)
    return runPublisher(line.publishUrl, line.caFile, line.remindDays, startDirectory);
  if (line.action == CommandLine::Action::Sync)
    return runSyncCommand(line.publishUrl, line.caFile, line.remindDays, startDirectory);
  // Returns before the LockedRun below is made, so the add command does not meet a lock already
  // held by its own process.
  if (line.action == CommandLine::Action::Add) return runAddCommand(line.add);

  // A run told no directory that finds no bills is likely a first one.
  const bool firstHere = directory.path.empty() && !dataFileHere();
  // Comes before stopSignalFd() is handed to the printer and before the terminal changes its
  // modes.
  installStopSignals();
  // Declared before the printer, terminal and session, so it is destroyed after them, and the
  // directory's lock is held through the save in finishRun.
  LockedRun run;
  // startLockedRun has already said why, so only the status is left to give.
  if (!startLockedRun(run)) return kExitRefused;

  LpPrinter printer(stopSignalFd(), LpPrinter::kTimeLimit, STDIN_FILENO);
  CursesTerminal terminal;
  // The bills were read before this point, so a data file that cannot be read is reported while
  // the terminal is still in its normal modes. Returning here releases the lock with run.
  if (const Result opened = terminal.open(); !opened.ok()) {
    return fail(kExitRefused, opened.message());
  }
  // The bills move into the session: from here session.bills is the table to use, and run.bills
  // must not be read again.
  Session session(terminal, run.clock, run.store, run.payments, printer, run.today,
                  std::move(run.bills));
  session.console.setColor(7, 1);
  // Returns when the screens are over; why they ended is kept in the console and read below as
  // endReason().
  runScreens(session);
  // The terminal first: after SIGHUP it may be gone, and a save that fails
  // or takes long must find it back in its modes all the same.
  terminal.restore();
  // Needs the session whole, bills included, so nothing may be moved out of it earlier. The end
  // reason and the stop signal are passed separately, and the status and message come back
  // together.
  const RunEnd end = finishRun(session, session.console.endReason(), stopSignal());
  // The last use of the bills: the save is behind, and giving up the table here spares freeing its
  // rows one by one.
  keepUntilExit(std::move(session.bills));
  // The terminal is already restored, so the message lands on the normal screen. A message also
  // means the first-run hint is skipped.
  if (!end.message.empty()) return fail(end.status, end.message);
  // firstHere was settled before the run, while dataFileHere() looks again after finishRun. A
  // first run that saved its bills is told where they are; one that quit without saving is told
  // that none were saved. An unknown current directory gives no hint, as there would be no path to
  // name.
  if (const std::string here = currentDirectory(); firstHere && end.status == 0 && !here.empty())
    say(firstRunHint(here, dataFileHere()));
  return end.status;
}

}  // namespace

int runProgram(int argc, char** argv) {
  // Out of memory anywhere, at start-up too, and any other failure that the
  // library reports by throwing, end with a message and the terminal
  // restored (by the terminal's destructor), never with an abort.
  try {
    // Unwinding destroys the locals of runUnguarded before a handler below runs, so the terminal
    // is restored and the lock released by the time the message is printed.
    return runUnguarded(argc, argv);
  } catch (const std::bad_alloc&) {
    // This handler has to stand first: bad_alloc derives from std::exception, and the general one
    // would otherwise take it and print "internal error". The exception is caught by reference,
    // without a copy.
    return fail(kExitRefused,
                std::string("out of memory; ") + kDataFileName + " was left as it was");
  } catch (const std::exception& error) {
    return fail(kExitRefused, std::string("internal error: ") + error.what());
  }
}

}  // namespace duemark
