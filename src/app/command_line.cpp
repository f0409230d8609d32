#include "app/command_line.h"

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

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
  CommandLine line;
  bool help = false, version = false, remind = false;
  // The reports asked for: only one may be. Each kind once, in the order
  // typed, for the message that names the first two.
  bool due = false, paid = false, exported = false, publish = false, sync = false;
  std::vector<std::string> reports;
  const auto asked = [&reports](std::string name) {
    if (std::find(reports.begin(), reports.end(), name) == reports.end())
      reports.push_back(std::move(name));
  };
  bool add = false, format = false;
  const char *every = nullptr, *times = nullptr;  // --add's repeats
  auto error = [&line](std::string message) {
    line.action = CommandLine::Action::Error;
    line.error = Result::failure(std::move(message));
    return line;
  };

  optind = 0;  // a fresh scan, also when called again (tests)
  opterr = 0;  // the messages below say it the program's way
  for (;;) {
    const int option = getopt_long(argc, argv, ":C:hV", kOptions, nullptr);
    if (option == -1) break;
    // A long option's trouble is named as typed (getopt has moved past it);
    // a short one's by its letter.
    const auto named = [&] {
      const char* typed = argv[optind - 1];
      return quotedText(std::strncmp(typed, "--", 2) == 0
                            ? typedOption(typed)
                            : std::string("-") + static_cast<char>(optopt));
    };
    switch (option) {
      case 'C':
        line.directory = optarg;
        if (line.directory.empty()) return error("the directory name is empty");
        break;
      case kDue:
      case kPaid: {
        const char* name = option == kDue ? "--due" : "--paid";
        (option == kDue ? due : paid) = true;
        asked(name);
        int& days = option == kDue ? line.dueDays : line.paidDays;
        // An optional argument is only ever attached; a number after a
        // space was still meant as the days.
        if (optarg == nullptr && optind < argc && isDigitText(argv[optind]))
          return error(std::string(name) + " takes its DAYS as " + name + "=" + argv[optind]);
        if (optarg != nullptr && !parseDays(optarg, kMaxDays, days))
          return error(std::string(name) + " needs a number of days from 0 to " +
                       std::to_string(kMaxDays) + ", not " + quotedText(optarg));
        break;
      }
      case kExport:
        exported = true;
        if (std::strcmp(optarg, "ics") == 0) {
          line.exportFormat = CommandLine::ExportFormat::Calendar;
        } else if (std::strcmp(optarg, "ledger") == 0) {
          line.exportFormat = CommandLine::ExportFormat::Journal;
        } else {
          return error("unknown export format " + quotedText(optarg) +
                       " (only 'ics' and 'ledger')");
        }
        asked(std::string("--export=") + optarg);
        break;
      case kRemind:
        remind = true;
        // DAYS are attached with "=", as --due's are: the word after a
        // space is no value of it.
        if (optarg == argv[optind - 1]) {
          if (isDigitText(optarg))
            return error(std::string("--remind takes its DAYS as --remind=") + optarg);
          return error("option '--remind' needs an argument");
        }
        if (!parseDays(optarg, kMaxRemindDays, line.remindDays))
          return error("--remind needs a number of days from 0 to " +
                       std::to_string(kMaxRemindDays) + ", not " + quotedText(optarg));
        break;
      case kPublish:
      case kSync: {
        const char* name = option == kPublish ? "--publish" : "--sync";
        (option == kPublish ? publish : sync) = true;
        asked(name);
        line.publishUrl = optarg;
        // The publisher reads the URL whole; the scheme is checked here so
        // that a slip is said the way the other options' are.
        if (!isWebAddress(line.publishUrl))
          return error(std::string(name) + " needs an http:// or https:// URL, not " +
                       quotedText(withoutPassword(line.publishUrl)));
        break;
      }
      case kCacert:
        line.caFile = optarg;
        if (line.caFile.empty()) return error("the --cacert file name is empty");
        break;
      case kAdd:
        add = true;
        break;
      case kFormat:
        format = true;
        if (std::strcmp(optarg, "json") == 0) {
          line.reportFormat = CommandLine::ReportFormat::Json;
        } else if (std::strcmp(optarg, "csv") == 0) {
          line.reportFormat = CommandLine::ReportFormat::Csv;
        } else {
          return error("unknown report format " + quotedText(optarg) + " (only 'json' and 'csv')");
        }
        break;
      case kBalance: {
        // As --add takes an amount, or with a minus sign: an overdraft.
        const bool negative = optarg[0] == '-';
        if (!isAmountText(optarg + negative))
          return error(
              "--balance needs an amount of up to six digits and points, with a '-' before it "
              "if below zero, not " +
              quotedText(optarg));
        line.balance = parseNumber(optarg + negative) * (negative ? -1.0F : 1.0F);
        break;
      }
      case kEvery:
        every = optarg;
        break;
      case kTimes:
        times = optarg;
        break;
      case 'h':
        help = true;
        break;
      case 'V':
        version = true;
        break;
      case ':':
        return error("option " + named() + " needs an argument");
      default:
        // getopt names a known option given a value it does not take.
        if ((optopt == 'h' || optopt == 'V' || optopt == kAdd) &&
            std::strncmp(argv[optind - 1], "--", 2) == 0)
          return error("option " + named() + " takes no argument");
        if (optopt == 0) {
          const std::string typed = typedOption(argv[optind - 1]);
          // getopt refuses an abbreviation of several options as it refuses
          // an unknown one; say which it could be, as getopt itself would.
          const std::string matches =
              typed.rfind("--", 0) == 0 ? optionsBeginningWith(typed.substr(2)) : "";
          if (matches.find(' ') != std::string::npos)
            return error("option " + quotedText(typed) +
                         " is ambiguous; possibilities: " + matches);
          return error("unknown option " + quotedText(typed));
        }
        return error("unknown option " + quotedText(std::string("-") + static_cast<char>(optopt)));
    }
  }
  if (add) {
    if (due || paid || exported || publish || sync)
      return error("--add cannot be used with --due, --paid, --export, --publish or --sync");
    const Result read = readAddRequest(argv + optind, argc - optind, every, times, line.add);
    if (!read.ok()) return error(read.message());
  } else if (every != nullptr || times != nullptr) {
    return error(std::string(every != nullptr ? "--every" : "--times") + " goes with --add");
  }
  if (!add && optind < argc) return error("unexpected argument " + quotedText(argv[optind]));
  if (reports.size() > 1) {
    // The first two typed; an export's format is named only beside the
    // other format.
    std::string first = reports[0], second = reports[1];
    if (first.rfind("--export", 0) != 0 || second.rfind("--export", 0) != 0) {
      first = typedOption(first.c_str());
      second = typedOption(second.c_str());
    }
    return error(first + " and " + second + " cannot be used together");
  }
  if (remind && !(exported && line.exportFormat == CommandLine::ExportFormat::Calendar) &&
      !publish && !sync)
    return error("--remind is only for --export=ics, --publish and --sync");
  if (!line.caFile.empty() && !publish && !sync)
    return error("--cacert is only for --publish and --sync");
  if (format && !due && !paid) return error("--format is only for --due and --paid");
  if (paid && line.reportFormat == CommandLine::ReportFormat::Csv)
    return error("--format=csv is only for --due; --paid takes --format=json");
  if (line.balance && !due) return error("--balance is only for --due");

  if (help)
    line.action = CommandLine::Action::Help;
  else if (version)
    line.action = CommandLine::Action::Version;
  else if (due)
    line.action = CommandLine::Action::Due;
  else if (paid)
    line.action = CommandLine::Action::Paid;
  else if (exported)
    line.action = CommandLine::Action::Export;
  else if (publish)
    line.action = CommandLine::Action::Publish;
  else if (sync)
    line.action = CommandLine::Action::Sync;
  else if (add)
    line.action = CommandLine::Action::Add;
  return line;
}

WorkDirectory workDirectory(const CommandLine& line, const char* environment) {
  if (!line.directory.empty()) return {line.directory, false};
  if (environment != nullptr && *environment != '\0') return {environment, true};
  return {};
}

}  // namespace duemark
