// The command-line side, start to exit: the built duemark runs --due,
// --export=ics with its alarms and without them (--remind=0) on a
// directory's data file, and --paid=3650 and --export=ledger on the record
// of payments in its subdirectory "payments" (of its own, so that the
// export's figures stay those of the bills alone), with standard output a
// pipe this driver
// drains (as a shell's pipe or command substitution would); and --add of
// one bill to a copy of the data file in "add", made afresh before each run
// (not timed) so that every run adds the bill and saves the file. With
// --floor, the floor program (bench/floor_report.c) runs the bills' reports
// and the --add too, in turn with duemark, and the median of the pairs'
// ratios is printed; with --payments-floor, bench/floor_payments.c does so
// for --paid=3650 and --export=ledger.
//
//   cli_measure PATH-TO-DUEMARK DIRECTORY [--runs N] [--floor PATH-TO-FLOOR]
//   cli_measure --write-payments N FILE
//
// Prints "name<TAB>value<TAB>unit" lines; scripts/bench.sh puts them in the
// table. The data file comes from `program_measure --write-data`, the record
// of payments from `--write-payments`: N payments, spread over the last 3000
// days, so that --paid=3650 lists them all.

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Run {
  double ms = 0;
  long bytes = 0;
  int status = -1;
  long maxRssKib = 0;
};

Run runOnce(const std::string& program, const std::string& directory,
            const std::vector<const char*>& options) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) std::exit(1);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addclose(&actions, pipeFds[1]);
  const std::string dirOption = "--directory=" + directory;
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>(dirOption.c_str())};
  for (const char* option : options) argv.push_back(const_cast<char*>(option));
  argv.push_back(nullptr);

  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0)
    std::exit(1);
  close(pipeFds[1]);
  static char buffer[1 << 16];
  for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) != 0;) {
    if (n > 0) run.bytes += n;
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  run.ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  close(pipeFds[0]);
  posix_spawn_file_actions_destroy(&actions);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.maxRssKib = usage.ru_maxrss;
  return run;
}

int writePayments(long count, const char* path) {
  using namespace std::chrono;
  std::FILE* out = std::fopen(path, "wb");
  if (out == nullptr) return 1;
  std::fputs("paid_on,due_on,name,amount,uid\r\n", out);
  const sys_days today = floor<days>(system_clock::now());
  const char* const names[] = {"RNT", "GAS", "ELC", "TEL", "CAR", "INS", "WAT", "A,B"};
  const char* const hex[] = {"524E54", "474153", "454C43", "54454C",
                             "434152", "494E53", "574154", "412C42"};
  const char* const amounts[] = {"450", "12.5", "99.99", "7", "1234.5"};
  for (long i = 0; i < count; ++i) {
    const year_month_day paid{today - days(3000 - 3000 * i / count)};
    const year_month_day due{sys_days(paid) - days(i % 5)};
    const auto n = static_cast<std::size_t>(i % 8);
    const char* name = names[n];
    std::fprintf(out, "%04d-%02u-%02u,%04d-%02u-%02u,%s%s%s,%s,%04d%02u%02u-%s-0@duemark\r\n",
                 int(paid.year()), unsigned(paid.month()), unsigned(paid.day()), int(due.year()),
                 unsigned(due.month()), unsigned(due.day()), n == 7 ? "\"" : "", name,
                 n == 7 ? "\"" : "", amounts[i % 5], int(due.year()), unsigned(due.month()),
                 unsigned(due.day()), hex[n]);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}

double quantile(std::vector<double> values, double q) {
  std::sort(values.begin(), values.end());
  return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

}  // namespace

void printFigures(const std::string& name, std::vector<double> ms, const Run& last) {
  std::printf("%s_ms\t%.2f\tms\n", name.c_str(), quantile(ms, 0.5));
  std::printf("%s_p90_ms\t%.2f\tms\n", name.c_str(), quantile(ms, 0.9));
  std::printf("%s_bytes\t%ld\tbytes\n", name.c_str(), last.bytes);
  std::printf("%s_peak_rss_kib\t%ld\tKiB\n", name.c_str(), last.maxRssKib);
}

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-payments")
    return writePayments(std::atol(argv[2]), argv[3]);
  const auto usage = [] {
    std::fprintf(stderr,
                 "usage: cli_measure PATH-TO-DUEMARK DIRECTORY [--runs N] [--floor PATH]"
                 " [--payments-floor PATH]\n");
    return 2;
  };
  if (argc < 3) return usage();
  const std::string program = argv[1], directory = argv[2];
  int runs = 20;
  std::string floor, paymentsFloor;
  for (int i = 3; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--runs")
      runs = std::max(1, std::atoi(argv[i + 1]));
    else if (option == "--floor")
      floor = argv[i + 1];
    else if (option == "--payments-floor")
      paymentsFloor = argv[i + 1];
    else
      return usage();
  }
  struct Case {
    const char* name;
    std::vector<const char*> options;
    int okStatus;  // --due exits 1 when something is past due
    const std::string& where;
    bool onCopy = false;                 // the run changes the file: on a fresh copy each time
    const std::string* floor = nullptr;  // the floor program that writes it too
  };
  // export_ics is the export without alarms, the same bytes as before they
  // came, so that its figure compares with the earlier ones.
  const std::string payments = directory + "/payments";
  const std::string copy = directory + "/add";
  std::filesystem::create_directories(copy);
  const auto freshCopy = [&] {
    std::filesystem::copy_file(directory + "/DUEMARK.DTA", copy + "/DUEMARK.DTA",
                               std::filesystem::copy_options::overwrite_existing);
  };
  const Case cases[] = {
      {"due", {"--due"}, 1, directory, false, &floor},
      {"export_ics", {"--export=ics", "--remind=0"}, 0, directory, false, &floor},
      {"export_ics_alarms", {"--export=ics"}, 0, directory, false, &floor},
      {"paid", {"--paid=3650"}, 0, payments, false, &paymentsFloor},
      {"ledger", {"--export=ledger"}, 0, payments, false, &paymentsFloor},
      {"add", {"--add", "NEW", "12.34", "2026-12-31"}, 0, copy, true, &floor},
  };
  for (const Case& c : cases) {
    std::vector<double> ms, floorMs, ratios;
    Run last, floorLast;
    const bool floored = c.floor != nullptr && !c.floor->empty();
    if (c.onCopy) freshCopy();
    // The files and the programs into the page cache.
    runOnce(program, c.where, c.options);
    if (c.onCopy) freshCopy();
    if (floored) runOnce(*c.floor, c.where, c.options);
    for (int i = 0; i < runs; ++i) {
      if (c.onCopy) freshCopy();
      last = runOnce(program, c.where, c.options);
      if (last.status != c.okStatus && last.status != 0) {
        std::fprintf(stderr, "cli_measure: %s exited with %d\n", c.name, last.status);
        return 1;
      }
      ms.push_back(last.ms);
      if (!floored) continue;
      if (c.onCopy) freshCopy();
      floorLast = runOnce(*c.floor, c.where, c.options);
      if (floorLast.status != last.status) {
        std::fprintf(stderr, "cli_measure: the floor's %s exited with %d\n", c.name,
                     floorLast.status);
        return 1;
      }
      floorMs.push_back(floorLast.ms);
      ratios.push_back(last.ms / floorLast.ms);
    }
    printFigures(std::string("cli_") + c.name, ms, last);
    if (!floored) continue;
    printFigures(std::string("cli_floor_") + c.name, floorMs, floorLast);
    std::printf("cli_%s_floor_ratio\t%.3f\tx\n", c.name, quantile(ratios, 0.5));
  }
  return 0;
}
