/*
 * Writes the due report as JSON or CSV by sending one shared walk over the bills through a writer
 * object. dueJson and dueCsv each make a writer and hand it to walk(), which gets the bills in
 * date order, keeps the running balance and calls begin, row for the dated bills, undatedStart,
 * row for the undated ones, then end. A writer just appends to the string it is given; walk()
 * passes that text to the sink and clears it before the next call. JsonWriter depends on this
 * order, since it tracks commas and open arrays between calls.
 */
#include "reports/due_formats.h"

#include <cstdint>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "dates/date_texts.h"
#include "ledger/bills_by_date.h"
#include "ledger/event_uid.h"
#include "ledger/totals.h"
#include "reports/bill_texts.h"
#include "reports/due_report.h"
#include "reports/json_text.h"
#include "reports/running_balance.h"

namespace duemark {

namespace {

// Keeps the row number instead of copying the bill: walk() needs it both to reach the bill in the
// table and to look up its place for the UID.
struct Listed {
  std::uint32_t row;
  DaySlot slot;
  bool pastDue;
};

// One bill of the report, whichever way it is written.
struct DueRow {
  const Bill& bill;
  const Listed* dated;  // null for a bill without a real date
  // Views into strings that walk() reuses for the next bill, so a writer must copy what it keeps
  // beyond one row() call. All three are empty for an undated bill.
  std::string_view date, weekday, uid;
  int daysOff = 0;
  const RunningBalance* balance;  // after this bill; null without one
};

// undatedStart and end do nothing unless overridden. CSV relies on that: its undated lines follow
// straight after the dated ones and it writes no totals.
struct Writer {
  virtual ~Writer() = default;
  virtual void begin(std::string& out) = 0;
  virtual void row(std::string& out, const DueRow& due) = 0;
  virtual void undatedStart(std::string&) {}
  virtual void end(std::string&, const Totals&, const RunningBalance*) {}
};

// The string is built while the CellAmount temporary still lives, so no view into its text can
// outlast the statement.
std::string shownAmount(float amount) { return std::string(trimmed(CellAmount(amount).text())); }

// The walk both formats share: the bills as the text report lists them,
// with their UIDs and the balance after each.
bool walk(const BillTable& table, const CalendarDate& today, int days, std::optional<float> balance,
          const TextSink& write, Writer& writer, const RecordedUids& recorded) {
  std::vector<std::uint32_t> undated;
  const std::vector<Listed> dated = billsByDate<Listed>(
      table, addDays(today, days),
      [isPastDue = PastDueTest(today)](const Bill& bill, std::uint32_t row, DaySlot slot) {
        return Listed{row, slot, isPastDue(bill)};
      },
      undated);
  // Worked out from the whole table, not from the bills listed, and indexed by table row; the
  // length of the report therefore plays no part in a bill's UID.
  const std::vector<int> places = eventPlaces(table, false, recorded);
  std::optional<RunningBalance> left;
  if (balance) left.emplace(*balance, today);

  ReportText out(write);
  bool pastDue = false;
  const int todayNumber = dayNumberOf(today);
  DaySlot shown = 0;
  std::string date, weekday, compact, uid, text;
  writer.begin(text);
  out << text;
  bool first = true;
  for (const Listed& item : dated) {
    // The date texts are made once per day and shared by that day's bills. `first` is needed
    // because `shown` starts at 0, which a slot could equal, and the first bill would then be
    // written with empty texts.
    if (first || item.slot != shown) {
      first = false;
      shown = item.slot;
      const CalendarDate day = dateOfSlot(item.slot);
      date.clear();
      appendIsoDate(date, day);
      weekday = weekdayLetters(day);
      compact.clear();
      appendCompactDate(compact, day);
    }
    const Bill& bill = table.rows[item.row];
    uid.clear();
    appendEventUid(uid, compact, bill.name, places[item.row]);
    pastDue = pastDue || item.pastDue;
    // Paid before the row is written, so the writer sees the balance after this bill. What pay()
    // returns is not used here: the writers test the sign of the balance themselves.
    if (left) left->pay(bill.amount, item.slot);
    text.clear();
    writer.row(text, DueRow{bill, &item, date, weekday, uid, item.slot - todayNumber,
                            left ? &*left : nullptr});
    out << text;
    // When the sink wants no more, the walk ends without the remaining bills, the totals or the
    // closing text, and the result covers just the bills reached so far.
    if (!out.makeRoom()) return pastDue;
  }
  // Called even when there are no undated bills, because JSON has to close its "bills" array and
  // open the next one here.
  text.clear();
  writer.undatedStart(text);
  out << text;
  for (const std::uint32_t row : undated) {
    text.clear();
    writer.row(text, DueRow{table.rows[row], nullptr, {}, {}, {}, 0, nullptr});
    out << text;
    if (!out.makeRoom()) return pastDue;
  }
  text.clear();
  // The totals come from the whole table, so they need not match the sum of the bills listed
  // within `days`.
  writer.end(text, computeTotals(table, today), left ? &*left : nullptr);
  out << text;
  out.flush();
  // A balance that fell below zero counts like a past due bill, so this can be true when no listed
  // bill is past due.
  return pastDue || (left && left->belowZero());
}

struct JsonWriter : Writer {
  JsonWriter(const CalendarDate& today, int days, std::optional<float> start)
      : today(today), days(days), start(start) {}
  void begin(std::string& out) override {
    out += "{\"today\":\"";
    appendIsoDate(out, today);
    out += "\",\"days\":" + std::to_string(days) + ",\n\"bills\":[";
  }
  void row(std::string& out, const DueRow& due) override {
    // The comma goes before an object rather than after it, as a row can't tell whether another
    // follows.
    out += firstInList ? "\n{" : ",\n{";
    firstInList = false;
    if (due.dated != nullptr) {
      out += "\"date\":\"";
      out += due.date;
      out += "\",\"weekday\":\"";
      out += due.weekday;
      out += "\",";
    }
    out += "\"name\":";
    appendJsonString(out, due.bill.name);
    out += ",\"amount\":";
    appendJsonAmount(out, due.bill.amount);
    out += ",\"amount_shown\":\"" + shownAmount(due.bill.amount) + "\"";
    // An undated bill's object ends here: state, days_off, uid and balance all need a real date.
    if (due.dated == nullptr) {
      out += ",\"stored_date\":\"" + storedDate(due.bill) + "\"}";
      return;
    }
    out += due.dated->pastDue ? ",\"state\":\"past due\"" : ",\"state\":\"outstanding\"";
    out += ",\"days_off\":" + std::to_string(due.daysOff) + ",\"uid\":\"";
    out += due.uid;
    out += '"';
    if (due.balance != nullptr) {
      out += ',';
      figure(out, "balance", due.balance->left(), balanceText);
      // Tested on each row, so it stays true on later bills while the balance is still negative,
      // unlike the text report's mark, which is put just on the line that crosses zero.
      out += due.balance->left() < 0 ? ",\"below_zero\":true" : ",\"below_zero\":false";
    }
    out += '}';
  }
  void undatedStart(std::string& out) override {
    out += "\n],\n\"undated\":[";
    // Starts the comma rule afresh for the second array; otherwise its first object would follow a
    // stray comma.
    firstInList = true;
  }
  void end(std::string& out, const Totals& totals, const RunningBalance* balance) override {
    out += "\n],\n\"totals\":{";
    figure(out, "total_due", totals.totalDue);
    out += ',';
    figure(out, "past_due", totals.pastDue);
    out += '}';
    if (balance != nullptr && start) {
      out += ",\n\"balance\":{";
      figure(out, "start", *start, balanceText);
      out += ',';
      figure(out, "lowest", balance->lowest(), balanceText);
      out += ",\"lowest_on\":\"";
      appendIsoDate(out, dateOfSlot(balance->lowestDay()));
      out += "\"}";
    }
    out += "}\n";
  }
  // "key":NUMBER,"key_shown":"TEXT", the number read from the text, so
  // the two never disagree.
  static void figure(std::string& out, const char* key, double value,
                     std::string (*text)(double) = shownTotal) {
    // With key "past_due" and the text "$12.50" this writes
    // "past_due":12.50,"past_due_shown":"$12.50". Balances pass balanceText instead of the
    // default, which drops a leading "%".
    const std::string shown = text(value);
    out += '"';
    out += key;
    out += "\":";
    appendJsonMoney(out, shown);
    out += ",\"";
    out += key;
    out += "_shown\":\"" + shown + '"';
  }
  const CalendarDate today;
  const int days;
  const std::optional<float> start;
  bool firstInList = true;
};

struct CsvWriter : Writer {
  explicit CsvWriter(bool withBalance) : withBalance(withBalance) {}
  void begin(std::string& out) override {
    out += "date,weekday,name,amount,amount_shown,state,days_off,uid";
    if (withBalance) out += ",balance,balance_shown,below_zero";
    out += "\r\n";
  }
  void row(std::string& out, const DueRow& due) override {
    out += due.date;
    out += ',';
    out += due.weekday;
    out += ',';
    appendCsvName(out, due.bill.name);
    out += ',';
    // A number's text never holds a comma or a quote.
    std::string amount;
    appendJsonAmount(amount, due.bill.amount);
    // CSV has no null, so an amount that is not finite leaves its field empty; amount_shown still
    // carries the cell's text.
    out += amount == "null" ? "" : amount;
    out += ',' + shownAmount(due.bill.amount) + ',';
    out += due.dated == nullptr ? "no real date" : due.dated->pastDue ? "past due" : "outstanding";
    out += ',';
    if (due.dated != nullptr) out += std::to_string(due.daysOff);
    out += ',';
    out += due.uid;
    if (withBalance) {
      out += ',';
      if (due.balance != nullptr) {
        const std::string figure = balanceText(due.balance->left());
        appendJsonMoney(out, figure);
        out += ',' + figure + (due.balance->left() < 0 ? ",true" : ",false");
      } else {
        // With the comma already written this makes three, one for each balance column, so undated
        // lines keep the header's eleven fields.
        out += ",,";
      }
    }
    out += "\r\n";
  }
  const bool withBalance;
};

}  // namespace

bool dueJson(const BillTable& table, const CalendarDate& today, int days,
             std::optional<float> balance, const TextSink& write, const RecordedUids& recorded) {
  JsonWriter writer(today, days, balance);
  return walk(table, today, days, balance, write, writer, recorded);
}

bool dueCsv(const BillTable& table, const CalendarDate& today, int days,
            std::optional<float> balance, const TextSink& write, const RecordedUids& recorded) {
  // Settled once for the header and the lines alike, so the number of columns can't change within
  // one report.
  CsvWriter writer(balance.has_value());
  return walk(table, today, days, balance, write, writer, recorded);
}

}  // namespace duemark
