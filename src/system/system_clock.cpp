/*
 * Gives monotonic seconds for measuring and waiting, and the wall clock's date and time as text.
 */
#include "system/system_clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

namespace duemark {

double SystemClock::seconds() {
  using namespace std::chrono;
  // The steady clock's zero point is arbitrary, so only differences between two readings mean
  // anything; setting the system's date does not disturb them.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void SystemClock::sleepSeconds(double seconds) {
  if (seconds <= 0) return;
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::string SystemClock::systemDate() {
  // time() and localtime_r, so that a faked clock (libfaketime) and TZ apply.
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return "00-00-0000";
  char text[32];
  // tm_mon counts from 0 and tm_year from 1900: 2, 5 and 124 print as "03-05-2024".
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday,
                local.tm_year + 1900);
  return text;
}

std::string SystemClock::utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  // On failure the result is still a well-formed stamp, so callers get no error.
  if (gmtime_r(&now, &utc) == nullptr) return "19800101T000000Z";
  char text[64];
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
  return text;
}

}  // namespace duemark
