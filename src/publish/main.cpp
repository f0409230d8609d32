// duemark-publish [--sync-fd=N] --remind=DAYS [--cacert=FILE] URL: run by
// `duemark --publish` (or, with the socket to it, by `duemark --sync`),
// which has checked the options and changed to the data file's directory;
// a program of its own so that the full screen links no network code.

#include <curl/curl.h>

#include <climits>
#include <cstdio>
#include <optional>
#include <string_view>

#include "console/count_text.h"
#include "publish/publish_run.h"
#include "publish/sync_run.h"
#include "reports/calendar_export.h"
#include "system/failure.h"

#ifndef DUEMARK_VERSION
#define DUEMARK_VERSION "dev"
#endif

int main(int argc, char** argv) {
  duemark::PublishOptions options;
  constexpr std::string_view kSync = "--sync-fd=", kRemind = "--remind=", kCacert = "--cacert=";
  int at = 1, channel = -1;
  bool counted = true;  // every count given reads as one
  const auto count = [&](std::string_view option, int most, int& value) {
    if (at >= argc || !std::string_view(argv[at]).starts_with(option)) return;
    const std::optional<int> read = duemark::parseCount(argv[at++] + option.size(), 9, most);
    counted = counted && read.has_value();
    value = read.value_or(value);
  };
  count(kSync, INT_MAX, channel);
  // duemark has checked the days (0 to 60).
  count(kRemind, duemark::kMaxRemindDays, options.remindDays);
  if (at < argc && std::string_view(argv[at]).starts_with(kCacert))
    options.caFile = argv[at++] + kCacert.size();
  if (!counted || argc - at != 1) {
    std::fputs(
        "usage: duemark-publish [--sync-fd=N] [--remind=DAYS] [--cacert=FILE] URL"
        " (run by duemark --publish and --sync)\n",
        stderr);
    return duemark::kExitError;
  }
  options.url = argv[at];
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    std::fputs("duemark: cannot start libcurl\n", stderr);
    return duemark::kExitError;
  }
  const int status =
      channel >= 0 ? duemark::runSync({options.url, options.caFile, options.remindDays, channel},
                                      DUEMARK_VERSION)
                   : duemark::runPublish(options, DUEMARK_VERSION);
  curl_global_cleanup();
  return status;
}
