#pragma once
// What the kill -9 tests share: a folder of their own, a data file of many
// bills of which every hundredth has a name of its own, and a child that
// does the work and is killed at a moment drawn at random over it.

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "ledger/bill_table.h"

namespace duemark::test {

using KillClock = std::chrono::steady_clock;

inline constexpr int kKillBills = 20000;
inline constexpr int kKillMarked = 200;
inline constexpr int kKillStride = kKillBills / kKillMarked;  // every 100th bill is marked
inline constexpr int kKills = 120;

inline bool isKillMarked(int row) { return row % kKillStride == 0; }

// The marked bills are named `prefix` and their row, each its own; the
// others all "RNT".
inline std::string markedName(char prefix, int row) { return prefix + std::to_string(row); }

inline BillTable killTable(char prefix) {
  BillTable table;
  table.rows.clear();
  for (int i = 0; i < kKillBills; ++i) {
    appendBill(table, isKillMarked(i) ? markedName(prefix, i) : "RNT", 10 + i % 500,
               CalendarDate{1 + i % 12, 1 + i % 28, 1996 + i % 10});
  }
  return table;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A new folder under /tmp, removed with what it holds at the end.
class KillFolder {
 public:
  KillFolder() {
    char pattern[] = "/tmp/duemark-kill-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) throw std::runtime_error("no folder under /tmp");
    path_ = pattern;
  }
  ~KillFolder() { std::filesystem::remove_all(path_); }
  KillFolder(const KillFolder&) = delete;
  KillFolder& operator=(const KillFolder&) = delete;

  const std::string& path() const { return path_; }
  std::filesystem::path operator/(const char* name) const {
    return std::filesystem::path(path_) / name;
  }
  // Empty again, for the next run.
  void clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      std::filesystem::remove_all(entry.path());
  }

 private:
  std::string path_;
};

struct ChildRun {
  int status = 0;             // the exit status; -1 when killed
  KillClock::duration ran{};  // from the ready byte to the end
};

// Runs `work(ready)` in a child, which writes one byte to `ready` just
// before the work that is to be killed and ends with _exit; kills it
// `delay` after that byte came (none: lets it end).
template <typename Work>
ChildRun runChild(Work&& work, std::optional<KillClock::duration> delay) {
  int pipeFds[2];
  EXPECT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    work(pipeFds[1]);
    ::_exit(6);  // `work` ends the child itself
  }
  ::close(pipeFds[1]);
  char byte = 0;
  EXPECT_EQ(::read(pipeFds[0], &byte, 1), 1);
  ::close(pipeFds[0]);
  const auto start = KillClock::now();
  if (delay) {
    std::this_thread::sleep_for(*delay);
    ::kill(child, SIGKILL);
  }
  int status = 0;
  EXPECT_EQ(::waitpid(child, &status, 0), child);
  ChildRun run;
  run.ran = KillClock::now() - start;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// The moments of the kills: drawn (the same each time) over the longest
// whole run and a quarter past its end.
inline std::vector<std::chrono::microseconds> killMoments(KillClock::duration longest) {
  std::mt19937 random(20050309);
  std::uniform_int_distribution<long> moment(
      0, std::chrono::duration_cast<std::chrono::microseconds>(longest).count() * 5 / 4);
  std::vector<std::chrono::microseconds> moments;
  for (int kill = 0; kill < kKills; ++kill) moments.emplace_back(moment(random));
  return moments;
}

}  // namespace duemark::test
