/*
 * Turns a PublisherRequest into an argument list and back. Both directions share the option
 * prefixes and one fixed order: sync descriptor, reminder days, CA file, then the URL. A new
 * option therefore needs the same place in both functions.
 */
#include "system/publisher_arguments.h"

#include <climits>
#include <optional>
#include <string_view>

#include "console/count_text.h"

namespace duemark {

namespace {

constexpr std::string_view kSyncFd = "--sync-fd=", kRemind = "--remind=", kCacert = "--cacert=";

}  // namespace

std::vector<std::string> publisherArgv(const PublisherRequest& request) {
  std::vector<std::string> arguments{"duemark-publish"};
  if (request.syncFd >= 0)
    arguments.push_back(std::string(kSyncFd) + std::to_string(request.syncFd));
  arguments.push_back(std::string(kRemind) + std::to_string(request.remindDays));
  if (!request.caFile.empty()) arguments.push_back(std::string(kCacert) + request.caFile);
  arguments.push_back(request.url);
  return arguments;
}

bool readPublisherArgv(int argc, char* const* argv, PublisherRequest& request) {
  int at = 1;
  bool counted = true;  // every count given reads as one
  const auto count = [&](std::string_view option, int& value) {
    if (at >= argc || !std::string_view(argv[at]).starts_with(option)) return;
    const std::optional<int> read = parseCount(argv[at++] + option.size(), 9, INT_MAX);
    counted = counted && read.has_value();
    value = read.value_or(value);
  };
  // An option out of this order is not consumed, so with the URL after it more than one argument
  // is left at the end.
  count(kSyncFd, request.syncFd);
  count(kRemind, request.remindDays);
  if (at < argc && std::string_view(argv[at]).starts_with(kCacert))
    request.caFile = argv[at++] + kCacert.size();
  // On false, fields already read keep their new values.
  if (!counted || argc - at != 1) return false;
  request.url = argv[at];
  return true;
}

}  // namespace duemark
