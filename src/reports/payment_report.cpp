#include "reports/payment_report.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <functional>

#include "console/decimal_digits.h"
#include "console/hex_digits.h"
#include "console/number_format.h"
#include "dates/date_rules.h"
#include "reports/bill_texts.h"

namespace duemark {

namespace {

bool isLetterOrDigit(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || isDigit(ch);
}

// Whole cents as a plain decimal both programs read ("$12.35"), in place.
class JournalAmount {
 public:
  explicit JournalAmount(double cents) {
    if (cents < 1e18) {
      const auto whole = static_cast<std::uint64_t>(cents);
      text_[0] = '$';
      char* at = std::to_chars(text_ + 1, text_ + sizeof text_, whole / 100).ptr;
      *at++ = '.';
      putDigits(at + 2, static_cast<std::uint32_t>(whole % 100), 2);
      at += 2;
      size_ = static_cast<std::size_t>(at - text_);
    } else {
      size_ = static_cast<std::size_t>(std::snprintf(text_, sizeof text_, "$%.2f", cents / 100));
    }
  }
  operator std::string_view() const { return {text_, size_}; }

 private:
  char text_[64];
  std::size_t size_;
};

void appendAccountPart(std::string& out, std::string_view name) {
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
    appendHexByte(out, code, HexCase::kUpper);
  }
}

// Payments newest first by the day `paidOn` gives, the later line first
// within a day: oldest first in the record's order (as most records
// already are), then turned round.
template <class Item, class Day>
void newestFirst(std::vector<Item>& items, Day paidOn) {
  const auto older = [&paidOn](const Item& a, const Item& b) { return paidOn(a) < paidOn(b); };
  if (!std::is_sorted(items.begin(), items.end(), older))
    std::stable_sort(items.begin(), items.end(), older);
  std::reverse(items.begin(), items.end());
}

}  // namespace

std::vector<std::size_t> recentPayments(const PaymentRecord& record, const CalendarDate& today,
                                        int days) {
  const long first = dateKey(addDays(today, -days));
  std::vector<std::size_t> listed;
  for (std::size_t i = 0; i < record.payments.size(); ++i)
    if (dateKey(record.payments[i].paidOn) >= first) listed.push_back(i);
  newestFirst(listed, [&record](std::size_t i) { return dateKey(record.payments[i].paidOn); });
  return listed;
}

namespace {

// What a --paid line shows of a payment, in 16 bytes: a large record may
// list 100,000 of them. The name is copied out, as a payment read a block
// at a time lasts only until the next.
struct Listed {
  std::uint32_t nameAt;  // in the report's names
  float value;
  // The paid day << 35 | the due day << 8 | the name's size (at most 255
  // bytes). A day is year * 10000 + month * 100 + day, below 2^27 for a
  // year of four digits; 0: none. One word stored whole: bit-fields would
  // read each new row's memory before writing it, faulting its page twice.
  std::uint64_t packedDays;
  std::int32_t paidOn() const { return static_cast<std::int32_t>(packedDays >> 35); }
  std::int32_t dueOn() const { return static_cast<std::int32_t>(packedDays >> 8 & 0x7FFFFFF); }
  std::size_t nameSize() const { return packedDays & 0xFF; }
};
static_assert(sizeof(Listed) == 16);

std::int32_t packed(const CalendarDate& date) {
  return date.year * 10000 + date.month * 100 + date.day;
}
CalendarDate unpacked(std::int32_t date) { return {date / 100 % 100, date % 100, date / 10000}; }

}  // namespace

bool paidReport(const PaymentSource& next, const CalendarDate& today, int days, bool utf8,
                const TextSink& write, std::size_t room) {
  const std::int32_t first = packed(addDays(today, -days));
  std::vector<Listed> listed;
  listed.reserve(room);
  std::string names;
  // The names take less than the record's size, which `room` of the
  // shortest lines would fill; room never written takes no memory.
  names.reserve(room * kShortestPaymentLine);
  for (Payment payment; next(payment);) {
    if (packed(payment.paidOn) < first) continue;
    const auto dueOn = static_cast<std::uint64_t>(payment.dueOn ? packed(*payment.dueOn) : 0);
    listed.push_back({static_cast<std::uint32_t>(names.size()), payment.value,
                      static_cast<std::uint64_t>(packed(payment.paidOn)) << 35 | dueOn << 8 |
                          static_cast<std::uint8_t>(payment.name.size())});
    names += payment.name;
  }
  newestFirst(listed, [](const Listed& payment) { return payment.paidOn(); });
  ReportText out(write);
  std::string name;
  double cents = 0;
  // Most lines were paid on the day of the line before.
  std::int32_t paidOn = 0;
  IsoDateText paidText{CalendarDate{}};
  for (const Listed& payment : listed) {
    if (payment.paidOn() != paidOn) {
      paidOn = payment.paidOn();
      paidText = IsoDateText(unpacked(paidOn));
    }
    name.clear();
    appendCellName(name, std::string_view(names).substr(payment.nameAt, payment.nameSize()), utf8);
    out << paidText << ' ' << name << ' ' << CellAmount(payment.value).text();
    cents += shownCents(payment.value);
    if (payment.dueOn() != 0) {
      out << " paid (due " << IsoDateText(unpacked(payment.dueOn())) << ")\n";
    } else {
      out << " paid (no real due date)\n";
    }
    if (!out.makeRoom()) return false;
  }
  // Whole cents add up exactly in a double far beyond the picture's width.
  out << "PAID: " << shownTotal(cents / 100) << '\n';
  return out.flush();
}

bool ledgerJournal(const PaymentSource& next, const TextSink& write) {
  ReportText out(write);
  std::string account;
  bool first = true;
  for (Payment payment; next(payment); first = false) {
    account.clear();
    appendAccountPart(account, payment.name);
    if (!first) out << '\n';
    out << IsoDateText(payment.paidOn) << ' ' << account << " paid  ; due ";
    if (payment.dueOn) {
      out << IsoDateText(*payment.dueOn);
    } else {
      out << "on no real date";
    }
    out << "\n    expenses:bills:" << account << "  " << JournalAmount(shownCents(payment.value))
        << "\n    assets:bank\n";
    if (!out.makeRoom()) return false;
  }
  return out.flush();
}

}  // namespace duemark
