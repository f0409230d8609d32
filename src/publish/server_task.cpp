/*
 * Reads a server's VTODO into a ServerTask: whether it is done, its summary and due day, and a
 * digest of the properties that carry its meaning. readServerTask unfolds the text, splits each
 * line with splitLine, follows BEGIN and END on a stack, and takes only the first VTODO directly
 * inside a VCALENDAR. Letter case of names, folding and order are evened out first, so a server
 * that lays the same task out differently leaves the digest as it was. completedDay later turns
 * the completed text kept in the task into a local calendar day.
 */
#include "publish/server_task.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "console/decimal_digits.h"
#include "console/digest_text.h"
#include "dates/date_rules.h"
#include "publish/ical_lines.h"

namespace duemark {

namespace {

// A content line: NAME;PARAM=VALUE...:VALUE, the colon outside quotes.
struct ContentLine {
  std::string name;                 // upper case
  std::vector<std::string> params;  // "NAME=value", names upper case
  std::string value;
};

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

// Scans twice, each time with its own quote state: first for the colon that ends the head, then
// for the semicolons within the head. A line without such a colon gives nothing.
std::optional<ContentLine> splitLine(std::string_view line) {
  bool quoted = false;
  std::size_t colon = std::string_view::npos;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // In X;CN="a:b":c the colon within the quotes is passed over, and the value is c.
    if (line[i] == '"') quoted = !quoted;
    if (line[i] == ':' && !quoted) {
      colon = i;
      break;
    }
  }
  if (colon == std::string_view::npos) return std::nullopt;
  ContentLine content;
  content.value = line.substr(colon + 1);
  const std::string_view head = line.substr(0, colon);
  std::size_t at = 0;
  quoted = false;
  std::vector<std::string_view> pieces;
  // Runs one step past the end to push the last piece too, so pieces[0] exists even for an empty
  // head.
  for (std::size_t i = 0; i <= head.size(); ++i) {
    if (i < head.size() && head[i] == '"') quoted = !quoted;
    if (i == head.size() || (head[i] == ';' && !quoted)) {
      pieces.push_back(head.substr(at, i - at));
      at = i + 1;
    }
  }
  content.name = upper(pieces[0]);
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    // Without "=" the whole piece is the name and the value is empty, so the entry ends in "=".
    const std::size_t equals = pieces[i].find('=');
    const std::string_view name = pieces[i].substr(0, equals);
    std::string_view value = equals == std::string_view::npos ? "" : pieces[i].substr(equals + 1);
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    content.params.push_back(upper(name) + "=" + upper(value));
  }
  std::sort(content.params.begin(), content.params.end());
  return content;
}

std::string unescapedText(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // The character after a backslash stands for itself, except n and N, which give a line break;
    // a backslash at the very end is kept.
    if (value[i] == '\\' && i + 1 < value.size()) {
      const char next = value[++i];
      text += next == 'n' || next == 'N' ? '\n' : next;
    } else {
      text += value[i];
    }
  }
  return text;
}

// What the task says: these properties of the VTODO, and of its alarms.
constexpr std::string_view kTaskMeaning[] = {
    "SUMMARY", "DESCRIPTION", "DUE", "DTSTART", "STATUS", "COMPLETED", "PERCENT-COMPLETE", "RRULE"};
constexpr std::string_view kAlarmMeaning[] = {"ACTION", "TRIGGER"};

bool isTextValue(std::string_view name) { return name == "SUMMARY" || name == "DESCRIPTION"; }

// Sorts the caller's lines in place, so that the order of properties does not count.
std::string digestOf(std::vector<std::string>& lines) {
  std::sort(lines.begin(), lines.end());
  std::string joined;
  for (const std::string& line : lines) joined.append(line).append("\n");
  return digestText(joined);
}

}  // namespace

ServerTask readServerTask(std::string_view calendarData) {
  ServerTask task;
  std::vector<std::string> components;
  bool firstTodoSeen = false, inFirstTodo = false;
  std::vector<std::string> meaning;
  for (const std::string& raw : unfoldedLines(calendarData)) {
    const std::optional<ContentLine> line = splitLine(raw);
    if (!line) continue;
    if (line->name == "BEGIN") {
      const std::string kind = upper(line->value);
      components.push_back(kind);
      if (components.size() == 2 && components[0] == "VCALENDAR") {
        // True for the first VTODO alone; firstTodoSeen must be read here before the next line
        // sets it.
        inFirstTodo = kind == "VTODO" && !firstTodoSeen;
        firstTodoSeen = firstTodoSeen || kind == "VTODO";
      }
      continue;
    }
    if (line->name == "END") {
      if (!components.empty()) components.pop_back();
      // The END of an alarm leaves depth 2, so the task goes on; at depth 1 it is over.
      if (components.size() <= 1) inFirstTodo = false;
      continue;
    }
    if (!inFirstTodo || components.size() < 2) continue;
    const bool alarm = components.size() == 3 && components[2] == "VALARM";
    if (components.size() == 2) {
      // STATUS, COMPLETED and PERCENT-COMPLETE can each mark the task done, and none of them
      // clears the mark again.
      if (line->name == "STATUS" && upper(line->value) == "COMPLETED") task.done = true;
      if (line->name == "COMPLETED") {
        task.done = true;
        task.completed = line->value;
        task.completedUtc = line->value.ends_with('Z') || line->value.ends_with('z');
      }
      if (line->name == "PERCENT-COMPLETE" && line->value == "100") task.done = true;
      if (line->name == "SUMMARY") task.summary = unescapedText(line->value);
      if (line->name == "DUE") {
        const bool dated =
            std::find(line->params.begin(), line->params.end(), "VALUE=DATE") != line->params.end();
        // Only a bare day such as 20240315 is taken. A DUE with a time, or with parameters that
        // lack VALUE=DATE, leaves task.due alone but still enters the digest.
        if (line->value.size() == 8 && isDigitText(line->value) && (dated || line->params.empty()))
          task.due = line->value;
      }
    }
    const bool meant = alarm ? std::find(std::begin(kAlarmMeaning), std::end(kAlarmMeaning),
                                         line->name) != std::end(kAlarmMeaning)
                             : components.size() == 2 &&
                                   std::find(std::begin(kTaskMeaning), std::end(kTaskMeaning),
                                             line->name) != std::end(kTaskMeaning);
    if (meant) {
      // The prefix keeps an alarm's entry apart from the task's own, as in "ALARM TRIGGER:-PT15M".
      std::string entry = alarm ? "ALARM " : "";
      entry += line->name;
      for (const std::string& param : line->params) entry += ";" + param;
      entry += ':';
      // Unescaped so that "\," and a bare "," digest alike.
      entry += isTextValue(line->name) ? unescapedText(line->value) : line->value;
      meaning.push_back(std::move(entry));
    }
  }
  task.meaning = digestOf(meaning);
  return task;
}

std::optional<CalendarDate> completedDay(const ServerTask& task) {
  const std::string_view value = task.completed;
  const int year = digitsAt(value, 0, 4), month = digitsAt(value, 4, 2),
            day = digitsAt(value, 6, 2);
  // One negative operand makes the bitwise or negative, so a single test covers all three numbers.
  if ((year | month | day) < 0) return std::nullopt;
  CalendarDate date{month, day, year};
  // Checked before the conversion, which would move a 30 February on.
  if (!isRealDate(date)) return std::nullopt;
  const int hour = digitsAt(value, 9, 2), minute = digitsAt(value, 11, 2),
            second = digitsAt(value, 13, 2);
  // The digits are tested first: seconds read at index 13 prove that value[8] exists.
  if (task.completedUtc && (hour | minute | second) >= 0 && value[8] == 'T') {
    std::tm utc{};
    // A tm counts years from 1900 and months from 0, so March 2024 is 124 and 2.
    utc.tm_year = date.year - 1900;
    utc.tm_mon = date.month - 1;
    utc.tm_mday = date.day;
    utc.tm_hour = hour;
    utc.tm_min = minute;
    utc.tm_sec = second;
    // A time no clock shows leaves the day as it is written.
    const bool clockTime = utc.tm_hour < 24 && utc.tm_min < 60 && utc.tm_sec <= 60;
    const std::time_t when = clockTime ? timegm(&utc) : static_cast<std::time_t>(-1);
    std::tm local{};
    // 20240315T233000Z is 01:30 on 16 March two hours east of UTC, so the 16th is returned there;
    // a failed conversion keeps the written day.
    if (when != static_cast<std::time_t>(-1) && localtime_r(&when, &local) != nullptr)
      date = CalendarDate{local.tm_mon + 1, local.tm_mday, local.tm_year + 1900};
  }
  // Checked again because the conversion may have put another day in place of the one checked
  // above.
  if (!isRealDate(date)) return std::nullopt;
  return date;
}

}  // namespace duemark
