// duemark-publish [--sync-fd=N] --remind=DAYS [--cacert=FILE] URL: run by
// `duemark --publish` (or, with the socket to it, by `duemark --sync`),
// which has checked the options and changed to the data file's directory;
// a program of its own so that the full screen links no network code.

#include <curl/curl.h>

#include <cstdio>

#include "publish/publish_run.h"
#include "publish/sync_run.h"
#include "reports/calendar_export.h"
#include "system/failure.h"
#include "system/publisher_arguments.h"

#ifndef DUEMARK_VERSION
#define DUEMARK_VERSION "dev"
#endif

int main(int argc, char** argv) {
  duemark::PublisherRequest request;
  request.remindDays = duemark::kDefaultRemindDays;
  if (!duemark::readPublisherArgv(argc, argv, request)) {
    std::fputs(
        "usage: duemark-publish [--sync-fd=N] [--remind=DAYS] [--cacert=FILE] URL"
        " (run by duemark --publish and --sync)\n",
        stderr);
    return duemark::kExitError;
  }
  if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    return duemark::fail(duemark::kExitError, "cannot start libcurl");
  const int status =
      request.syncFd >= 0
          ? duemark::runSync({request.url, request.caFile, request.remindDays, request.syncFd},
                             DUEMARK_VERSION)
          : duemark::runPublish({request.url, request.caFile, request.remindDays}, DUEMARK_VERSION);
  curl_global_cleanup();
  return status;
}
