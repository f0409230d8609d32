// The command line's reports in process: the due report and the calendar
// export of 100 and 100,000 bills (the load is page_bench's).

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "bench_tables.h"
#include "reports/calendar_export.h"
#include "reports/due_report.h"

namespace duemark {
namespace {

constexpr CalendarDate kToday{2, 10, 2026};

// Ten years of bills, so that a week ahead lists a few and a year ahead many.
void BM_DueReport(benchmark::State& state) {
  const BillTable table = makeTable(static_cast<int>(state.range(0)), 10);
  const int days = static_cast<int>(state.range(1));
  for (auto _ : state) {
    std::string text;
    dueReport(table, kToday, days, true, {}, [&text](std::string_view piece) {
      text.append(piece);
      return true;
    });
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_DueReport)->ArgsProduct({{100, 100'000}, {7, 3650}})->Unit(benchmark::kMicrosecond);

void BM_CalendarExport(benchmark::State& state) {
  const BillTable table = makeTable(static_cast<int>(state.range(0)), 10);
  for (auto _ : state) {
    std::size_t bytes = 0;
    exportCalendar(table, "20260210T120000Z", "1.0", [&bytes](std::string_view piece) {
      bytes += piece.size();
      return true;
    });
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_CalendarExport)->Arg(100)->Arg(100'000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace duemark
