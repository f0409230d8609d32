#include "app/publish_launch.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace duemark {

int runPublisher(const std::string& url, const std::string& caFile,
                 const std::string& startDirectory) {
  namespace fs = std::filesystem;
  std::error_code failed;
  // The program's own file, never a PATH search.
  const fs::path self = fs::read_symlink("/proc/self/exe", failed);
  if (failed) {
    std::fprintf(stderr, "duemark: cannot find this program's own file: %s\n",
                 failed.message().c_str());
    return 2;
  }
  const fs::path folder = self.parent_path();
  fs::path publisher = folder / "duemark-publish";
  if (::access(publisher.c_str(), X_OK) != 0)
    publisher = folder.parent_path() / "libexec" / "duemark" / "duemark-publish";

  std::string cacert;
  if (!caFile.empty()) {
    fs::path file = caFile;
    if (file.is_relative()) file = fs::path(startDirectory) / file;
    cacert = "--cacert=" + file.string();
  }
  std::vector<char*> arguments{const_cast<char*>("duemark-publish")};
  if (!cacert.empty()) arguments.push_back(cacert.data());
  arguments.push_back(const_cast<char*>(url.c_str()));
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(publisher.c_str(), arguments.data());
  std::fprintf(stderr, "duemark: cannot run the publisher %s: %s\n", publisher.c_str(),
               std::strerror(errno));
  return 2;
}

}  // namespace duemark
