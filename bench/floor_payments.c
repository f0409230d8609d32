/* The floor for --paid and --export=ledger: the least a program can do to
 * write the same bytes as duemark for the benchmark's record of payments.
 * It reads DUEMARK.PAID a block at a time, writes the journal as it reads
 * and keeps a 16-byte row a listed payment for --paid; it knows only the
 * lines the benchmark writes (a three-letter name, bare or quoted, a due
 * date, an amount of at most two decimals, the days in order) and stops
 * with status 3 on anything else.
 *
 *   floor_payments --directory=DIR --paid=DAYS | --export=ledger
 *
 * scripts/bench.sh checks with cmp that its output is duemark's, then
 * cli_measure times the two side by side. */

#define _GNU_SOURCE
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

static void give_up(const char* why) {
  fprintf(stderr, "floor_payments: %s\n", why);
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

static void end_payment(void) {
  if (out_used >= 1 << 18) flush_out();
}

/* ---- one line of the record ---- */

struct Payment {
  int32_t paid, due; /* year * 10000 + month * 100 + day */
  char name[3];
  uint8_t quoted; /* the name was between quotes in the record */
  int32_t cents;
};

static int digits(const char* at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    if (at[i] < '0' || at[i] > '9') give_up("a date of another form");
    value = value * 10 + (at[i] - '0');
  }
  return value;
}

static int32_t iso_date(const char* at) {
  if (at[4] != '-' || at[7] != '-') give_up("a date of another form");
  return digits(at, 4) * 10000 + digits(at + 5, 2) * 100 + digits(at + 8, 2);
}

/* Reads the line at `at` (ended by CR LF) into `p`; returns past it. */
static const char* read_payment(const char* at, const char* end, struct Payment* p) {
  if (end - at < 40 || at[10] != ',' || at[21] != ',') give_up("a line of another form");
  p->paid = iso_date(at);
  p->due = iso_date(at + 11);
  at += 22;
  p->quoted = *at == '"';
  at += p->quoted;
  memcpy(p->name, at, 3);
  at += 3;
  if (p->quoted && *at++ != '"') give_up("a name of another length");
  if (*at++ != ',') give_up("a name of another length");
  int32_t cents = 0;
  int decimals = -1;
  for (; *at != ','; ++at) {
    if (*at == '.') {
      decimals = 0;
    } else {
      cents = cents * 10 + (*at - '0');
      if (decimals >= 0 && ++decimals > 2) give_up("an amount of more than two decimals");
    }
  }
  for (int d = decimals < 0 ? 0 : decimals; d < 2; ++d) cents *= 10;
  p->cents = cents;
  const char* line_end = memchr(at, '\r', (size_t)(end - at));
  if (line_end == NULL || line_end + 1 >= end || line_end[1] != '\n') give_up("a line cut short");
  return line_end + 2;
}

/* Calls `take` with each payment of the record, read a block at a time. */
static void read_payments(const char* directory, void (*take)(const struct Payment*)) {
  char path[4096];
  snprintf(path, sizeof path, "%s/DUEMARK.PAID", directory);
  const int fd = open(path, O_RDONLY);
  if (fd < 0) give_up("cannot open the record");
  static char block[1 << 16];
  static const char header[] = "paid_on,due_on,name,amount,uid\r\n";
  size_t kept = 0;
  int first = 1;
  for (ssize_t n; (n = read(fd, block + kept, sizeof block - kept)) > 0;) {
    const char *at = block, *end = block + kept + n, *lines_end = end;
    while (lines_end > block && lines_end[-1] != '\n') --lines_end;
    if (first) {
      if (strncmp(block, header, sizeof header - 1) != 0) give_up("no header");
      at += sizeof header - 1;
      first = 0;
    }
    while (at < lines_end) {
      struct Payment payment;
      at = read_payment(at, lines_end, &payment);
      take(&payment);
    }
    kept = (size_t)(end - lines_end);
    memmove(block, lines_end, kept);
  }
  if (kept != 0) give_up("a last line without its line end");
  close(fd);
}

/* ---- texts ---- */

static void put_digits(char* end, int value, int width) {
  for (int i = 0; i < width; ++i, value /= 10) *--end = (char)('0' + value % 10);
}

static void put_iso_date(int32_t date) {
  char text[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
  put_digits(text + 4, date / 10000, 4);
  put_digits(text + 7, date / 100 % 100, 2);
  put_digits(text + 10, date % 100, 2);
  put(text, sizeof text);
}

/* "$12.35": the dollars and cents, ending just before `end`; returns where
 * they start. */
static char* dollars_text(char* end, int64_t cents) {
  char* at = end - 3;
  put_digits(end, (int)(cents % 100), 2);
  *at = '.';
  int64_t dollars = cents / 100;
  do {
    *--at = (char)('0' + dollars % 10);
    dollars /= 10;
  } while (dollars > 0);
  *--at = '$';
  return at;
}

static int is_letter_or_digit(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
}

static void put_account(const char* name) {
  static const char hex[] = "0123456789ABCDEF";
  for (int i = 0; i < 3; ++i) {
    if (is_letter_or_digit(name[i])) {
      put(&name[i], 1);
    } else {
      const char code[3] = {'_', hex[(unsigned char)name[i] >> 4], hex[name[i] & 15]};
      put(code, 3);
    }
  }
}

/* ---- the journal, written as it is read ---- */

static int journal_lines;

static void put_transaction(const struct Payment* p) {
  if (journal_lines++ > 0) PUT_LITERAL("\n");
  put_iso_date(p->paid);
  PUT_LITERAL(" ");
  put_account(p->name);
  PUT_LITERAL(" paid  ; due ");
  put_iso_date(p->due);
  PUT_LITERAL("\n    expenses:bills:");
  put_account(p->name);
  PUT_LITERAL("  ");
  char text[24];
  const char* amount = dollars_text(text + sizeof text, p->cents);
  put(amount, (size_t)(text + sizeof text - amount));
  PUT_LITERAL("\n    assets:bank\n");
  end_payment();
}

/* ---- --paid: the rows listed, newest first ---- */

struct Listed {
  int32_t paid, due, cents;
  char name[4];
};

static struct Listed* listed;
static size_t listed_count, listed_room;
static int32_t first_day;

static void list_payment(const struct Payment* p) {
  if (p->paid < first_day) return;
  if (listed_count > 0 && listed[listed_count - 1].paid > p->paid) give_up("days out of order");
  if (listed_count == listed_room) {
    listed_room = listed_room * 2 + 1024;
    listed = realloc(listed, listed_room * sizeof *listed);
  }
  struct Listed* row = &listed[listed_count++];
  row->paid = p->paid;
  row->due = p->due;
  row->cents = p->cents;
  memcpy(row->name, p->name, 3);
}

static int paid_report(const char* directory, int days) {
  const time_t first = time(NULL) - (time_t)days * 86400;
  struct tm local;
  localtime_r(&first, &local);
  first_day = (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
  read_payments(directory, list_payment);
  int64_t total = 0;
  for (size_t i = listed_count; i-- > 0;) {
    const struct Listed* row = &listed[i];
    put_iso_date(row->paid);
    PUT_LITERAL(" ");
    put(row->name, 3);
    PUT_LITERAL(" ");
    /* The cell's "$$##.##": right aligned in 7, after a "%" from $1000.00. */
    char text[24];
    char* amount = dollars_text(text + sizeof text, row->cents);
    if (row->cents >= 100000) *--amount = '%';
    while (text + sizeof text - amount < 7) *--amount = ' ';
    put(amount, (size_t)(text + sizeof text - amount));
    PUT_LITERAL(" paid (due ");
    put_iso_date(row->due);
    PUT_LITERAL(")\n");
    total += row->cents;
    end_payment();
  }
  /* The total's "$$####.##" without its blanks: a "%" in front when wider. */
  if (total >= 100000000000) give_up("a total of a thousand million dollars or more");
  char text[32];
  char* sum = dollars_text(text + sizeof text, total);
  if (text + sizeof text - sum > 9) *--sum = '%';
  PUT_LITERAL("PAID: ");
  put(sum, (size_t)(text + sizeof text - sum));
  PUT_LITERAL("\n");
  flush_out();
  return 0;
}

static void widen_pipe(void) {
  struct stat out;
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode))
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, 1 << 20);
}

int main(int argc, char** argv) {
  const char* directory = ".";
  int paid_days = -1, journal = 0;
  for (int i = 1; i < argc; ++i) {
    if (strncmp(argv[i], "--directory=", 12) == 0)
      directory = argv[i] + 12;
    else if (strncmp(argv[i], "--paid=", 7) == 0)
      paid_days = atoi(argv[i] + 7);
    else if (strcmp(argv[i], "--export=ledger") == 0)
      journal = 1;
  }
  if (paid_days < 0 && !journal) {
    fprintf(stderr, "usage: floor_payments --directory=DIR --paid=DAYS | --export=ledger\n");
    return 2;
  }
  widen_pipe();
  if (journal) {
    read_payments(directory, put_transaction);
    flush_out();
    return 0;
  }
  return paid_report(directory, paid_days);
}
