#pragma once
// What duemark hands duemark-publish: written on the one's side and read on
// the other's by the same rules. duemark's command line has checked every
// value, so the publisher takes them as they come.

#include <string>
#include <vector>

namespace duemark {

struct PublisherRequest {
  std::string url;     // http:// or https://
  std::string caFile;  // absolute; "" for the system's authorities
  int remindDays = 0;
  int syncFd = -1;  // the socket of a --sync; -1 for a --publish
};

// The publisher's argv, "duemark-publish" first.
std::vector<std::string> publisherArgv(const PublisherRequest& request);

// `argv` as publisherArgv writes it into `request`, whose fields keep their
// values where an option is left out; false when it is no such argv.
bool readPublisherArgv(int argc, char* const* argv, PublisherRequest& request);

}  // namespace duemark
