#pragma once
// The record of payments, DUEMARK.PAID: CSV as RFC 4180 has it, lines ended
// by CR LF under the header "paid_on,due_on,name,amount,uid", one line for
// each bill a save left out because it was marked paid: the day it was
// marked paid, its due date (YYYY-MM-DD, empty for a bill without a real
// date), its name code, its amount as the data file writes it and the UID
// its calendar event had (empty without one). A field holding a comma, a
// double quote, CR or LF is quoted.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dates/calendar_date.h"
#include "ledger/bill_table.h"
#include "ledger/event_uid.h"
#include "ports/byte_source.h"

namespace duemark {

inline constexpr std::string_view kPaymentHeader = "paid_on,due_on,name,amount,uid\r\n";

// The texts are views: of the record's bytes for a payment read, of the
// bill's for one about to be written.
struct Payment {
  CalendarDate paidOn;
  std::optional<CalendarDate> dueOn;  // none: the bill had no real due date
  std::string_view name;
  std::string_view amount;  // as the data file writes it: "450", "12.5"
  float value = 0;          // what that reads as, above 0
  std::string_view uid;     // "" for a bill that had no event
};

struct PaymentRecord {
  std::vector<Payment> payments;  // in the record's order
  // Records that are no payment (a hand edit, a line cut short by a crash),
  // passed over; the header and empty lines are not counted.
  int damaged = 0;
  // The bytes the payments' texts view, a quoted field unquoted in place;
  // held apart so that the record may move.
  std::unique_ptr<std::string> bytes;
};

// Marked paid this run, and not yet written to the record by a save.
inline bool isUnrecordedPayment(const Bill& bill) {
  return bill.paidThisRun && !bill.paymentRecorded;
}

// The lines of the bills marked paid this run that no save recorded yet,
// paid on `today` (or the day a bill paid elsewhere was paid), in table
// order, each with the UID its event had: none that `held` (the record as
// it is) holds already, so a line never repeats a UID the record holds.
// `rows` gets their rows, to be marked recorded once the save is done.
std::string paymentLines(const BillTable& table, const CalendarDate& today,
                         const PaymentRecord& held, std::vector<std::size_t>& rows);
void appendPaymentLine(std::string& out, const Payment& payment);
// Reads any bytes. LF or CR alone ends a line as CR LF does; a record that
// does not read as a payment is counted and reading goes on at the next
// line, so a damaged line costs no other line its payment. An amount must
// be wholly a number the data file writes as that same number.
PaymentRecord readPayments(std::string bytes);
// The most payments a record of `size` bytes can hold, as many as the
// shortest lines would give ("2026-12-24,,A,1," and CR LF), to make room
// for them at once: room never written takes no memory.
inline constexpr std::size_t kShortestPaymentLine = 18;
inline std::size_t mostPaymentsIn(std::uint64_t size) {
  return static_cast<std::size_t>(size / kShortestPaymentLine + 1);
}

// The same payments one at a time, in the record's order, for a report
// that need not hold them all. Their texts view `bytes`, in which a quoted
// field is unquoted in place as it is read.
class PaymentReader {
 public:
  explicit PaymentReader(std::string& bytes);
  // Reads `source` a block at a time, so that the record is never held
  // whole: a payment's texts view the block, and last until the next call.
  explicit PaymentReader(ByteSource& source);
  // The next payment; false after the last.
  bool next(Payment& payment);
  // The records passed over so far, as PaymentRecord counts them.
  int damaged() const { return damaged_; }
  // Leaves out the one-pass reader of the common line, so that a check
  // can set the full reader's payments beside it: they are the same.
  void readEveryLineFully() { onePass_ = false; }

 private:
  // Reads on until the bytes from pos_ hold any whole record, or the end.
  void fill();
  // The common line read in one pass, or false for the full reader.
  bool commonPayment(std::string_view bytes, std::size_t& pos, Payment& payment);

  std::string block_;  // what a reader of a source holds of it
  std::string& bytes_;
  ByteSource* source_ = nullptr;
  std::uint64_t offset_ = 0;  // of the source's next block
  bool ended_ = true;         // nothing more to read in
  bool skipping_ = false;     // to the end of a damaged line
  bool onePass_ = true;
  // The last paid-on date read and its text: a save records the bills it
  // leaves out on one day, so that the lines of a day come together.
  char paidText_[10] = {};
  std::optional<CalendarDate> paidOn_;
  std::size_t pos_ = 0;
  int damaged_ = 0;
};
// The UIDs of the record's payments, viewing its bytes.
RecordedUids recordedUids(const PaymentRecord& record);

}  // namespace duemark
