#pragma once
// Small helpers for the system tests: a temporary directory, whole-file
// reads and writes, and running a piece of code without root's powers.

#include <string>

namespace duemark::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string readWhole(const std::string& path);
void writeWhole(const std::string& path, const std::string& bytes);
// Names in a directory, sorted, without "." and "..".
std::string listing(const std::string& directory);

// Runs `body` in a child process that has given up root (if the tests run
// as root, permissions would not bind) and returns what it returned.
std::string unprivileged(const std::string& directory, std::string (*body)(const std::string&));

}  // namespace duemark::test
