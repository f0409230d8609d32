// Drawing one calendar page and loading the data file, for tables of 100,
// 10,000 and 100,000 bills. The page walks the table once for its 28 cells.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_tables.h"
#include "calendar/calendar_page.h"
#include "calendar/cell_bills.h"
#include "console/text_console.h"
#include "dates/date_rules.h"
#include "ledger/bill_table.h"
#include "ledger/data_file.h"
#include "system/file_store.h"

namespace duemark {
namespace {

class NullPort : public ConsolePort {
 public:
  void present(const ScreenCells&) override {}
  bool readInput(int, std::deque<Keystroke>&) override { return false; }
  void ringBell() override {}
  bool stopRequested() const override { return false; }
};

class FixedClock : public Clock {
 public:
  double seconds() override { return 0; }
  void sleepSeconds(double) override {}
  std::string systemDate() override { return "02-10-2026"; }
};

constexpr CalendarDate kFirstDay{2, 1, 2026};
constexpr CalendarDate kToday{2, 10, 2026};

void BM_DrawCalendarPage(benchmark::State& state) {
  const BillTable table =
      makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  NullPort port;
  FixedClock clock;
  TextConsole console(port, clock);
  for (auto _ : state) {
    console.setColor(7, 1);
    console.clearScreen();
    benchmark::DoNotOptimize(drawCalendarPage(console, table, kFirstDay, kToday));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawCalendarPage)
    ->ArgsProduct({{100, 10'000, 100'000}, {1, 100}})
    ->Unit(benchmark::kMicrosecond);

// The same 28 cells listed by walking the whole table once per cell, as a
// redraw of one cell does: what the page's single pass saves.
void BM_ListEveryCellFromWholeTable(benchmark::State& state) {
  const BillTable table =
      makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  NullPort port;
  FixedClock clock;
  TextConsole console(port, clock);
  for (auto _ : state) {
    console.setColor(7, 1);
    console.clearScreen();
    CalendarDate date = kFirstDay;
    for (int cell = 0; cell < 28; ++cell, date = nextDay(date))
      listCellBills(console, table, date, kLabelRows[cell / 7], kLabelColumns[cell % 7], kToday);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ListEveryCellFromWholeTable)
    ->ArgsProduct({{100, 10'000, 100'000}, {1, 100}})
    ->Unit(benchmark::kMicrosecond);

void BM_LoadBills(benchmark::State& state) {
  const std::string file =
      savedBytes(makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  for (auto _ : state) {
    ByteView bytes(file);
    BillTable table = loadBills(bytes);
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
}
BENCHMARK(BM_LoadBills)->ArgsProduct({{100, 10'000, 100'000}, {1}})->Unit(benchmark::kMicrosecond);

// The file written from the table, as a save writes it: every number of
// every bill as text.
void BM_SaveBills(benchmark::State& state) {
  const BillTable table =
      makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  for (auto _ : state) benchmark::DoNotOptimize(savedBytes(table));
}
BENCHMARK(BM_SaveBills)->Args({100'000, 1})->Unit(benchmark::kMicrosecond);

// The same file read from disk (the page cache) a block at a time through
// the file store, as the program loads it.
void BM_LoadBillsFromFile(benchmark::State& state) {
  const std::string file =
      savedBytes(makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  char directory[] = "/tmp/duemark-bench.XXXXXX";
  if (mkdtemp(directory) == nullptr) {
    state.SkipWithError("no temporary directory");
    return;
  }
  const std::string path = std::string(directory) + "/" + kDataFileName;
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  FileStore store(directory);
  for (auto _ : state) {
    BillTable table;
    store.readWith([&table](ByteSource& bytes) { table = loadBills(bytes); });
    benchmark::DoNotOptimize(table.rows.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(file.size()));
  std::remove(path.c_str());
  rmdir(directory);
}
BENCHMARK(BM_LoadBillsFromFile)->Args({100'000, 1})->Unit(benchmark::kMicrosecond);

// What start-up and the first page cost together.
void BM_LoadAndDraw(benchmark::State& state) {
  const std::string file =
      savedBytes(makeTable(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  NullPort port;
  FixedClock clock;
  TextConsole console(port, clock);
  for (auto _ : state) {
    ByteView bytes(file);
    const BillTable table = loadBills(bytes);
    console.setColor(7, 1);
    console.clearScreen();
    benchmark::DoNotOptimize(drawCalendarPage(console, table, kFirstDay, kToday));
  }
}
BENCHMARK(BM_LoadAndDraw)
    ->ArgsProduct({{100, 10'000, 100'000}, {1, 100}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace duemark
