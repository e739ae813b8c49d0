#pragma once

#include <string_view>

namespace zq {

// Where on the usage host the page for a number is: this path, then the number. The
// program, the demo server and the bench all ask or answer here.
inline constexpr std::string_view kUsagePath = "/dev/ci/info/usage_bar_new/";

}  // namespace zq
