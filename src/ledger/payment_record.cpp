#include "ledger/payment_record.h"

#include <cmath>

#include "console/data_items.h"
#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_texts.h"
#include "ledger/event_uid.h"

namespace duemark {

namespace {

// The longest field a payment holds: a UID of a 255-byte name, doubled
// quotes and all, is 533 bytes.
constexpr std::size_t kFieldLimit = 600;
constexpr int kFields = 5;

bool needsQuotes(std::string_view field) {
  return field.find_first_of(",\"\r\n") != std::string_view::npos;
}

void appendField(std::string& out, std::string_view field) {
  if (!needsQuotes(field)) {
    out += field;
    return;
  }
  out += '"';
  for (const char ch : field) {
    if (ch == '"') out += '"';
    out += ch;
  }
  out += '"';
}

bool isLineEnd(char ch) { return ch == '\r' || ch == '\n'; }

// Past the line end at `pos` (CR LF, CR or LF).
std::size_t pastLineEnd(std::string_view bytes, std::size_t pos) {
  if (pos < bytes.size() && bytes[pos] == '\r') ++pos;
  if (pos < bytes.size() && bytes[pos] == '\n') ++pos;
  return pos;
}

// Reads the fields of the record at `pos` into `fields`, and moves `pos`
// past its line end. False for a record that breaks the rules: a quote
// that does not close, or closes before something other than a comma or
// the line's end, a field too long for a payment, too many fields.
bool readFields(std::string_view bytes, std::size_t& pos, std::vector<std::string>& fields) {
  fields.clear();
  for (;;) {
    std::string& field = fields.emplace_back();
    if (fields.size() > kFields) return false;
    if (pos < bytes.size() && bytes[pos] == '"') {
      for (++pos;; ++pos) {
        if (pos >= bytes.size() || field.size() > kFieldLimit) return false;
        if (bytes[pos] != '"') {
          field += bytes[pos];
        } else if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
          field += '"';
          ++pos;
        } else {
          ++pos;
          break;
        }
      }
    } else {
      // A byte at a time: find_first_of looks for each of the three anew.
      std::size_t stop = pos;
      while (stop < bytes.size() && bytes[stop] != ',' && !isLineEnd(bytes[stop])) {
        if (bytes[stop] == '"') return false;
        ++stop;
      }
      if (stop - pos > kFieldLimit) return false;
      field.assign(bytes.substr(pos, stop - pos));
      pos = stop;
    }
    if (pos >= bytes.size() || isLineEnd(bytes[pos])) {
      pos = pastLineEnd(bytes, pos);
      return true;
    }
    if (bytes[pos] != ',') return false;
    ++pos;
  }
}

// An amount as the data file writes it: a number and nothing else, above 0.
std::optional<float> amountOf(std::string_view text) {
  if (text.empty() || text.find_first_not_of("0123456789.E+-") != std::string_view::npos)
    return std::nullopt;
  const float value = parseNumber(text);
  if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<Payment> paymentOf(const std::vector<std::string>& fields) {
  if (fields.size() != kFields) return std::nullopt;
  Payment payment;
  const std::optional<CalendarDate> paidOn = parseIsoDate(fields[0]);
  if (!paidOn) return std::nullopt;
  payment.paidOn = *paidOn;
  if (!fields[1].empty()) {
    payment.dueOn = parseIsoDate(fields[1]);
    if (!payment.dueOn) return std::nullopt;
  }
  if (fields[2].size() > kMaxTextItem) return std::nullopt;
  payment.name = fields[2];
  const std::optional<float> value = amountOf(fields[3]);
  if (!value) return std::nullopt;
  payment.amount = fields[3];
  payment.value = *value;
  payment.uid = fields[4];
  return payment;
}

bool isRecorded(const PaymentRecord& held, const Payment& payment) {
  if (payment.uid.empty()) return false;
  const float value = parseNumber(payment.amount);
  for (const Payment& line : held.payments) {
    if (line.uid == payment.uid && line.dueOn == payment.dueOn && line.name == payment.name &&
        line.value == value)
      return true;
  }
  return false;
}

}  // namespace

void appendPaymentLine(std::string& out, const Payment& payment) {
  appendIsoDate(out, payment.paidOn);
  out += ',';
  if (payment.dueOn) appendIsoDate(out, *payment.dueOn);
  out += ',';
  appendField(out, payment.name);
  out += ',';
  appendField(out, payment.amount);
  out += ',';
  appendField(out, payment.uid);
  out += "\r\n";
}

std::string paymentLines(const BillTable& table, const CalendarDate& today,
                         const PaymentRecord& held, std::vector<std::size_t>& rows) {
  rows.clear();
  for (std::size_t row = 0; row < table.rows.size(); ++row) {
    const Bill& bill = table.rows[row];
    if (bill.paidThisRun && !bill.paymentRecorded) rows.push_back(row);
  }
  if (rows.empty()) return {};
  // The places of the events as the last export made them, paid bills and all.
  const std::vector<int> places = eventPlaces(table, true);
  std::string out;
  for (const std::size_t row : rows) {
    const Bill& bill = table.rows[row];
    const CalendarDate paidOn = bill.paidDay != kNoDaySlot ? dateOfSlot(bill.paidDay) : today;
    Payment payment{paidOn, std::nullopt, std::string(bill.name), {}, 0, {}};
    // The amount before it was marked paid, as the data file would write it.
    payment.amount = trimmed(numberText(std::fabs(bill.amount)));
    if (bill.hasRealDate()) {
      payment.dueOn = bill.dueDate();
      std::string due;
      appendCompactDate(due, *payment.dueOn);
      appendEventUid(payment.uid, due, bill.name, places[row]);
    }
    if (!isRecorded(held, payment)) appendPaymentLine(out, payment);
  }
  return out;
}

PaymentRecord readPayments(std::string_view bytes) {
  PaymentRecord record;
  std::size_t pos = bytes.starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0;
  const std::string_view header = kPaymentHeader.substr(0, kPaymentHeader.size() - 2);
  std::vector<std::string> fields;
  while (pos < bytes.size()) {
    const std::size_t start = pos;
    if (isLineEnd(bytes[pos])) {  // an empty line
      pos = pastLineEnd(bytes, pos);
      continue;
    }
    if (readFields(bytes, pos, fields)) {
      if (std::optional<Payment> payment = paymentOf(fields)) {
        record.payments.push_back(std::move(*payment));
        continue;
      }
      const std::size_t lineEnd = bytes.find_first_of("\r\n", start);
      if (bytes.substr(start, lineEnd - start) == header) continue;
    }
    // Read on from the line after the one the record began on, whatever
    // an open quote took in after it.
    ++record.damaged;
    const std::size_t end = bytes.find_first_of("\r\n", start);
    pos = end == std::string_view::npos ? bytes.size() : pastLineEnd(bytes, end);
  }
  return record;
}

}  // namespace duemark
