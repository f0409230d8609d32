#pragma once
// The record of payments for the shell: the payments of the last days, and
// the whole record as an accounting journal that hledger and ledger read.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "console/report_text.h"
#include "dates/calendar_date.h"
#include "ledger/payment_record.h"

namespace duemark {

inline constexpr int kDefaultPaidDays = 31;

// Hands over the next payment of a record, in its order; false after the
// last (PaymentReader::next, or paymentsOf a record read whole).
using PaymentSource = std::function<bool(Payment&)>;
PaymentSource paymentsOf(const PaymentRecord& record);

// The payments made from `days` days before today on (0: today), newest
// first, the later line first within a day: their places in `record`.
std::vector<std::size_t> recentPayments(const PaymentRecord& record, const CalendarDate& today,
                                        int days);
// "2026-12-22 RNT $450.00 paid (due 2026-12-22)" for each of those, then
// "PAID: $450.00", the sum of the cents the lines show, as the title screen
// writes totals.
std::string paidReport(const PaymentRecord& record, const CalendarDate& today, int days, bool utf8);
// The same text of the payments `next` gives, handed to `write` a piece at
// a time; false when it refused. `room`: the most payments `next` may
// give, made room for at once (0: not known).
bool paidReport(const PaymentSource& next, const CalendarDate& today, int days, bool utf8,
                const TextSink& write, std::size_t room = 0);

// The name code as an account's last part: ASCII letters and digits as
// they are, every other byte as "_" and its two hex digits ("A B" is
// "A_20B"), and "_" for an empty name, so that any name gives an account
// both programs take and two names never share one.
std::string accountPart(std::string_view name);
// A transaction for each payment, in the record's order, on the day it was
// paid: expenses:bills:NAME debited with the cents --paid shows and
// assets:bank credited, the due date in a comment.
std::string ledgerJournal(const PaymentRecord& record);
// The same text of the payments `next` gives, handed to `write` a piece at
// a time; false when it refused.
bool ledgerJournal(const PaymentSource& next, const TextSink& write);

}  // namespace duemark
