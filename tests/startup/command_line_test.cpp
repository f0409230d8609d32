/*
 * Feeds argument lists to parseCommandLine and checks the CommandLine it returns: an action with
 * the settings that go with it, or Action::Error with a message. The parse helper builds the argv
 * much as main would receive it. Refusals are compared by their whole message, so rewording one in
 * the parser means changing it here too. workDirectory is tested separately, as it combines a
 * parsed line with the value of an environment variable.
 */
#include "startup/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duemark {
namespace {

// The words are a copy that is gone when this returns, so the CommandLine must hold its own copies
// of the text it keeps.
CommandLine parse(std::vector<std::string> words) {
  // The program name goes in before any pointer is taken: an insert moves the strings, which would
  // leave earlier pointers dangling.
  words.insert(words.begin(), "duemark");
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  // As in main, argv ends with a null pointer that the count leaves out; words.size() includes the
  // program name but not this entry.
  argv.push_back(nullptr);
  return parseCommandLine(static_cast<int>(words.size()), argv.data());
}

using Action = CommandLine::Action;

TEST(CommandLine, ChoosesTheActionInAnyOrder) {
  struct Case {
    std::vector<std::string> words;
    Action action;
    int days;
    std::string directory;
  };
  // The days are 7 unless --due=N sets them, even for actions that do not use them. Because --due
  // takes its days only after "=", a following -h is an option of its own, and help then wins over
  // the report. The directory may be attached to -C or follow it after a space.
  const Case cases[] = {
      {{}, Action::Screen, 7, ""},
      {{"-C", "/tmp"}, Action::Screen, 7, "/tmp"},
      {{"--directory=/a", "--due"}, Action::Due, 7, "/a"},
      {{"--due=0", "-C", "b"}, Action::Due, 0, "b"},
      {{"--due=3650"}, Action::Due, 3650, ""},
      {{"--export=ics", "-Cdir"}, Action::Export, 7, "dir"},
      {{"--export", "ics"}, Action::Export, 7, ""},
      {{"--due", "-h"}, Action::Help, 7, ""},
      {{"-V"}, Action::Version, 7, ""},
      {{"--vers"}, Action::Version, 7, ""},  // an unambiguous abbreviation
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.words);
    const std::string what = ::testing::PrintToString(c.words);
    // The parser's message is printed on a failure, since it explains an unexpected Action::Error.
    EXPECT_EQ(line.action, c.action) << what << " " << line.error.message();
    EXPECT_EQ(line.dueDays, c.days) << what;
    EXPECT_EQ(line.directory, c.directory) << what;
  }
}

TEST(CommandLine, PublishTakesItsUrlAndAnAuthority) {
  const CommandLine line =
      parse({"--cacert", "ca.pem", "-C", "d", "--publish=https://dav.example.net/a/b/"});
  EXPECT_EQ(line.action, Action::Publish) << line.error.message();
  EXPECT_EQ(line.publishUrl, "https://dav.example.net/a/b/");
  EXPECT_EQ(line.caFile, "ca.pem");
  EXPECT_EQ(line.directory, "d");
  // A required argument such as this URL may follow after a space, unlike the days of --due, and
  // --pub is enough of the name to be unambiguous.
  EXPECT_EQ(parse({"--pub", "http://h/c"}).publishUrl, "http://h/c");
  // The scheme is matched without regard to case.
  EXPECT_EQ(parse({"--publish=HTTPS://h/c/"}).action, Action::Publish);
  EXPECT_EQ(parse({"--publish=http://h/c", "-h"}).action, Action::Help);
  // 3 is the default, and an explicit 0 must come through as 0 and not be taken for unset.
  EXPECT_EQ(parse({"--publish=http://h/c"}).remindDays, 3);
  EXPECT_EQ(parse({"--remind=0", "--publish=http://h/c"}).remindDays, 0);
}

TEST(CommandLine, SyncTakesItsUrlAnAuthorityAndTheAlarms) {
  const CommandLine line =
      parse({"--remind=7", "--sync", "https://dav.example.net/a/t/", "--cacert=ca.pem"});
  EXPECT_EQ(line.action, Action::Sync) << line.error.message();
  // Sync keeps its URL in publishUrl as well, so the action is what tells the two apart.
  EXPECT_EQ(line.publishUrl, "https://dav.example.net/a/t/");
  EXPECT_EQ(line.caFile, "ca.pem");
  EXPECT_EQ(line.remindDays, 7);
}

TEST(CommandLine, ReadsTheDaysOfTheExportsReminders) {
  struct Case {
    std::vector<std::string> words;
    int days;
  };
  // 0 and 60 are the ends of the range that is accepted, and leading zeros do no harm: 007 is 7.
  const Case cases[] = {
      {{"--export=ics"}, 3},
      {{"--export=ics", "--remind=0"}, 0},
      {{"--remind=60", "--export=ics"}, 60},
      {{"--export=ics", "--rem=007"}, 7},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.words);
    const std::string what = ::testing::PrintToString(c.words);
    EXPECT_EQ(line.action, Action::Export) << what << " " << line.error.message();
    EXPECT_EQ(line.remindDays, c.days) << what;
  }
}

// -C wins over DUEMARK_DIR; an empty DUEMARK_DIR is as if unset.
TEST(CommandLine, WorksInTheDirectoryOfDashCElseOfDuemarkDir) {
  struct Case {
    std::vector<std::string> words;
    // A null pointer stands for a variable that is not set.
    const char* environment;
    std::string path;
    // True only when the path was taken from the variable; it stays false when there is no path at
    // all.
    bool fromEnvironment;
  };
  const Case cases[] = {
      {{}, nullptr, "", false},
      {{}, "", "", false},
      {{}, "/srv/bills", "/srv/bills", true},
      {{"--due"}, "rel/dir", "rel/dir", true},
      {{"-C", "/a"}, "/srv/bills", "/a", false},
      {{"--directory=b", "--export=ics"}, "", "b", false},
  };
  for (const Case& c : cases) {
    const WorkDirectory directory = workDirectory(parse(c.words), c.environment);
    // The unset case needs a word of its own here, because a null pointer must not be appended to
    // a std::string.
    const std::string what = ::testing::PrintToString(c.words) + " " +
                             (c.environment == nullptr ? "(unset)" : c.environment);
    EXPECT_EQ(directory.path, c.path) << what;
    EXPECT_EQ(directory.fromEnvironment, c.fromEnvironment) << what;
  }
}

// Several rows fix which message wins. A number after --due or --remind gets the hint about "="
// even when a stray word comes first, while x5, not being a number, is an unexpected argument. In
// -Vx the unknown letter beats the version. A conflict names the first two different kinds in the
// order typed, so --due --due=3 --paid reports --due and --paid.
TEST(CommandLine, RefusesWhatItDoesNotKnow) {
  struct Case {
    std::vector<std::string> words;
    // The whole message. Text quoted from the command line has its control bytes spelled out, and
    // the password of a URL is shown as ***.
    std::string error;
  };
  // Numbers are tried just outside their ranges, 3651 and -1 for --due and 61 and -1 for --remind,
  // and also empty or with a letter after the digits. A URL is refused for another scheme, for
  // being empty and for stopping before the "://". --cacert and --remind are refused without an
  // action that uses them, and --remind does not go with --due either.
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--bogus=1"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-Vx"}, "unknown option '-x'"},
      {{"stray"}, "unexpected argument 'stray'"},
      {{"--due", "x5"}, "unexpected argument 'x5'"},
      // The days after a space: meant as the days, but only "=" attaches them.
      {{"--due", "5"}, "--due takes its DAYS as --due=5"},
      {{"--du", "30"}, "--due takes its DAYS as --due=30"},
      {{"stray", "--due", "5"}, "--due takes its DAYS as --due=5"},
      {{"-C", "x", "--due", "0"}, "--due takes its DAYS as --due=0"},
      // An abbreviation of more than one option.
      {{"--d"}, "option '--d' is ambiguous; possibilities: '--directory' '--due'"},
      {{"--d=3"}, "option '--d' is ambiguous; possibilities: '--directory' '--due'"},
      {{"--due", "--d"}, "option '--d' is ambiguous; possibilities: '--directory' '--due'"},
      {{"--di"}, "option '--di' needs an argument"},  // one option only
      {{"--help=yes"}, "option '--help' takes no argument"},
      {{"-C"}, "option '-C' needs an argument"},
      {{"--directory"}, "option '--directory' needs an argument"},
      {{"--export"}, "option '--export' needs an argument"},
      {{"--export=csv"}, "unknown export format 'csv' (only 'ics' and 'ledger')"},
      {{"--due=3651"}, "--due needs a number of days from 0 to 3650, not '3651'"},
      {{"--due=-1"}, "--due needs a number of days from 0 to 3650, not '-1'"},
      {{"--due="}, "--due needs a number of days from 0 to 3650, not ''"},
      {{"--due=7x"}, "--due needs a number of days from 0 to 3650, not '7x'"},
      {{"--due", "--export=ics"}, "--due and --export cannot be used together"},
      {{"-C", ""}, "the directory name is empty"},
      {{"--publish"}, "option '--publish' needs an argument"},
      {{"--publish=ftp://h/c/"}, "--publish needs an http:// or https:// URL, not 'ftp://h/c/'"},
      {{"--publish="}, "--publish needs an http:// or https:// URL, not ''"},
      {{"--publish=HTTP"}, "--publish needs an http:// or https:// URL, not 'HTTP'"},
      {{"--publish=ftp://ann:pw@h/c/"},
       "--publish needs an http:// or https:// URL, not 'ftp://ann:***@h/c/'"},
      {{"--cacert=ca.pem"}, "--cacert is only for --publish and --sync"},
      {{"--publish=http://h/c/", "--cacert="}, "the --cacert file name is empty"},
      {{"--due", "--publish=http://h/c/"}, "--due and --publish cannot be used together"},
      {{"--publish=http://h/c/", "--export=ics"}, "--publish and --export cannot be used together"},
      // The first two typed, each kind once; two formats of the export conflict.
      {{"--paid", "--export=ics", "--due"}, "--paid and --export cannot be used together"},
      {{"--due", "--due=3", "--paid"}, "--due and --paid cannot be used together"},
      {{"--export=ics", "--export=ledger"},
       "--export=ics and --export=ledger cannot be used together"},
      {{"--export=ledger", "--export=ledger", "--due"},
       "--export and --due cannot be used together"},
      {{"--sync=ftp://h/t/"}, "--sync needs an http:// or https:// URL, not 'ftp://h/t/'"},
      {{"--sync=http://h/t/", "--publish=http://h/c/"},
       "--sync and --publish cannot be used together"},
      {{"--paid", "--sync=http://h/t/"}, "--paid and --sync cannot be used together"},
      {{"--remind=3"}, "--remind is only for --export=ics, --publish and --sync"},
      {{"--due", "--remind=3"}, "--remind is only for --export=ics, --publish and --sync"},
      {{"--export=ics", "--remind=61"}, "--remind needs a number of days from 0 to 60, not '61'"},
      {{"--export=ics", "--remind=-1"}, "--remind needs a number of days from 0 to 60, not '-1'"},
      {{"--export=ics", "--remind="}, "--remind needs a number of days from 0 to 60, not ''"},
      {{"--export=ics", "--remind=3d"}, "--remind needs a number of days from 0 to 60, not '3d'"},
      {{"--export=ics", "--remind"}, "option '--remind' needs an argument"},
      // As for --due, the days are attached with "=".
      {{"--export=ics", "--remind", "7"}, "--remind takes its DAYS as --remind=7"},
      {{"--remind", "3"}, "--remind takes its DAYS as --remind=3"},
      {{"stray", "--rem", "3", "--export=ics"}, "--remind takes its DAYS as --remind=3"},
      {{"--export=ics", "--remind", "x"}, "option '--remind' needs an argument"},
      // A word repeated in a message shows its control bytes as \xNN.
      {{"--bogus\x1b[2J"}, "unknown option '--bogus\\x1b[2J'"},
      {{"-\x1b"}, "unknown option '-\\x1b'"},
      {{"stray\a"}, "unexpected argument 'stray\\x07'"},
      {{"--export=\r"}, "unknown export format '\\x0d' (only 'ics' and 'ledger')"},
      {{"--due=\x1b"}, "--due needs a number of days from 0 to 3650, not '\\x1b'"},
      {{"--publish=\x1b"}, "--publish needs an http:// or https:// URL, not '\\x1b'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.words);
    EXPECT_EQ(line.action, Action::Error) << ::testing::PrintToString(c.words);
    // The cases have no names, so the words themselves are printed to show which one failed.
    EXPECT_EQ(line.error.message(), c.error) << ::testing::PrintToString(c.words);
  }
}

// NAME AMOUNT DATE as the fields take them, in any place among the options.
TEST(CommandLine, ReadsTheBillToAddAndItsRepeats) {
  struct Case {
    std::vector<std::string> words;
    std::string name;
    float amount;
    CalendarDate date;
    RepeatRule rule;
    // Counts the bill itself, so 1 means that nothing is repeated.
    int times;
  };
  // The separator decides the order of a date: with slashes the month comes first, with dots the
  // day, so 3/5/85 and 5.3.1985 are both 5 March 1985. Two-digit years fall between 1980 and 2079,
  // which makes 85 1985 and 27 2027. Without --every and --times the rule is Month and the count
  // 1. The name keeps the case it was typed in.
  const Case cases[] = {
      {{"--add", "RNT", "450", "2026-12-31"}, "RNT", 450, {12, 31, 2026}, RepeatRule::Month, 1},
      {{"gas", "--add", "12.5", "jan 5 27", "-C", "d"},
       "gas",
       12.5f,
       {1, 5, 2027},
       RepeatRule::Month,
       1},
      {{"--add", "T", ".5", "3/5/85", "--every=week", "--times=120"},
       "T",
       0.5f,
       {3, 5, 1985},
       RepeatRule::Week,
       120},
      {{"--add", "T", "999999", "5.3.1985", "--times=2", "--every=fortnight"},
       "T",
       999999,
       {3, 5, 1985},
       RepeatRule::Fortnight,
       2},
      {{"--add", "T", "1", "DECEMBER 25, 1984", "--every=quarter", "--times=1"},
       "T",
       1,
       {12, 25, 1984},
       RepeatRule::Quarter,
       1},
      {{"--add", "T", "1", "2079-12-31", "--every=year", "--times=3"},
       "T",
       1,
       {12, 31, 2079},
       RepeatRule::Year,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const CommandLine line = parse(c.words);
    // Yearly from 2079-12-31 for three bills is accepted, though the later ones would fall in 2080
    // and 2081: parsing holds only the first date to the range.
    ASSERT_EQ(line.action, Action::Add) << line.error.message();
    EXPECT_EQ(line.add.name, c.name);
    // Comparing floats exactly works because these amounts have exact binary values: 12.5, 0.5 and
    // whole numbers below 2^24.
    EXPECT_EQ(line.add.amount, c.amount);
    EXPECT_EQ(line.add.date, c.date);
    EXPECT_EQ(line.add.rule, c.rule);
    EXPECT_EQ(line.add.times, c.times);
  }
}

// --every and --times need each other, and both need --add; when both are given without it, the
// message is about --every. --add clashes with the other actions in either order under one fixed
// message, unlike the pairs in the test of unknown options, which are named as typed.
TEST(CommandLine, RefusesABadBillToAdd) {
  struct Case {
    std::vector<std::string> words;
    std::string error;
  };
  // Two messages divide the bad amounts: a wrong character or length, as in $5 or the seven digits
  // of 1234567, and more than one point, which ".." has too. Dates are divided likewise:
  // 2026-02-29 does not exist, as 2026 is no leap year, while 1-1-2080 is a real day outside 1980
  // to 2079. The count of --times is tried at 0 and 121, one step beyond each end.
  const Case cases[] = {
      {{"--add"}, "--add takes three arguments: NAME AMOUNT DATE"},
      {{"--add", "A", "1"}, "--add takes three arguments: NAME AMOUNT DATE"},
      {{"--add", "A", "1", "1-1-26", "x"}, "--add takes three arguments: NAME AMOUNT DATE"},
      {{"--add", "", "1", "1-1-26"}, "the name code must be 1 to 3 letters, not ''"},
      {{"--add", "GASX", "1", "1-1-26"}, "the name code must be 1 to 3 letters, not 'GASX'"},
      {{"--add", "G1", "1", "1-1-26"}, "the name code must be 1 to 3 letters, not 'G1'"},
      {{"--add", "A", "", "1-1-26"}, "the amount must be up to six digits and points, not ''"},
      {{"--add", "A", "$5", "1-1-26"}, "the amount must be up to six digits and points, not '$5'"},
      {{"--add", "A", "1234567", "1-1-26"},
       "the amount must be up to six digits and points, not '1234567'"},
      {{"--add", "A", "1.2.3", "1-1-26"}, "the amount '1.2.3' has more than one point"},
      {{"--add", "A", "..", "1-1-26"}, "the amount '..' has more than one point"},
      {{"--add", "A", "1", "2026-13-01"}, "the date '2026-13-01' is not a date"},
      {{"--add", "A", "1", "2-30-2026"}, "the date '2-30-2026' is not a date"},
      {{"--add", "A", "1", "2026-02-29"}, "the date '2026-02-29' is not a date"},
      {{"--add", "A", "1", "1-1-2080"}, "the date '1-1-2080' is not a date from 1980 to 2079"},
      {{"--add", "A", "1", "1-1-1979"}, "the date '1-1-1979' is not a date from 1980 to 2079"},
      {{"--add", "A", "1", "1|1|26"}, "the date '1|1|26' is not a date"},
      {{"--add", "RNT", "1", "\x1b[2J"}, "the date '\\x1b[2J' is not a date"},
      {{"--add", "R\x1b", "1", "1-1-26"}, "the name code must be 1 to 3 letters, not 'R\\x1b'"},
      {{"--add", "A", "1\x1b", "1-1-26"},
       "the amount must be up to six digits and points, not '1\\x1b'"},
      {{"--add", "A", "1", "1-1-26", "--every=\x1b", "--times=2"},
       "--every takes week, fortnight, month, quarter or year, not '\\x1b'"},
      {{"--add", "A", "1", "1-1-26", "--every=week", "--times=\x1b"},
       "--times needs a number of bills from 1 to 120, not '\\x1b'"},
      {{"--add", "A", "1", "1-1-26", "--every=month"},
       "--every needs --times=N, the number of bills (1 to 120)"},
      {{"--add", "A", "1", "1-1-26", "--times=3"},
       "--times needs --every=week|fortnight|month|quarter|year"},
      {{"--add", "A", "1", "1-1-26", "--every=day", "--times=3"},
       "--every takes week, fortnight, month, quarter or year, not 'day'"},
      {{"--add", "A", "1", "1-1-26", "--every=month", "--times=0"},
       "--times needs a number of bills from 1 to 120, not '0'"},
      {{"--add", "A", "1", "1-1-26", "--every=month", "--times=121"},
       "--times needs a number of bills from 1 to 120, not '121'"},
      {{"--add", "A", "1", "1-1-26", "--every=month", "--times=1.5"},
       "--times needs a number of bills from 1 to 120, not '1.5'"},
      {{"--add", "A", "1", "1-1-26", "--every=month", "--times="},
       "--times needs a number of bills from 1 to 120, not ''"},
      {{"--every=week", "--times=2"}, "--every goes with --add"},
      {{"--times=2"}, "--times goes with --add"},
      {{"--add=x"}, "option '--add' takes no argument"},
      {{"--add", "A", "1", "1-1-26", "--due"},
       "--add cannot be used with --due, --paid, --export, --publish or --sync"},
      {{"--paid", "--add", "A", "1", "1-1-26"},
       "--add cannot be used with --due, --paid, --export, --publish or --sync"},
      {{"--e=ics"}, "option '--e' is ambiguous; possibilities: '--export' '--every'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = parse(c.words);
    // Checked as well as the message, since a line with an error must not also come back with the
    // action it asked for.
    EXPECT_EQ(line.action, Action::Error) << ::testing::PrintToString(c.words);
    EXPECT_EQ(line.error.message(), c.error) << ::testing::PrintToString(c.words);
  }
}

}  // namespace
}  // namespace duemark
