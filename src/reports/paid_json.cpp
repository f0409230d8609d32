/*
 * Writes the recent payments as one JSON document, in the order recentPayments gives them, adding
 * up the total as it goes. An empty list still gives a valid document with an empty array and a
 * total.
 */
#include "reports/paid_json.h"

#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_rules.h"
#include "dates/date_texts.h"
#include "reports/bill_texts.h"
#include "reports/json_text.h"
#include "reports/payment_report.h"

namespace duemark {

std::string paidJson(const PaymentRecord& record, const CalendarDate& today, int days) {
  std::string out = "{\"today\":\"";
  appendIsoDate(out, today);
  out += "\",\"days\":" + std::to_string(days) + ",\n\"payments\":[";
  bool first = true;
  double cents = 0;  // as paidReport adds them: the cents shown
  for (const std::size_t i : recentPayments(record, today, days)) {
    const Payment& payment = record.payments[i];
    out += first ? "\n{\"paid_on\":\"" : ",\n{\"paid_on\":\"";
    first = false;
    appendIsoDate(out, payment.paidOn);
    out += "\",\"name\":";
    appendJsonString(out, payment.name);
    out += ",\"amount\":";
    appendJsonAmount(out, payment.value);
    out += ",\"amount_shown\":\"";
    out += trimmed(CellAmount(payment.value).text());
    out += "\",\"due_on\":";
    if (payment.dueOn) {
      out += '"';
      appendIsoDate(out, *payment.dueOn);
      out += '"';
    } else {
      out += "null";
    }
    out += ",\"days_off\":" + std::to_string(daysBetween(today, payment.paidOn)) + ",\"uid\":";
    // A payment without a UID gets null, so a reader can tell it from one whose UID is text.
    if (payment.uid.empty()) {
      out += "null";
    } else {
      appendJsonString(out, payment.uid);
    }
    out += '}';
    cents += shownCents(payment.value);
  }
  // Whole cents are summed and divided once at the end: 12.50 and 3.25 add as 1250 + 325 = 1575,
  // shown as 15.75. The JSON number is then read from that same text, so the two agree.
  const std::string shown = shownTotal(cents / 100);
  out += "\n],\n\"total\":";
  appendJsonMoney(out, shown);
  out += ",\"total_shown\":\"" + shown + "\"}\n";
  return out;
}

}  // namespace duemark
