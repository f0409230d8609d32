#pragma once
// The record of payments, DUEMARK.PAID: CSV as RFC 4180 has it, lines ended
// by CR LF under the header "paid_on,due_on,name,amount,uid", one line for
// each bill a save left out because it was marked paid: the day it was
// marked paid, its due date (YYYY-MM-DD, empty for a bill without a real
// date), its name code, its amount as the data file writes it and the UID
// its calendar event had (empty without one). A field holding a comma, a
// double quote, CR or LF is quoted.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"

namespace duemark {

inline constexpr std::string_view kPaymentHeader = "paid_on,due_on,name,amount,uid\r\n";

struct Payment {
  CalendarDate paidOn;
  std::optional<CalendarDate> dueOn;  // none: the bill had no real due date
  std::string name;
  std::string amount;  // as the data file writes it: "450", "12.5"
  float value = 0;     // what that reads as, above 0
  std::string uid;     // "" for a bill that had no event
};

struct PaymentRecord {
  std::vector<Payment> payments;  // in the record's order
  // Records that are no payment (a hand edit, a line cut short by a crash),
  // passed over; the header and empty lines are not counted.
  int damaged = 0;
};

// The lines of the bills marked paid this run that no save recorded yet,
// paid on `today`, in table order; `rows` gets their rows, to be marked
// recorded once the save is done. A payment that `held` (the record as it
// is) holds already is left out: one line of the same UID, due date, name
// and amount, which a save that ended between the record and the data
// file left there. Without a UID (no real due date) nothing tells two
// payments apart, so each is written.
std::string paymentLines(const BillTable& table, const CalendarDate& today,
                         const PaymentRecord& held, std::vector<std::size_t>& rows);
void appendPaymentLine(std::string& out, const Payment& payment);
// Reads any bytes. LF or CR alone ends a line as CR LF does; a record that
// does not read as a payment is counted and reading goes on at the next
// line, so a damaged line costs no other line its payment.
PaymentRecord readPayments(std::string_view bytes);

}  // namespace duemark
