#include "publish/http_client.h"

#include <curl/curl.h>

#include <chrono>
#include <memory>

#include "publish/ascii_letters.h"

#ifndef DUEMARK_VERSION
#define DUEMARK_VERSION "dev"
#endif

namespace duemark {

namespace {

// A listing larger than this is refused rather than held.
constexpr std::size_t kMaxBody = std::size_t{256} << 20;
constexpr long kConnectSeconds = 10, kRequestSeconds = 30;
// Not a byte either way for this long: the server has stopped answering.
// Counted here, since libcurl's low-speed limit averages the speed over the
// last seconds and so ends a request some seconds later than it says.
constexpr auto kStalled = std::chrono::seconds(15);

struct Received {
  HttpResponse* response;
  bool tooLarge = false;
  bool stalled = false;
  curl_off_t moved = 0;  // bytes sent and received so far
  std::chrono::steady_clock::time_point lastMoved = std::chrono::steady_clock::now();
};

// libcurl passes the item size, which is 1 here, and then the count, so the third parameter is the
// number of bytes. Returning any other number than that ends the transfer.
std::size_t onBody(char* data, std::size_t, std::size_t size, void* user) {
  auto& received = *static_cast<Received*>(user);
  if (received.response->body.size() + size > kMaxBody) {
    received.tooLarge = true;
    return 0;  // ends the transfer
  }
  received.response->body.append(data, size);
  return size;
}

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
  return line;
}

// The status line's reason (the last status line: a 100 Continue may come
// first) and the ETag header.
std::size_t onHeader(char* data, std::size_t, std::size_t size, void* user) {
  auto& response = *static_cast<Received*>(user)->response;
  const std::string_view line = withoutLineEnd(std::string_view(data, size));
  if (line.starts_with("HTTP/")) {
    const std::size_t code = line.find(' ');
    const std::size_t reason = code == std::string_view::npos ? code : line.find(' ', code + 1);
    response.reason = reason == std::string_view::npos ? "" : std::string(line.substr(reason + 1));
    response.etag.clear();
  } else if (equalIgnoringAsciiCase(line.substr(0, 5), "etag:")) {
    std::string_view value = line.substr(5);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
      value.remove_prefix(1);
    response.etag = std::string(value);
  }
  return size;
}

// libcurl calls it at least about once a second, also while nothing moves.
int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
  auto& progress = *static_cast<Received*>(user);
  const auto now = std::chrono::steady_clock::now();
  if (received + sent != progress.moved) {
    progress.moved = received + sent;
    progress.lastMoved = now;
  } else if (now - progress.lastMoved >= kStalled) {
    progress.stalled = true;
    return 1;  // ends the transfer
  }
  return 0;
}

}  // namespace

// The handle is null when libcurl cannot make one; ready() tells, and request may be called only
// when it is true.
HttpClient::HttpClient(std::string caFile, std::string netrcFile)
    : handle_(curl_easy_init()), caFile_(std::move(caFile)), netrcFile_(std::move(netrcFile)) {}

HttpClient::~HttpClient() {
  if (handle_ != nullptr) curl_easy_cleanup(static_cast<CURL*>(handle_));
}

HttpResponse HttpClient::request(const char* method, const std::string& url,
                                 const std::vector<std::string>& headers, std::string_view body) {
  CURL* curl = static_cast<CURL*>(handle_);
  // A reset keeps the live connection; every option is set afresh below.
  curl_easy_reset(curl);
  HttpResponse response;
  Received received{&response};
  char error[CURL_ERROR_SIZE] = "";

  std::unique_ptr<curl_slist, void (*)(curl_slist*)> list(nullptr, curl_slist_free_all);
  // No "Expect: 100-continue" wait before a large body.
  for (const std::string& header : headers)
    list.reset(curl_slist_append(list.release(), header.c_str()));
  list.reset(curl_slist_append(list.release(), "Expect:"));

  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method);
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, list.get());
  if (!body.empty() || std::string_view(method) == "PUT") {
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  }
  curl_easy_setopt(curl, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_OPTIONAL));
  if (!netrcFile_.empty()) curl_easy_setopt(curl, CURLOPT_NETRC_FILE, netrcFile_.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
  // A redirect is answered, never followed: the login must not go elsewhere.
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  if (!caFile_.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile_.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kRequestSeconds);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &received);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "duemark-publish/" DUEMARK_VERSION);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &received);

  const CURLcode code = curl_easy_perform(curl);
  if (received.tooLarge) {
    response.transport = Result::failure("the answer is larger than 256 MiB");
  } else if (received.stalled) {
    response.transport =
        Result::failure("nothing came for " + std::to_string(kStalled.count()) + " s");
  } else if (code != CURLE_OK) {
    response.transport = Result::failure(error[0] != '\0' ? error : curl_easy_strerror(code));
  } else {
    response.transport = {};
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  }
  return response;
}

}  // namespace duemark
