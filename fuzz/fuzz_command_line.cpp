// The command line's words (split at NUL bytes), as duemark reads them,
// and what a --publish or --sync hands the publisher read back there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "startup/command_line.h"
#include "startup/publish_launch.h"
#include "support/fuzz_require.h"
#include "system/publisher_arguments.h"

namespace {

using duemark::test::require;

// `words` as a main() gets them: writable, null-ended.
std::vector<char*> argvOf(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"duemark"};
  std::string word;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word += static_cast<char>(data[i]);
    }
  }
  words.push_back(word);
  if (words.size() > 12) return 0;
  std::vector<char*> argv = argvOf(words);
  const duemark::CommandLine line =
      duemark::parseCommandLine(static_cast<int>(words.size()), argv.data());
  using Action = duemark::CommandLine::Action;
  require((line.action == Action::Error) == !line.error.ok(),
          "an error, and only an error, says why");
  require(line.action != Action::Error || !line.error.message().empty(), "the reason is said");
  if (line.action != Action::Publish && line.action != Action::Sync) return 0;

  // The publisher takes back exactly what the command line checked.
  std::vector<std::string> handed =
      duemark::publisherArguments(line.publishUrl, line.caFile, line.remindDays, "/start",
                                  line.action == Action::Sync ? 3 : -1);
  std::vector<char*> handedArgv = argvOf(handed);
  duemark::PublisherRequest read;
  require(duemark::readPublisherArgv(static_cast<int>(handed.size()), handedArgv.data(), read),
          "the publisher reads its arguments");
  require(read.url == line.publishUrl, "the URL is handed whole");
  require(read.remindDays == line.remindDays, "the days are handed");
  require(read.syncFd == (line.action == Action::Sync ? 3 : -1), "the socket is handed");
  require(line.caFile.empty() ? read.caFile.empty() : read.caFile.ends_with(line.caFile),
          "the authority's file is handed");
  return 0;
}
