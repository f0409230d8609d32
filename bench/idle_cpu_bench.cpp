// The real terminal layer on a pseudo-terminal (TERM=xterm-256color,
// LANG=C.UTF-8, 80x25): a child process runs CursesTerminal under the real
// TextConsole and this program plays the terminal.
//
//   IdlePollLoop     pollKey in a loop with nothing typed for a few seconds:
//                    cpu_percent is the child's user+system time over the
//                    wall time, as a share of one core.
//   KeyLatency       one typed key until pollKey has returned it (the time of
//                    an iteration); the child waits in 50 ms slices, so a
//                    figure far below 50 ms shows the wait ends on input.
//   BytesPerChange   bytes sent to the terminal when one cell changes.

#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/text_console.h"
#include "system/system_clock.h"
#include "terminal/curses_terminal.h"

namespace duemark {
namespace {

using Steady = std::chrono::steady_clock;

// A child on a fresh pseudo-terminal; `report` is a pipe back to us.
class PtyChild {
 public:
  explicit PtyChild(const std::function<int(int report)>& body) {
    int fds[2];
    if (pipe(fds) != 0) std::abort();
    struct winsize size {};
    size.ws_row = 25;
    size.ws_col = 80;
    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) std::abort();
    if (pid_ == 0) {
      close(fds[0]);
      setenv("TERM", "xterm-256color", 1);
      setenv("LANG", "C.UTF-8", 1);
      unsetenv("LC_ALL");
      _exit(body(fds[1]));
    }
    close(fds[1]);
    report_ = fds[0];
  }
  ~PtyChild() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    close(master_);
    close(report_);
  }

  void type(char key) {
    if (write(master_, &key, 1) != 1) std::abort();
  }

  // Reads the terminal output (counted) until `n` report bytes arrived.
  std::string awaitReport(std::size_t n) {
    std::string got;
    while (got.size() < n) {
      struct pollfd fds[2] = {{master_, POLLIN, 0}, {report_, POLLIN, 0}};
      if (poll(fds, 2, 10'000) <= 0) std::abort();
      char buffer[8192];
      if (fds[0].revents & POLLIN) {
        const ssize_t r = read(master_, buffer, sizeof buffer);
        if (r > 0) outputBytes_ += static_cast<std::size_t>(r);
      }
      if (fds[1].revents & POLLIN) {
        const ssize_t r = read(report_, buffer, n - got.size());
        if (r <= 0) std::abort();
        got.append(buffer, static_cast<std::size_t>(r));
      }
    }
    return got;
  }

  // Drains output for a while, counting it.
  void drainFor(int ms) {
    const auto end = Steady::now() + std::chrono::milliseconds(ms);
    char buffer[8192];
    while (Steady::now() < end) {
      struct pollfd fd {
        master_, POLLIN, 0
      };
      if (poll(&fd, 1, 5) > 0) {
        const ssize_t r = read(master_, buffer, sizeof buffer);
        if (r > 0) outputBytes_ += static_cast<std::size_t>(r);
      }
    }
  }

  std::size_t outputBytes() const { return outputBytes_; }

 private:
  pid_t pid_ = -1;
  int master_ = -1;
  int report_ = -1;
  std::size_t outputBytes_ = 0;
};

void say(int fd, const void* data, std::size_t size) {
  if (write(fd, data, size) != static_cast<ssize_t>(size)) _exit(3);
}

double cpuSeconds() {
  struct rusage usage {};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void IdlePollLoop(benchmark::State& state) {
  const double seconds = static_cast<double>(state.range(0));
  for (auto _ : state) {
    PtyChild child([seconds](int report) {
      CursesTerminal terminal;
      if (!terminal.open().ok()) return 1;
      SystemClock clock;
      TextConsole console(terminal, clock);
      console.setColor(7, 1);
      console.clearScreen();
      console.write("IDLE");
      console.present();
      say(report, "r", 1);
      const double cpuBefore = cpuSeconds();
      const double start = clock.seconds();
      long passes = 0;
      while (clock.seconds() - start < seconds) {
        console.pollKey();
        ++passes;
      }
      const double figures[3] = {cpuSeconds() - cpuBefore, clock.seconds() - start,
                                 static_cast<double>(passes)};
      say(report, figures, sizeof figures);
      terminal.restore();
      return 0;
    });
    child.awaitReport(1);
    child.drainFor(200);  // the first screen, still on its way
    const std::size_t bytesBefore = child.outputBytes();
    const std::string raw = child.awaitReport(3 * sizeof(double));
    double figures[3];
    std::memcpy(figures, raw.data(), sizeof figures);
    state.SetIterationTime(figures[1]);
    state.counters["cpu_percent"] = 100.0 * figures[0] / figures[1];
    state.counters["polls_per_second"] = figures[2] / figures[1];
    state.counters["idle_output_bytes"] = static_cast<double>(child.outputBytes() - bytesBefore);
  }
}
BENCHMARK(IdlePollLoop)->Arg(3)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The child answers each key with one report byte as soon as pollKey gave it.
int answerKeys(int report) {
  CursesTerminal terminal;
  if (!terminal.open().ok()) return 1;
  SystemClock clock;
  TextConsole console(terminal, clock);
  console.present();
  say(report, "r", 1);
  for (;;) {
    const std::string key = console.pollKey();
    if (key.empty()) continue;
    if (key == "q") break;
    say(report, key.data(), 1);
  }
  terminal.restore();
  return 0;
}

void KeyLatency(benchmark::State& state) {
  PtyChild child(answerKeys);
  child.awaitReport(1);
  for (auto _ : state) {
    // Type at an arbitrary point of the child's 50 ms wait.
    child.drainFor(7);
    const auto start = Steady::now();
    child.type('k');
    child.awaitReport(1);
    state.SetIterationTime(std::chrono::duration<double>(Steady::now() - start).count());
  }
}
BENCHMARK(KeyLatency)->Iterations(100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BytesPerChange(benchmark::State& state) {
  PtyChild child([](int report) {
    CursesTerminal terminal;
    if (!terminal.open().ok()) return 1;
    SystemClock clock;
    TextConsole console(terminal, clock);
    console.setColor(7, 1);
    console.clearScreen();
    console.write("FIRST SCREEN");
    console.present();
    say(report, "r", 1);
    int column = 1;
    for (;;) {
      const std::string key = console.pollKey();
      if (key.empty()) continue;
      if (key == "q") break;
      // One cell changes; the console presents it when it next waits.
      console.moveTo(12, column);
      console.setColor(key == "a" ? 6 : 3, 1);
      console.write("\x04");
      column = column % 80 + 1;
      console.present();
      say(report, "d", 1);
    }
    terminal.restore();
    return 0;
  });
  child.awaitReport(1);
  child.drainFor(50);
  std::size_t bytes = 0;
  bool flip = false;
  for (auto _ : state) {
    const std::size_t before = child.outputBytes();
    child.type((flip = !flip) ? 'a' : 'b');
    child.awaitReport(1);
    child.drainFor(2);
    bytes += child.outputBytes() - before;
  }
  state.counters["bytes_per_change"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BytesPerChange)->Iterations(200);

}  // namespace
}  // namespace duemark
