#pragma once
// HTTP requests over one libcurl handle, so that the whole run keeps one
// connection alive. Credentials come from the netrc file alone.

#include <string>
#include <string_view>
#include <vector>

#include "ports/result.h"

namespace duemark {

struct HttpResponse {
  Result transport = Result::failure("");  // ok: an answer came; else why none did
  long status = 0;
  std::string reason;  // of the status line, as the server wrote it
  std::string etag;
  std::string body;
};

class HttpClient {
 public:
  // caFile: the authority to verify the server with, "" for the system's.
  // netrcFile: "" for ~/.netrc.
  HttpClient(std::string caFile, std::string netrcFile);
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  bool ready() const { return handle_ != nullptr; }
  HttpResponse request(const char* method, const std::string& url,
                       const std::vector<std::string>& headers, std::string_view body = {});

 private:
  void* handle_;
  std::string caFile_, netrcFile_;
};

}  // namespace duemark
