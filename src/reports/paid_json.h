#pragma once
// The payments report for programs: the payments --paid lists, in its
// order, as one JSON document.

#include <string>

#include "dates/calendar_date.h"
#include "ledger/payment_record.h"

namespace duemark {

// {"today", "days", "payments": [one object a payment: "paid_on", "name",
// "amount" (a number), "amount_shown" (as the calendar writes it), "due_on"
// (null for a bill without a real due date), "days_off" (of the day paid,
// from today: 0 or below), "uid" (null for a bill that had no event)],
// "total", "total_shown"}.
std::string paidJson(const PaymentRecord& record, const CalendarDate& today, int days);

}  // namespace duemark
