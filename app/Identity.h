/*
 * The program's title, and a credit line with ZENTRA_VERSION spliced in when compiled.
 */
#pragma once

#include <string_view>

#include "app/Version.h"

namespace zq {

inline constexpr std::string_view kApplicationTitle = "Zentra Quota";
inline constexpr std::string_view kCreditMessage =
    "Zentra Quota " ZENTRA_VERSION " - dibuat oleh tim Zentra Quota, zentraquota.example";

}  // namespace zq
