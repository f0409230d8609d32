/* The floor for --due, --export=ics, the start to the title screen and the
 * save of --add: the least a program can do to write the same bytes as
 * duemark for the benchmark's data file. It reads the file
 * once, keeps a small row a bill, and writes through one buffer; it knows
 * only the lines a save writes ("ABC, 12.5 , 3 , 1 , 2026 ") with names of
 * three letters and real dates, and stops with status 3 on anything else.
 *
 *   floor_report --directory=DIR --due | --export=ics [--remind=DAYS]
 *   floor_report --title=SCREEN-BYTES        (in the data file's directory)
 *   floor_report --directory=DIR --add NAME AMOUNT YYYY-MM-DD
 *
 * scripts/bench.sh checks with cmp that its output (the data file it saves)
 * is duemark's, then times the two side by side; program_measure sends the
 * title screen's bytes duemark sent, and checks them against the floor's. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

enum { kFirstYear = 1980, kDueDays = 7, kSlots = 36525 };

struct Row {
  char name[3];
  uint16_t slot;  /* days since 1980-01-01 */
  uint32_t cents; /* the amount as the file writes it */
};

static void give_up(const char* why) {
  fprintf(stderr, "floor_report: %s\n", why);
  exit(3);
}

/* ---- the output buffer ---- */

static char out_buffer[(1 << 18) + 4096];
static size_t out_used;

static void flush_out(void) {
  for (size_t at = 0; at < out_used;) {
    const ssize_t n = write(STDOUT_FILENO, out_buffer + at, out_used - at);
    if (n <= 0) give_up("cannot write");
    at += (size_t)n;
  }
  out_used = 0;
}

static void put(const char* text, size_t length) {
  memcpy(out_buffer + out_used, text, length);
  out_used += length;
}

#define PUT_LITERAL(text) put(text, sizeof text - 1)

static void end_bill(void) {
  if (out_used >= 1 << 18) flush_out();
}

/* ---- dates as day numbers ---- */

static int is_leap(int year) { return year % 4 == 0; }

static int month_length(int month, int year) {
  static const int lengths[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && is_leap(year) ? 29 : lengths[month];
}

static int slot_of(int month, int day, int year) {
  static const int before[13] = {0, 0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
  const int days = (year - kFirstYear) * 365 + (year - kFirstYear + 3) / 4;
  return days + before[month] + (month > 2 && is_leap(year)) + day - 1;
}

struct Date {
  int month, day, year;
};

/* Every day's date, and the day after the last, made once. */
static struct Date dates[kSlots + 1];

static void make_dates(void) {
  struct Date date = {1, 1, kFirstYear};
  for (int slot = 0; slot <= kSlots; ++slot) {
    dates[slot] = date;
    if (++date.day > month_length(date.month, date.year)) {
      date.day = 1;
      if (++date.month > 12) date.month = 1, ++date.year;
    }
  }
}

static struct Date date_of(int slot) { return dates[slot]; }

static const char* weekday_letters(int slot) {
  static const char* names[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  return names[(slot + 2) % 7]; /* 1980-01-01 was a Tuesday */
}

static void put_digits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = (char)('0' + value % 10);
}

static void put_iso_date(int slot) {
  const struct Date d = date_of(slot);
  char text[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
  put_digits(text + 4, d.year, 4);
  put_digits(text + 7, d.month, 2);
  put_digits(text + 10, d.day, 2);
  put(text, sizeof text);
}

static void put_compact_date(int slot) {
  const struct Date d = date_of(slot);
  char text[8];
  put_digits(text + 4, d.year, 4);
  put_digits(text + 6, d.month, 2);
  put_digits(text + 8, d.day, 2);
  put(text, sizeof text);
}

/* ---- amounts ---- */

/* The cell's "$$##.##": right aligned in 7 places, or after a "%" from
 * $1000.00 on; `aligned` 0 leaves out the spaces in front. Written to end
 * just before `end`; returns where it starts. */
static char* cell_amount(char* end, long cents, int aligned) {
  char* at = end - 3;
  put_digits(end, (int)(cents % 100), 2);
  *at = '.';
  long dollars = cents / 100;
  do {
    *--at = (char)('0' + dollars % 10);
    dollars /= 10;
  } while (dollars > 0);
  *--at = '$';
  if (cents >= 100000)
    *--at = '%';
  else
    while (aligned && end - at < 7) *--at = ' ';
  return at;
}

/* A total in cents as "$$####.##" shows it. */
static void put_total(uint64_t cents) {
  char digits[24];
  char *end = digits + sizeof digits, *at = end;
  put_digits(end, (int)(cents % 100), 2);
  at -= 2;
  uint64_t dollars = cents / 100;
  do {
    *--at = (char)('0' + dollars % 10);
    dollars /= 10;
  } while (dollars > 0);
  const size_t whole = (size_t)(end - at) - 2;
  if (whole > 9) give_up("a total too wide");
  if (whole + 1 <= 6) {
    for (size_t i = whole + 1; i < 6; ++i) PUT_LITERAL(" ");
  } else {
    PUT_LITERAL("%");
  }
  PUT_LITERAL("$");
  put(at, whole);
  PUT_LITERAL(".");
  put(at + whole, 2);
}

/* ---- the data file ---- */

/* A plain number: digits with at most one point, as a whole number of its
 * `places`-th decimal place (a whole number of cents for 2), and the comma
 * after it. The line ends with a line feed, so no scan needs the end. */
static const char* read_number(const char* at, int places, uint32_t* value) {
  static const uint32_t scale[] = {1, 10, 100};
  while (*at == ' ') ++at;
  uint32_t whole = 0;
  unsigned digit;
  while ((digit = (unsigned)(*at - '0')) < 10) whole = whole * 10 + digit, ++at;
  int decimals = 0;
  if (*at == '.') {
    const char* point = ++at;
    while ((digit = (unsigned)(*at - '0')) < 10) whole = whole * 10 + digit, ++at;
    decimals = (int)(at - point);
  }
  if (decimals > places) give_up("a number the floor does not read");
  *value = whole * scale[places - decimals];
  while (*at == ' ') ++at;
  if (*at == ',') ++at;
  return at;
}

/* The rows of the lines in [at, end), which ends after a line end; false at
 * the Ctrl-Z that closes the data. */
static int read_lines(const char* at, const char* end, struct Row** rows, size_t* count,
                      size_t* room) {
  while (at < end) {
    if (*at == 26) return 0;
    if (at[3] != ',') give_up("a name not of three letters");
    if (*count == *room) *rows = realloc(*rows, (*room *= 2) * sizeof **rows);
    struct Row* row = &(*rows)[(*count)++];
    memcpy(row->name, at, 3);
    uint32_t month, day, year;
    at = read_number(at + 4, 2, &row->cents);
    at = read_number(at, 0, &month);
    at = read_number(at, 0, &day);
    at = read_number(at, 0, &year);
    if (at[0] != '\r' || at[1] != '\n') give_up("a line the floor does not read");
    at += 2;
    const int m = (int)month, d = (int)day, y = (int)year;
    if (m < 1 || m > 12 || d < 1 || y < kFirstYear || y > 2079 || d > month_length(m, y) ||
        row->cents == 0)
      give_up("a bill that is not an unpaid bill with a real date");
    row->slot = (uint16_t)slot_of(m, d, y);
  }
  return 1;
}

/* The data file read once, 64 KiB at a time; a line cut by a block's end is
 * moved to the front and read with the next block. */
static struct Row* read_rows(const char* directory, size_t* count) {
  char path[4096];
  snprintf(path, sizeof path, "%s/DUEMARK.DTA", directory);
  const int fd = open(path, O_RDONLY);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) give_up("cannot open the data file");
  size_t room = (size_t)info.st_size / 18 + 1;
  struct Row* rows = malloc(room * sizeof *rows);
  static char block[1 << 16];
  size_t kept = 0;
  *count = 0;
  for (ssize_t n; (n = read(fd, block + kept, sizeof block - kept)) > 0;) {
    const char *end = block + kept + n, *lines_end = end;
    while (lines_end > block && lines_end[-1] != '\n') --lines_end;
    if (lines_end == block && memchr(block, 26, (size_t)(end - block)) == NULL)
      give_up("a line longer than a block");
    if (!read_lines(block, lines_end, &rows, count, &room)) break;
    kept = (size_t)(end - lines_end);
    memmove(block, lines_end, kept);
  }
  close(fd);
  return rows;
}

static void widen_pipe(void) {
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

static int today_slot(void) {
  const time_t now = time(NULL);
  struct tm local;
  localtime_r(&now, &local);
  return slot_of(local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
}

/* ---- the reports ---- */

static void put_when(int days_ahead) {
  char text[32];
  int length;
  if (days_ahead == 0)
    length = snprintf(text, sizeof text, "due today");
  else if (days_ahead == 1)
    length = snprintf(text, sizeof text, "in 1 day");
  else if (days_ahead == -1)
    length = snprintf(text, sizeof text, "1 day ago");
  else if (days_ahead < 0)
    length = snprintf(text, sizeof text, "%d days ago", -days_ahead);
  else
    length = snprintf(text, sizeof text, "in %d days", days_ahead);
  put(text, (size_t)length);
}

static int due_report(const struct Row* rows, size_t count) {
  const int today = today_slot(), last = today + kDueDays;
  /* A counting sort on the day: date order, then table order. */
  uint32_t* first = calloc(kSlots + 1, sizeof *first);
  for (size_t i = 0; i < count; ++i)
    if (rows[i].slot <= last) ++first[rows[i].slot + 1];
  for (int s = 1; s <= kSlots; ++s) first[s] += first[s - 1];
  const uint32_t listed = first[kSlots];
  uint32_t* order = malloc((listed + 1) * sizeof *order);
  uint64_t total = 0, past_due = 0;
  for (size_t i = 0; i < count; ++i) {
    total += rows[i].cents;
    if (rows[i].slot <= today) past_due += rows[i].cents;
    if (rows[i].slot <= last) order[first[rows[i].slot]++] = (uint32_t)i;
  }
  for (uint32_t k = 0; k < listed; ++k) {
    const struct Row* row = &rows[order[k]];
    const int ahead = row->slot - today;
    put_iso_date(row->slot);
    PUT_LITERAL(" ");
    put(weekday_letters(row->slot), 3);
    PUT_LITERAL(" ");
    put(row->name, 3);
    PUT_LITERAL(" ");
    char amount[24];
    const char* shown = cell_amount(amount + sizeof amount, row->cents, 1);
    put(shown, (size_t)(amount + sizeof amount - shown));
    if (ahead < 0) {
      PUT_LITERAL(" past due\n");
    } else {
      PUT_LITERAL(" ");
      put_when(ahead);
      PUT_LITERAL("\n");
    }
    end_bill();
  }
  PUT_LITERAL("TOTAL DUE: ");
  put_total(total);
  PUT_LITERAL("  PAST DUE: ");
  put_total(past_due);
  PUT_LITERAL("\n");
  flush_out();
  return listed > 0 && rows[order[0]].slot <= today ? 1 : 0;
}

static void put_hex(const char* bytes, size_t length) {
  static const char digits[] = "0123456789ABCDEF";
  for (size_t i = 0; i < length; ++i) {
    const unsigned char code = (unsigned char)bytes[i];
    out_buffer[out_used++] = digits[code >> 4];
    out_buffer[out_used++] = digits[code & 15];
  }
}

static void put_number(uint32_t value) {
  char text[10], *at = text + sizeof text;
  do {
    *--at = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  put(at, (size_t)(text + sizeof text - at));
}

/* A day's texts, made the first time a bill falls on it. */
struct DayTexts {
  char compact[8], next[8]; /* "19850301", the day after */
  char shown[14];           /* "Fri 1985-03-01" */
  char made;
};

static const struct DayTexts* day_texts(struct DayTexts* days, int slot) {
  struct DayTexts* texts = &days[slot];
  if (texts->made) return texts;
  const size_t saved = out_used;
  put_compact_date(slot);
  put_compact_date(slot + 1);
  put(weekday_letters(slot), 3);
  PUT_LITERAL(" ");
  put_iso_date(slot);
  memcpy(texts->compact, out_buffer + saved, 8 + 8 + 14);
  out_used = saved;
  texts->made = 1;
  return texts;
}

/* Each row's place among the rows of its name and day, in table order: the
 * rows by day with a counting sort, then a day's names counted in a small
 * open hash table, so that every pass reads memory in order or in a cache's
 * room. */
static uint32_t* places_of(const struct Row* rows, size_t count) {
  uint32_t* first = calloc(kSlots + 1, sizeof *first);
  for (size_t i = 0; i < count; ++i) ++first[rows[i].slot + 1];
  for (int s = 1; s <= kSlots; ++s) first[s] += first[s - 1];
  uint32_t* by_day = malloc((count + 1) * sizeof *by_day);
  for (size_t i = 0; i < count; ++i) by_day[first[rows[i].slot]++] = (uint32_t)i;
  uint32_t* places = malloc((count + 1) * sizeof *places);
  /* A day's names: the three letters and 1 << 24 (never 0), and the count. */
  uint32_t *keys = NULL, *counts = NULL;
  size_t room = 0;
  for (size_t at = 0; at < count;) {
    size_t end = at;
    while (end < count && rows[by_day[end]].slot == rows[by_day[at]].slot) ++end;
    size_t size = 2;
    while (size < 2 * (end - at)) size *= 2;
    if (size > room) {
      room = size;
      keys = realloc(keys, room * sizeof *keys);
      counts = realloc(counts, room * sizeof *counts);
    }
    memset(keys, 0, size * sizeof *keys);
    for (; at < end; ++at) {
      const struct Row* row = &rows[by_day[at]];
      const uint32_t key = (uint32_t)(unsigned char)row->name[0] << 16 |
                           (uint32_t)(unsigned char)row->name[1] << 8 |
                           (unsigned char)row->name[2] | 1u << 24;
      size_t h = (size_t)((key * 0x9E3779B1u) >> 8) & (size - 1);
      while (keys[h] != 0 && keys[h] != key) h = (h + 1) & (size - 1);
      if (keys[h] == 0) keys[h] = key, counts[h] = 0;
      places[by_day[at]] = counts[h]++;
    }
  }
  return places;
}

/* "Bill RNT\\, $450.00\\, due Fri 1985-03-01": the description and the
 * alarm's text. */
static void put_description(const struct Row* row, const char* amount, size_t amount_length,
                            const struct DayTexts* texts) {
  PUT_LITERAL("DESCRIPTION:Bill ");
  put(row->name, 3);
  PUT_LITERAL("\\, ");
  put(amount, amount_length);
  PUT_LITERAL("\\, due ");
  put(texts->shown, 14);
  PUT_LITERAL("\r\n");
}

static int calendar_export(const struct Row* rows, size_t count, int remind_days) {
  const uint32_t* places = places_of(rows, count);
  struct DayTexts* days = calloc(kSlots, sizeof *days);

  char stamp[32];
  const time_t now = time(NULL);
  struct tm utc;
  gmtime_r(&now, &utc);
  const size_t stamp_length = strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  char trigger[32];
  const int trigger_length = snprintf(trigger, sizeof trigger, "TRIGGER:-P%dD\r\n", remind_days);

  PUT_LITERAL(
      "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//duemark//duemark 1.0.0//EN\r\n"
      "CALSCALE:GREGORIAN\r\n");
  for (size_t i = 0; i < count; ++i) {
    const struct Row* row = &rows[i];
    const uint32_t place = places[i];
    const struct DayTexts* texts = day_texts(days, row->slot);
    char amount_text[24];
    const char* amount = cell_amount(amount_text + sizeof amount_text, row->cents, 0);
    const size_t amount_length = (size_t)(amount_text + sizeof amount_text - amount);

    PUT_LITERAL("BEGIN:VEVENT\r\nUID:");
    put(texts->compact, 8);
    PUT_LITERAL("-");
    put_hex(row->name, 3);
    PUT_LITERAL("-");
    put_number(place);
    PUT_LITERAL("@duemark\r\nDTSTAMP:");
    put(stamp, stamp_length);
    PUT_LITERAL("\r\nDTSTART;VALUE=DATE:");
    put(texts->compact, 8);
    PUT_LITERAL("\r\nDTEND;VALUE=DATE:");
    put(texts->next, 8);
    PUT_LITERAL("\r\nSUMMARY:");
    put(row->name, 3);
    PUT_LITERAL(" ");
    put(amount, amount_length);
    PUT_LITERAL("\r\n");
    put_description(row, amount, amount_length, texts);
    PUT_LITERAL("TRANSP:TRANSPARENT\r\n");
    if (remind_days > 0) {
      PUT_LITERAL("BEGIN:VALARM\r\nACTION:DISPLAY\r\n");
      put_description(row, amount, amount_length, texts);
      put(trigger, (size_t)trigger_length);
      PUT_LITERAL("END:VALARM\r\n");
    }
    PUT_LITERAL("END:VEVENT\r\n");
    end_bill();
  }
  PUT_LITERAL("END:VCALENDAR\r\n");
  flush_out();
  return 0;
}

/* ---- the start: the first title screen ---- */

/* The bytes duemark sent a terminal for its first title screen over this
 * data file (program_measure captures them), sent once the file is read:
 * the totals and today's bills worked out first, and the totals found among
 * those bytes, then the key that ends the screen read. */
static int title_screen(const struct Row* rows, size_t count, const char* screen_path) {
  const int today = today_slot();
  uint64_t total = 0, past_due = 0;
  size_t due_today = 0;
  for (size_t i = 0; i < count; ++i) {
    total += rows[i].cents;
    if (rows[i].slot <= today) past_due += rows[i].cents;
    due_today += rows[i].slot == today;
  }
  const int fd = open(screen_path, O_RDONLY);
  struct stat info;
  if (fd < 0 || fstat(fd, &info) != 0) give_up("cannot open the title screen's bytes");
  char* screen = malloc((size_t)info.st_size + 1);
  size_t length = 0;
  for (ssize_t n; (n = read(fd, screen + length, (size_t)info.st_size - length)) > 0;)
    length += (size_t)n;
  close(fd);
  for (int which = 0; which < 2; ++which) {
    put_total(which == 0 ? total : past_due);
    const char* figure = out_buffer;
    while (*figure == ' ') ++figure;
    if (memmem(screen, length, figure, out_used - (size_t)(figure - out_buffer)) == NULL)
      give_up("the title screen shows other totals");
    out_used = 0;
  }
  for (size_t at = 0; at < length;) {
    const ssize_t n = write(STDOUT_FILENO, screen + at, length - at);
    if (n <= 0) give_up("cannot write");
    at += (size_t)n;
  }
  /* A key as it is typed, not a line: the terminal as duemark sets it. */
  struct termios modes, raw;
  if (tcgetattr(STDIN_FILENO, &modes) == 0) {
    raw = modes;
    raw.c_lflag &= ~(tcflag_t)(ICANON | ECHO);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  }
  char key;
  if (read(STDIN_FILENO, &key, 1) != 1) give_up("no key");
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  return due_today > count; /* 0: it only had to be counted */
}

/* ---- a save: --add of one bill ---- */

/* numberText of cents and its space, as a data file's item: " 12.3 ". */
static void put_amount_item(uint32_t cents) {
  char text[16];
  char *end = text + sizeof text, *at = end;
  *--at = ' ';
  const uint32_t fraction = cents % 100;
  if (fraction != 0) {
    at -= fraction % 10 == 0 ? 1 : 2;
    if (fraction % 10 == 0) {
      *at = (char)('0' + fraction / 10);
    } else {
      at[0] = (char)('0' + fraction / 10);
      at[1] = (char)('0' + fraction % 10);
    }
    *--at = '.';
  }
  uint32_t dollars = cents / 100;
  if (dollars > 0 || fraction == 0) {
    do {
      *--at = (char)('0' + dollars % 10);
      dollars /= 10;
    } while (dollars > 0);
  }
  *--at = ' ';
  put(at, (size_t)(end - at));
}

static void put_whole_item(int value) {
  char text[16];
  char *end = text + sizeof text, *at = end;
  *--at = ' ';
  do {
    *--at = (char)('0' + value % 10);
    value /= 10;
  } while (value > 0);
  *--at = ' ';
  put(at, (size_t)(end - at));
}

static void write_all(int fd, const char* bytes, size_t length) {
  for (size_t at = 0; at < length;) {
    const ssize_t n = write(fd, bytes + at, length - at);
    if (n <= 0) give_up("cannot write the data file");
    at += (size_t)n;
  }
}

/* The file read, the bill added as its last line, and the whole file
 * written to a temporary file, flushed, renamed over the old one and the
 * directory flushed, as a save does. */
static int add_bill(struct Row* rows, size_t count, const char* directory, const char* name,
                    const char* amount, const char* date) {
  if (strlen(name) != 3) give_up("a name not of three letters");
  struct Row added;
  memcpy(added.name, name, 3);
  char amount_line[64];
  snprintf(amount_line, sizeof amount_line, "%s\n", amount);
  read_number(amount_line, 2, &added.cents);
  int y, m, d;
  if (sscanf(date, "%d-%d-%d", &y, &m, &d) != 3) give_up("a date the floor does not read");
  added.slot = (uint16_t)slot_of(m, d, y);
  char temporary[4200], path[4200];
  snprintf(path, sizeof path, "%s/DUEMARK.DTA", directory);
  snprintf(temporary, sizeof temporary, "%s/.floor-save.tmp", directory);
  const int fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) give_up("cannot make the temporary file");
  size_t written = 0;
  for (size_t i = 0; i <= count; ++i) {
    const struct Row* row = i < count ? &rows[i] : &added;
    const struct Date when = date_of(row->slot);
    put(row->name, 3);
    PUT_LITERAL(",");
    put_amount_item(row->cents);
    PUT_LITERAL(",");
    put_whole_item(when.month);
    PUT_LITERAL(",");
    put_whole_item(when.day);
    PUT_LITERAL(",");
    put_whole_item(when.year);
    PUT_LITERAL("\r\n");
    if (out_used >= 1 << 18) {
      write_all(fd, out_buffer, out_used);
      written += out_used;
      out_used = 0;
    }
  }
  /* Ctrl-Z, and zero filler to the end of the 128-byte block. */
  PUT_LITERAL("\x1a");
  while ((written + out_used) % 128 != 0) out_buffer[out_used++] = 0;
  write_all(fd, out_buffer, out_used);
  out_used = 0;
  if (fsync(fd) != 0 || close(fd) != 0) give_up("cannot flush the data file");
  if (rename(temporary, path) != 0) give_up("cannot rename the data file");
  const int folder = open(directory, O_RDONLY | O_DIRECTORY);
  if (folder < 0 || fsync(folder) != 0) give_up("cannot flush the directory");
  close(folder);
  return 0;
}

int main(int argc, char** argv) {
  const char *directory = ".", *screen = NULL, *add[3] = {NULL, NULL, NULL};
  int due = -1, remind_days = 3;
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--directory=", 12) == 0)
      directory = argv[i] + 12;
    else if (strcmp(argv[i], "--due") == 0)
      due = 1;
    else if (strcmp(argv[i], "--export=ics") == 0)
      due = 0;
    else if (strncmp(argv[i], "--remind=", 9) == 0)
      remind_days = atoi(argv[i] + 9);
    else if (strncmp(argv[i], "--title=", 8) == 0)
      screen = argv[i] + 8;
    else if (strcmp(argv[i], "--add") == 0 && i + 3 < argc)
      add[0] = argv[i + 1], add[1] = argv[i + 2], add[2] = argv[i + 3], i += 3;
  }
  if (due < 0 && screen == NULL && add[0] == NULL) {
    fprintf(stderr,
            "usage: floor_report --directory=DIR --due | --export=ics [--remind=DAYS]\n"
            "       floor_report --title=SCREEN-BYTES (in the data file's directory)\n"
            "       floor_report --directory=DIR --add NAME AMOUNT YYYY-MM-DD\n");
    return 2;
  }
  make_dates();
  size_t count = 0;
  struct Row* rows = read_rows(directory, &count);
  if (screen != NULL) return title_screen(rows, count, screen);
  if (add[0] != NULL) return add_bill(rows, count, directory, add[0], add[1], add[2]);
  widen_pipe();
  return due ? due_report(rows, count) : calendar_export(rows, count, remind_days);
}
