#include "app/publish_launch.h"

#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "system/failure.h"

namespace duemark {

namespace {

// The folder part of a path ("/a/b/c" -> "/a/b").
std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

// Plain POSIX calls rather than std::filesystem, which would bring a
// megabyte of the static C++ runtime into the full screen's program.
int runPublisher(const std::string& url, const std::string& caFile, int remindDays,
                 const std::string& startDirectory) {
  // The program's own file, never a PATH search.
  char self[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) {
    return fail(2, std::string("cannot find this program's own file: ") + std::strerror(errno));
  }
  const std::string folder = folderOf(std::string(self, static_cast<std::size_t>(length)));
  std::string publisher = folder + "/duemark-publish";
  if (::access(publisher.c_str(), X_OK) != 0)
    publisher = folderOf(folder) + "/libexec/duemark/duemark-publish";

  std::string cacert;
  if (!caFile.empty())
    cacert = "--cacert=" + (caFile[0] == '/' ? caFile : startDirectory + "/" + caFile);
  std::string remind = "--remind=" + std::to_string(remindDays);
  std::vector<char*> arguments{const_cast<char*>("duemark-publish"), remind.data()};
  if (!cacert.empty()) arguments.push_back(cacert.data());
  arguments.push_back(const_cast<char*>(url.c_str()));
  arguments.push_back(nullptr);
  std::fflush(nullptr);
  ::execv(publisher.c_str(), arguments.data());
  return fail(2, "cannot run the publisher " + publisher + ": " + std::strerror(errno));
}

}  // namespace duemark
