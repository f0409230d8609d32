#pragma once
// Where a text written in pieces goes: a report's output, a new data file.

#include <functional>
#include <string>
#include <string_view>

namespace duemark {

// Takes the next piece of a text; false when it could not.
using TextSink = std::function<bool(std::string_view)>;

// A sink that adds every piece to `text` and never refuses one.
inline TextSink appendingTo(std::string& text) {
  return [&text](std::string_view piece) {
    text += piece;
    return true;
  };
}

}  // namespace duemark
