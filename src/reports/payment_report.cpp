/*
 * Turns the payment record into text for the shell. The paid report picks and orders payments
 * through recentPayments, which hands back places in the record rather than copies, and adds up
 * just those. The journal walks the whole record in its own order, taking account names from
 * accountPart and amounts from journalAmount.
 */
#include "reports/payment_report.h"

#include <algorithm>
#include <cstdio>

#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

bool isLetterOrDigit(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// The amount as a plain decimal both programs read: the cents a cell
// shows, or, for one too wide for a cell ("%$123.46E+05"), printf's.
std::string journalAmount(float value) {
  const CellAmount cell(value);
  std::string text(trimmed(cell.text()));
  if (text.find('E') != std::string::npos) {
    char wide[64];
    // The largest float has 39 digits before the point, so 64 bytes hold it with sign, "$" and
    // cents.
    std::snprintf(wide, sizeof wide, "$%.2f", static_cast<double>(value));
    return wide;
  }
  if (text.front() == '%') text.erase(0, 1);
  return text;
}

}  // namespace

std::vector<std::size_t> recentPayments(const PaymentRecord& record, const CalendarDate& today,
                                        int days) {
  // With today 2026-12-22 and 31 days, the first day listed is 2026-11-21. There is no upper
  // bound: a payment dated after today is listed too.
  const long first = dateKey(addDays(today, -days));
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < record.payments.size(); ++i)
    if (dateKey(record.payments[i].paidOn) >= first) listed.push_back(i);
  // Places 0, 1, 2 paid on the 5th, 7th and 7th sort to 1, 2, 0; reversing the run of the 7th
  // gives 2, 1, 0.
  std::stable_sort(listed.begin(), listed.end(), [&record](std::size_t a, std::size_t b) {
    return dateKey(record.payments[a].paidOn) > dateKey(record.payments[b].paidOn);
  });
  // Within a day, the later line first: stable above, so reverse each run.
  for (auto run = listed.begin(); run != listed.end();) {
    const long key = dateKey(record.payments[*run].paidOn);
    const auto end = std::find_if(run, listed.end(), [&](std::size_t i) {
      return dateKey(record.payments[i].paidOn) != key;
    });
    std::reverse(run, end);
    run = end;
  }
  return listed;
}

std::string paidReport(const PaymentRecord& record, const CalendarDate& today, int days,
                       bool utf8) {
  std::string out;
  double total = 0;
  for (const std::size_t i : recentPayments(record, today, days)) {
    const Payment& payment = record.payments[i];
    appendIsoDate(out, payment.paidOn);
    out += ' ';
    appendCellName(out, payment.name, utf8);
    out += ' ';
    appendCellAmount(out, payment.value);
    if (payment.dueOn) {
      out += " paid (due ";
      appendIsoDate(out, *payment.dueOn);
      out += ")\n";
    } else {
      out += " paid (no real due date)\n";
    }
    total += payment.value;
  }
  out += "PAID: ";
  out += trimmed(formatUsing(total, kTotalPicture));
  out += '\n';
  return out;
}

std::string accountPart(std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // No other name gives a bare "_", since a real underscore becomes "_5F".
  if (name.empty()) return "_";
  std::string part;
  for (const char ch : name) {
    if (isLetterOrDigit(ch)) {
      part += ch;
      continue;
    }
    // A plain char may be negative, and its shift would then index before kDigits. Byte 0xE9
    // splits into 14 and 9, giving "_E9".
    const auto code = static_cast<unsigned char>(ch);
    part += '_';
    part += kDigits[code >> 4];
    part += kDigits[code & 15];
  }
  return part;
}

std::string ledgerJournal(const PaymentRecord& record) {
  std::string out;
  for (const Payment& payment : record.payments) {
    const std::string account = accountPart(payment.name);
    if (!out.empty()) out += '\n';
    appendIsoDate(out, payment.paidOn);
    out += ' ' + account + " paid  ; due ";
    if (payment.dueOn) {
      appendIsoDate(out, *payment.dueOn);
    } else {
      out += "on no real date";
    }
    // The bank line carries no amount: the journal programs infer the one that balances the
    // transaction. Two spaces must part account and amount.
    out += "\n    expenses:bills:" + account + "  " + journalAmount(payment.value) +
           "\n    assets:bank\n";
  }
  return out;
}

}  // namespace duemark
