#include "reports/payment_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

bool isLetterOrDigit(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

// Whole cents as a plain decimal both programs read: "$12.35".
void appendJournalAmount(std::string& out, double cents) {
  char text[64];
  if (cents < 1e18) {
    const auto whole = static_cast<std::uint64_t>(cents);
    char* at = std::to_chars(text, text + sizeof text, whole / 100).ptr;
    *at++ = '.';
    *at++ = static_cast<char>('0' + whole % 100 / 10);
    *at++ = static_cast<char>('0' + whole % 10);
    out += '$';
    out.append(text, static_cast<std::size_t>(at - text));
    return;
  }
  std::snprintf(text, sizeof text, "$%.2f", cents / 100);
  out += text;
}

void appendAccountPart(std::string& out, std::string_view name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  if (name.empty()) {
    out += '_';
    return;
  }
  for (const char ch : name) {
    if (isLetterOrDigit(ch)) {
      out += ch;
      continue;
    }
    const auto code = static_cast<unsigned char>(ch);
    out += '_';
    out += kDigits[code >> 4];
    out += kDigits[code & 15];
  }
}

// Hands a whole text to `write` (a report made as one string).
std::string wholeText(const std::function<bool(const TextSink&)>& report) {
  std::string text;
  report([&text](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

}  // namespace

std::vector<std::size_t> recentPayments(const PaymentRecord& record, const CalendarDate& today,
                                        int days) {
  const long first = dateKey(addDays(today, -days));
  std::vector<std::size_t> listed;
  std::vector<long> keys;  // of the lines listed, by their places
  keys.reserve(record.payments.size());
  for (std::size_t i = 0; i < record.payments.size(); ++i) {
    const long key = dateKey(record.payments[i].paidOn);
    keys.push_back(key);
    if (key >= first) listed.push_back(i);
  }
  // Oldest first, in the record's order within a day, then all turned
  // round. A record is written in the order of its days, so most need no sort.
  const auto older = [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; };
  if (!std::is_sorted(listed.begin(), listed.end(), older))
    std::stable_sort(listed.begin(), listed.end(), older);
  std::reverse(listed.begin(), listed.end());
  return listed;
}

bool paidReport(const PaymentRecord& record, const CalendarDate& today, int days, bool utf8,
                const TextSink& write) {
  ReportText out(write);
  std::string line;
  double cents = 0;
  for (const std::size_t i : recentPayments(record, today, days)) {
    const Payment& payment = record.payments[i];
    line.clear();
    appendIsoDate(line, payment.paidOn);
    line += ' ';
    appendCellName(line, payment.name, utf8);
    line += ' ';
    const CellAmount amount(payment.value);
    line += amount.text();
    cents += amount.cents();
    if (payment.dueOn) {
      line += " paid (due ";
      appendIsoDate(line, *payment.dueOn);
      line += ")\n";
    } else {
      line += " paid (no real due date)\n";
    }
    out << line;
    if (!out.makeRoom()) return false;
  }
  // Whole cents add up exactly in a double far beyond the picture's width.
  out << "PAID: " << trimmed(formatUsing(cents / 100, kTotalPicture)) << '\n';
  return out.flush();
}

std::string paidReport(const PaymentRecord& record, const CalendarDate& today, int days,
                       bool utf8) {
  return wholeText(
      [&](const TextSink& write) { return paidReport(record, today, days, utf8, write); });
}

std::string accountPart(std::string_view name) {
  std::string part;
  appendAccountPart(part, name);
  return part;
}

bool ledgerJournal(const PaymentRecord& record, const TextSink& write) {
  ReportText out(write);
  std::string line, account;
  for (const Payment& payment : record.payments) {
    account.clear();
    appendAccountPart(account, payment.name);
    line.clear();
    if (&payment != record.payments.data()) line += '\n';
    appendIsoDate(line, payment.paidOn);
    line += ' ';
    line += account;
    line += " paid  ; due ";
    if (payment.dueOn) {
      appendIsoDate(line, *payment.dueOn);
    } else {
      line += "on no real date";
    }
    line += "\n    expenses:bills:";
    line += account;
    line += "  ";
    appendJournalAmount(line, CellAmount(payment.value).cents());
    line += "\n    assets:bank\n";
    out << line;
    if (!out.makeRoom()) return false;
  }
  return out.flush();
}

std::string ledgerJournal(const PaymentRecord& record) {
  return wholeText([&](const TextSink& write) { return ledgerJournal(record, write); });
}

}  // namespace duemark
