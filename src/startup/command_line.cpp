#include "startup/command_line.h"

#include <getopt.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "console/count_text.h"
#include "console/number_format.h"
#include "console/terminal_text.h"
#include "system/web_address.h"

namespace duemark {

namespace {

enum LongOnly {
  kDue = 1000,
  kExport,
  kPaid,
  kRemind,
  kPublish,
  kCacert,
  kAdd,
  kEvery,
  kTimes,
  kFormat,
  kBalance,
  kSync
};

constexpr option kOptions[] = {
    {"cacert", required_argument, nullptr, kCacert},
    {"directory", required_argument, nullptr, 'C'},
    {"due", optional_argument, nullptr, kDue},
    {"export", required_argument, nullptr, kExport},
    {"help", no_argument, nullptr, 'h'},
    {"paid", optional_argument, nullptr, kPaid},
    {"publish", required_argument, nullptr, kPublish},
    {"remind", required_argument, nullptr, kRemind},
    {"sync", required_argument, nullptr, kSync},
    {"version", no_argument, nullptr, 'V'},
    {"add", no_argument, nullptr, kAdd},
    {"every", required_argument, nullptr, kEvery},
    {"times", required_argument, nullptr, kTimes},
    {"format", required_argument, nullptr, kFormat},
    {"balance", required_argument, nullptr, kBalance},
    {nullptr, 0, nullptr, 0},
};

// The option as typed, without an attached "=VALUE".
std::string typedOption(const char* argument) {
  std::string text = argument;
  if (text.rfind("--", 0) == 0) text = text.substr(0, text.find('='));
  return text;
}

// The long options whose names begin with `name`, each as "'--due'".
std::string optionsBeginningWith(const std::string& name) {
  std::string matches;
  for (const option& known : kOptions) {
    if (known.name != nullptr && std::strncmp(known.name, name.c_str(), name.size()) == 0)
      matches += std::string(matches.empty() ? "" : " ") + "'--" + known.name + "'";
  }
  return matches;
}

// DAYS in up to four digits, at most `most`.
bool parseDays(const char* text, int most, int& days) {
  const std::optional<int> count = parseCount(text, 4, most);
  if (count) days = *count;
  return count.has_value();
}

// What the words ask for, gathered as getopt hands the options over and
// held together once all are read.
struct Asked {
  bool help = false, version = false, remind = false;
  // The reports asked for: only one may be. Each kind once, in the order
  // typed, for the message that names the first two.
  bool due = false, paid = false, exported = false, publish = false, sync = false;
  std::vector<std::string> reports;
  bool add = false, format = false;
  const char *every = nullptr, *times = nullptr;  // --add's repeats

  void report(std::string name) {
    if (std::find(reports.begin(), reports.end(), name) == reports.end())
      reports.push_back(std::move(name));
  }
};

Result refused(std::string message) { return Result::failure(std::move(message)); }

// --due[=DAYS] and --paid[=DAYS].
Result readReportDays(int option, int argc, char** argv, CommandLine& line, Asked& asked) {
  const char* name = option == kDue ? "--due" : "--paid";
  (option == kDue ? asked.due : asked.paid) = true;
  asked.report(name);
  int& days = option == kDue ? line.dueDays : line.paidDays;
  // An optional argument is only ever attached; a number after a
  // space was still meant as the days.
  if (optarg == nullptr && optind < argc && isDigitText(argv[optind]))
    return refused(std::string(name) + " takes its DAYS as " + name + "=" + argv[optind]);
  if (optarg != nullptr && !parseDays(optarg, kMaxDays, days))
    return refused(std::string(name) + " needs a number of days from 0 to " +
                   std::to_string(kMaxDays) + ", not " + quotedText(optarg));
  return {};
}

Result readExport(CommandLine& line, Asked& asked) {
  asked.exported = true;
  if (std::strcmp(optarg, "ics") == 0) {
    line.exportFormat = CommandLine::ExportFormat::Calendar;
  } else if (std::strcmp(optarg, "ledger") == 0) {
    line.exportFormat = CommandLine::ExportFormat::Journal;
  } else {
    return refused("unknown export format " + quotedText(optarg) + " (only 'ics' and 'ledger')");
  }
  asked.report(std::string("--export=") + optarg);
  return {};
}

Result readRemind(char** argv, CommandLine& line, Asked& asked) {
  asked.remind = true;
  // DAYS are attached with "=", as --due's are: the word after a
  // space is no value of it.
  if (optarg == argv[optind - 1]) {
    if (isDigitText(optarg))
      return refused(std::string("--remind takes its DAYS as --remind=") + optarg);
    return refused("option '--remind' needs an argument");
  }
  if (!parseDays(optarg, kMaxRemindDays, line.remindDays))
    return refused("--remind needs a number of days from 0 to " + std::to_string(kMaxRemindDays) +
                   ", not " + quotedText(optarg));
  return {};
}

// --publish=URL and --sync=URL.
Result readServerUrl(int option, CommandLine& line, Asked& asked) {
  const char* name = option == kPublish ? "--publish" : "--sync";
  (option == kPublish ? asked.publish : asked.sync) = true;
  asked.report(name);
  line.publishUrl = optarg;
  // The publisher reads the URL whole; the scheme is checked here so
  // that a slip is said the way the other options' are.
  if (!isWebAddress(line.publishUrl))
    return refused(std::string(name) + " needs an http:// or https:// URL, not " +
                   quotedText(withoutPassword(line.publishUrl)));
  return {};
}

Result readFormat(CommandLine& line, Asked& asked) {
  asked.format = true;
  if (std::strcmp(optarg, "json") == 0) {
    line.reportFormat = CommandLine::ReportFormat::Json;
  } else if (std::strcmp(optarg, "csv") == 0) {
    line.reportFormat = CommandLine::ReportFormat::Csv;
  } else {
    return refused("unknown report format " + quotedText(optarg) + " (only 'json' and 'csv')");
  }
  return {};
}

Result readBalance(CommandLine& line) {
  // As --add takes an amount, or with a minus sign: an overdraft.
  const bool negative = optarg[0] == '-';
  if (!isAmountText(optarg + negative))
    return refused(
        "--balance needs an amount of up to six digits and points, with a '-' before it "
        "if below zero, not " +
        quotedText(optarg));
  line.balance = parseNumber(optarg + negative) * (negative ? -1.0F : 1.0F);
  return {};
}

// Why getopt refused the option just passed ('?' or ':').
Result refusedOption(int option, char** argv) {
  // A long option's trouble is named as typed (getopt has moved past it);
  // a short one's by its letter.
  const char* typed = argv[optind - 1];
  const bool isLong = std::strncmp(typed, "--", 2) == 0;
  const std::string named =
      quotedText(isLong ? typedOption(typed) : std::string("-") + static_cast<char>(optopt));
  if (option == ':') return refused("option " + named + " needs an argument");
  // getopt names a known option given a value it does not take.
  if ((optopt == 'h' || optopt == 'V' || optopt == kAdd) && isLong)
    return refused("option " + named + " takes no argument");
  if (optopt == 0) {
    const std::string word = typedOption(typed);
    // getopt refuses an abbreviation of several options as it refuses
    // an unknown one; say which it could be, as getopt itself would.
    const std::string matches =
        word.rfind("--", 0) == 0 ? optionsBeginningWith(word.substr(2)) : "";
    if (matches.find(' ') != std::string::npos)
      return refused("option " + quotedText(word) + " is ambiguous; possibilities: " + matches);
    return refused("unknown option " + quotedText(word));
  }
  return refused("unknown option " + quotedText(std::string("-") + static_cast<char>(optopt)));
}

// The option getopt has just handed over, read into `line` and `asked`.
Result readOption(int option, int argc, char** argv, CommandLine& line, Asked& asked) {
  switch (option) {
    case 'C':
      line.directory = optarg;
      if (line.directory.empty()) return refused("the directory name is empty");
      return {};
    case kDue:
    case kPaid:
      return readReportDays(option, argc, argv, line, asked);
    case kExport:
      return readExport(line, asked);
    case kRemind:
      return readRemind(argv, line, asked);
    case kPublish:
    case kSync:
      return readServerUrl(option, line, asked);
    case kCacert:
      line.caFile = optarg;
      if (line.caFile.empty()) return refused("the --cacert file name is empty");
      return {};
    case kAdd:
      asked.add = true;
      return {};
    case kFormat:
      return readFormat(line, asked);
    case kBalance:
      return readBalance(line);
    case kEvery:
      asked.every = optarg;
      return {};
    case kTimes:
      asked.times = optarg;
      return {};
    case 'h':
      asked.help = true;
      return {};
    case 'V':
      asked.version = true;
      return {};
    default:
      return refusedOption(option, argv);
  }
}

// The options read, held together: the operands of --add, and each option
// beside the report it is for.
Result checkTogether(int argc, char** argv, CommandLine& line, const Asked& asked) {
  if (asked.add) {
    if (asked.due || asked.paid || asked.exported || asked.publish || asked.sync)
      return refused("--add cannot be used with --due, --paid, --export, --publish or --sync");
    if (Result read =
            readAddRequest(argv + optind, argc - optind, asked.every, asked.times, line.add);
        !read.ok())
      return read;
  } else if (asked.every != nullptr || asked.times != nullptr) {
    return refused(std::string(asked.every != nullptr ? "--every" : "--times") +
                   " goes with --add");
  }
  if (!asked.add && optind < argc)
    return refused("unexpected argument " + quotedText(argv[optind]));
  if (asked.reports.size() > 1) {
    // The first two typed; an export's format is named only beside the
    // other format.
    std::string first = asked.reports[0], second = asked.reports[1];
    if (first.rfind("--export", 0) != 0 || second.rfind("--export", 0) != 0) {
      first = typedOption(first.c_str());
      second = typedOption(second.c_str());
    }
    return refused(first + " and " + second + " cannot be used together");
  }
  if (asked.remind &&
      !(asked.exported && line.exportFormat == CommandLine::ExportFormat::Calendar) &&
      !asked.publish && !asked.sync)
    return refused("--remind is only for --export=ics, --publish and --sync");
  if (!line.caFile.empty() && !asked.publish && !asked.sync)
    return refused("--cacert is only for --publish and --sync");
  if (asked.format && !asked.due && !asked.paid)
    return refused("--format is only for --due and --paid");
  if (asked.paid && line.reportFormat == CommandLine::ReportFormat::Csv)
    return refused("--format=csv is only for --due; --paid takes --format=json");
  if (line.balance && !asked.due) return refused("--balance is only for --due");
  return {};
}

CommandLine::Action actionOf(const Asked& asked) {
  using Action = CommandLine::Action;
  if (asked.help) return Action::Help;
  if (asked.version) return Action::Version;
  if (asked.due) return Action::Due;
  if (asked.paid) return Action::Paid;
  if (asked.exported) return Action::Export;
  if (asked.publish) return Action::Publish;
  if (asked.sync) return Action::Sync;
  if (asked.add) return Action::Add;
  return Action::Screen;
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  Asked asked;
  Result read;
  optind = 0;  // a fresh scan, also when called again (tests)
  opterr = 0;  // the messages say it the program's way
  for (int option;
       read.ok() && (option = getopt_long(argc, argv, ":C:hV", kOptions, nullptr)) != -1;)
    read = readOption(option, argc, argv, line, asked);
  if (read.ok()) read = checkTogether(argc, argv, line, asked);
  if (!read.ok()) {
    line.action = CommandLine::Action::Error;
    line.error = std::move(read);
    return line;
  }
  line.action = actionOf(asked);
  return line;
}

WorkDirectory workDirectory(const CommandLine& line, const char* environment) {
  if (!line.directory.empty()) return {line.directory, false};
  if (environment != nullptr && *environment != '\0') return {environment, true};
  return {};
}

}  // namespace duemark
