#include "ledger/payment_record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "console/decimal_digits.h"
#include "console/number_format.h"
#include "console/trimmed.h"
#include "dates/date_texts.h"
#include "ledger/data_items.h"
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

// A field where the record holds it, the quotes around it left out.
struct Field {
  std::size_t start = 0, size = 0;
  std::size_t doubled = 0;  // doubled quotes inside, each one quote once read
  std::size_t length() const { return size - doubled; }
};

// Reads the fields of the record at `pos` into `fields`, and moves `pos`
// past its line end. False for a record that breaks the rules: a quote
// that does not close, or closes before something other than a comma or
// the line's end, a field too long for a payment, too many fields.
bool readFields(std::string_view bytes, std::size_t& pos, Field (&fields)[kFields], int& count) {
  count = 0;
  for (;;) {
    if (count == kFields) return false;
    Field& field = fields[count++];
    field = Field{};
    if (pos < bytes.size() && bytes[pos] == '"') {
      field.start = ++pos;
      for (;; ++pos) {
        if (pos >= bytes.size() || pos - field.start > kFieldLimit) return false;
        if (bytes[pos] != '"') continue;
        if (pos + 1 < bytes.size() && bytes[pos + 1] == '"') {
          ++field.doubled;
          ++pos;
        } else {
          break;
        }
      }
      field.size = pos - field.start;
      if (field.length() > kFieldLimit) return false;
      ++pos;
    } else {
      // A byte at a time, through a table: find_first_of looks for each of
      // the bytes anew.
      static constexpr auto kEndsField = [] {
        std::array<bool, 256> ends{};
        for (const unsigned char ch : {',', '\r', '\n', '"'}) ends[ch] = true;
        return ends;
      }();
      std::size_t stop = pos;
      while (stop < bytes.size() && !kEndsField[static_cast<unsigned char>(bytes[stop])]) ++stop;
      if (stop < bytes.size() && bytes[stop] == '"') return false;
      if (stop - pos > kFieldLimit) return false;
      field.start = pos;
      field.size = stop - pos;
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

// The field's text, its doubled quotes made single where it lies: the text
// only shrinks, and is read no more as it was.
std::string_view unquoted(std::string& bytes, const Field& field) {
  char* const text = bytes.data() + field.start;
  if (field.doubled == 0) return {text, field.size};
  std::size_t to = 0;
  for (std::size_t from = 0; from < field.size; ++from) {
    text[to++] = text[from];
    if (text[from] == '"') ++from;  // the second of the pair
  }
  return {text, to};
}

// A number's significant digits and the power of ten of the last one:
// "450", "450.00" and "4.5E+02" are all 45 and 1. Empty for text that is
// not wholly a plain or exponent number ("5.5.5", "12x"), or that has more
// digits than a float is written with.
struct Decimal {
  char digits[16] = {};
  int count = 0;
  long exponent = 0;
  friend bool operator==(const Decimal& a, const Decimal& b) {
    return a.count == b.count && a.exponent == b.exponent &&
           std::string_view(a.digits, a.count) == std::string_view(b.digits, b.count);
  }
};

std::optional<Decimal> decimalOf(std::string_view text) {
  Decimal number;
  std::size_t at = 0;
  bool point = false, anyDigit = false;
  int zeros = 0;  // held back: trailing zeros say nothing
  for (; at < text.size() && (isDigit(text[at]) || (text[at] == '.' && !point)); ++at) {
    const char ch = text[at];
    if (ch == '.') {
      point = true;
      continue;
    }
    anyDigit = true;
    if (point) --number.exponent;
    if (ch == '0') {
      if (number.count > 0) ++zeros;
      continue;
    }
    if (number.count + zeros + 1 > static_cast<int>(sizeof number.digits)) return std::nullopt;
    for (; zeros > 0; --zeros) number.digits[number.count++] = '0';
    number.digits[number.count++] = ch;
  }
  if (!anyDigit) return std::nullopt;
  number.exponent += zeros;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
    const std::size_t first = at;
    long power = 0;
    for (; at < text.size() && isDigit(text[at]) && at - first < 6; ++at)
      power = power * 10 + (text[at] - '0');
    if (at == first) return std::nullopt;
    number.exponent += negative ? -power : power;
  }
  if (at != text.size()) return std::nullopt;
  if (number.count == 0) number.exponent = 0;  // zero, however written
  return number;
}

// An amount as the data file writes it: wholly a number, above 0, that a
// float holds as it is written, so that the data file would write it as
// the same number ("12.345", "450.00", "1E+11"; not "99999999999").
std::optional<float> amountOf(std::string_view text) {
  const std::optional<Decimal> written = decimalOf(text);
  if (!written) return std::nullopt;
  // Up to seven digits, below ten million and down to a ten-millionth: the
  // nearest float is nearer than half the last digit's unit, so it is
  // written as these digits again. Its value is the digits as a whole
  // number, exact, scaled by an exact power of ten and so rounded once, as
  // parseNumber rounds it. Others take the slow way through the writer.
  const long magnitude = written->count + written->exponent;  // digits before the point
  if (written->count > 0 && written->count <= 7 && magnitude <= 7 && written->exponent >= -7) {
    std::uint32_t whole = 0;
    for (int i = 0; i < written->count; ++i)
      whole = whole * 10 + static_cast<std::uint32_t>(written->digits[i] - '0');
    const auto digits = static_cast<float>(whole);
    return written->exponent < 0 ? digits / kPowersOfTen[-written->exponent]
                                 : digits * kPowersOfTen[written->exponent];
  }
  const float value = parseNumber(text);
  if (!(value > 0) || !std::isfinite(value)) return std::nullopt;
  if (decimalOf(trimmed(numberText(value))) != written) return std::nullopt;
  return value;
}

// The payment the fields hold into `payment`, its texts unquoted in
// `bytes`; false when a field does not read as its part.
bool paymentOf(std::string& bytes, const Field (&fields)[kFields], int count, Payment& payment) {
  if (count != kFields) return false;
  const auto raw = [&bytes](const Field& field) {
    return std::string_view(bytes).substr(field.start, field.size);
  };
  // A quote would stay in a date or an amount: none reads with one.
  const std::optional<CalendarDate> paidOn = parseIsoDate(raw(fields[0]));
  if (!paidOn) return false;
  payment.dueOn.reset();
  if (fields[1].size > 0) {
    payment.dueOn = parseIsoDate(raw(fields[1]));
    if (!payment.dueOn) return false;
  }
  if (fields[2].length() > kMaxTextItem) return false;
  const std::optional<float> value = amountOf(raw(fields[3]));
  if (!value) return false;
  payment.paidOn = *paidOn;
  payment.amount = raw(fields[3]);
  payment.value = *value;
  payment.name = unquoted(bytes, fields[2]);
  payment.uid = unquoted(bytes, fields[4]);
  return true;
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
  for (std::size_t row = 0; row < table.rows.size(); ++row)
    if (isUnrecordedPayment(table.rows[row])) rows.push_back(row);
  if (rows.empty()) return {};
  // The places of the events as the last export made them, paid bills and all.
  const std::vector<int> places = eventPlaces(table, true, recordedUids(held));
  std::string out, amount, due, uid;
  for (const std::size_t row : rows) {
    const Bill& bill = table.rows[row];
    const CalendarDate paidOn = bill.paidDay() != kNoDaySlot ? dateOfSlot(bill.paidDay()) : today;
    // The amount before it was marked paid, as the data file would write it.
    amount = numberText(std::fabs(bill.amount));
    Payment payment{paidOn, std::nullopt, bill.name, trimmed(amount), 0, {}};
    uid.clear();
    if (bill.hasRealDate()) {
      payment.dueOn = bill.dueDate();
      due.clear();
      appendCompactDate(due, *payment.dueOn);
      appendEventUid(uid, due, bill.name, places[row]);
    }
    payment.uid = uid;
    appendPaymentLine(out, payment);
  }
  return out;
}

PaymentReader::PaymentReader(std::string& bytes)
    : bytes_(bytes),
      pos_(std::string_view(bytes).starts_with(kByteOrderMark) ? kByteOrderMark.size() : 0) {}

PaymentReader::PaymentReader(ByteSource& source) : bytes_(block_), source_(&source), ended_(false) {
  fill();
  if (std::string_view(block_).starts_with(kByteOrderMark)) pos_ = kByteOrderMark.size();
}

namespace {

// Enough bytes past a record's start for the longest record readFields
// takes (five fields of at most kFieldLimit bytes, doubled quotes, commas
// and the line end), so that a block's end is never taken for the record's.
constexpr std::size_t kLookahead = 8 * 1024;
constexpr std::size_t kBlock = 64 * 1024;

// A field of the common line: unquoted, up to `stop`, at most `limit`
// bytes. Its end, or npos.
std::size_t plainField(std::string_view bytes, std::size_t pos, char stop, std::size_t limit) {
  const std::size_t end = std::min(bytes.size(), pos + limit + 1);
  for (std::size_t at = pos; at < end; ++at) {
    const char ch = bytes[at];
    if (ch == stop) return at;
    if (ch == ',' || ch == '"' || ch == '\r' || ch == '\n') return std::string_view::npos;
  }
  return std::string_view::npos;
}

// An amount of up to seven digits and a point, "450" or "12.35", above 0:
// the whole number of its digits over an exact power of ten, rounded once,
// which is what amountOf gives it. None for any other form.
std::optional<float> plainAmount(std::string_view text) {
  std::uint32_t whole = 0;
  int digits = 0, after = -1;  // digits after the point; -1: no point
  for (const char ch : text) {
    if (ch == '.' && after < 0 && digits > 0) {
      after = 0;
      continue;
    }
    const unsigned digit = static_cast<unsigned char>(ch) - unsigned{'0'};
    if (digit > 9 || ++digits > 7) return std::nullopt;
    whole = whole * 10 + digit;
    if (after >= 0) ++after;
  }
  if (whole == 0 || after == 0) return std::nullopt;
  return after > 0 ? static_cast<float>(whole) / kPowersOfTen[after] : static_cast<float>(whole);
}

// The name of the common line, bare or quoted without a quote or line end
// inside: its text, and `pos` past it, or false.
bool commonName(std::string_view bytes, std::size_t& pos, std::string_view& name) {
  const bool quoted = pos < bytes.size() && bytes[pos] == '"';
  const std::size_t start = pos + quoted;
  const std::size_t end = plainField(bytes, start, quoted ? '"' : ',', kMaxTextItem);
  if (end == std::string_view::npos) return false;
  name = bytes.substr(start, end - start);
  pos = end + quoted;
  return pos < bytes.size() && bytes[pos] == ',';
}

}  // namespace

// The line the program writes, "2026-12-24,2026-12-01,RENT,450,UID" and
// CR LF, the name perhaps quoted, read in one pass; false for anything
// else, which the full reader then reads. `pos` moves past its line end.
bool PaymentReader::commonPayment(std::string_view bytes, std::size_t& pos, Payment& payment) {
  constexpr std::size_t kDate = sizeof paidText_;
  std::size_t at = pos;
  if (bytes.size() - at < kDate + 1 || bytes[at + kDate] != ',') return false;
  const std::string_view paidText = bytes.substr(at, kDate);
  if (!paidOn_ || paidText != std::string_view(paidText_, kDate)) {
    paidOn_ = parseIsoDate(paidText);
    if (!paidOn_) return false;
    paidText.copy(paidText_, kDate);
  }
  at += kDate + 1;
  // Set where it stays: a date copied whole from where it was written a
  // field at a time stalls.
  payment.dueOn.reset();
  if (at < bytes.size() && bytes[at] != ',') {
    if (bytes.size() - at < kDate + 1 || bytes[at + kDate] != ',') return false;
    if (!(payment.dueOn = parseIsoDate(bytes.substr(at, kDate)))) return false;
    at += kDate;
  }
  ++at;
  std::string_view name;
  if (!commonName(bytes, at, name)) return false;
  const std::size_t amountEnd = plainField(bytes, at + 1, ',', kFieldLimit);
  if (amountEnd == std::string_view::npos) return false;
  const std::string_view amount = bytes.substr(at + 1, amountEnd - at - 1);
  const std::optional<float> value = plainAmount(amount);
  if (!value) return false;
  const std::size_t uidEnd = plainField(bytes, amountEnd + 1, '\r', kFieldLimit);
  if (uidEnd == std::string_view::npos || uidEnd + 1 >= bytes.size() || bytes[uidEnd + 1] != '\n')
    return false;
  payment.paidOn = *paidOn_;
  payment.name = name;
  payment.amount = amount;
  payment.value = *value;
  payment.uid = bytes.substr(amountEnd + 1, uidEnd - amountEnd - 1);
  pos = uidEnd + 2;
  return true;
}

void PaymentReader::fill() {
  if (ended_ || bytes_.size() - pos_ >= kLookahead) return;
  bytes_.erase(0, pos_);
  pos_ = 0;
  while (!ended_ && bytes_.size() < kLookahead) {
    const std::size_t held = bytes_.size();
    bytes_.resize(held + kBlock);
    const std::ptrdiff_t n = source_->readAt(offset_, bytes_.data() + held, kBlock);
    bytes_.resize(held + static_cast<std::size_t>(std::max<std::ptrdiff_t>(n, 0)));
    // A read that failed ends the record here; the source keeps why.
    ended_ = n <= 0;
    offset_ += static_cast<std::uint64_t>(std::max<std::ptrdiff_t>(n, 0));
  }
}

bool PaymentReader::next(Payment& payment) {
  const std::string_view header = kPaymentHeader.substr(0, kPaymentHeader.size() - 2);
  for (fill(); pos_ < bytes_.size(); fill()) {
    const std::string_view all = bytes_;
    if (skipping_) {
      const std::size_t end = all.find_first_of("\r\n", pos_);
      skipping_ = end == std::string_view::npos;
      pos_ = skipping_ ? all.size() : pastLineEnd(all, end);
      continue;
    }
    const std::size_t start = pos_;
    if (isLineEnd(all[pos_])) {  // an empty line
      pos_ = pastLineEnd(all, pos_);
      continue;
    }
    if (onePass_ && commonPayment(all, pos_, payment)) return true;
    Field fields[kFields];  // here: zeroing them costs the common line
    int count = 0;
    if (readFields(all, pos_, fields, count)) {
      if (paymentOf(bytes_, fields, count, payment)) return true;
      const std::size_t lineEnd = all.find_first_of("\r\n", start);
      if (all.substr(start, lineEnd - start) == header) continue;
    }
    // Read on from the line after the one the record began on, whatever
    // an open quote took in after it.
    ++damaged_;
    pos_ = start;
    skipping_ = true;
  }
  return false;
}

PaymentRecord readPayments(std::string text) {
  PaymentRecord record;
  record.bytes = std::make_unique<std::string>(std::move(text));
  record.payments.reserve(mostPaymentsIn(record.bytes->size()));
  PaymentReader reader(*record.bytes);
  for (Payment payment; reader.next(payment);) record.payments.push_back(payment);
  record.damaged = reader.damaged();
  return record;
}

RecordedUids recordedUids(const PaymentRecord& record) {
  RecordedUids uids;
  uids.reserve(record.payments.size());
  for (const Payment& payment : record.payments)
    if (!payment.uid.empty()) uids.insert(payment.uid);
  return uids;
}

}  // namespace duemark
