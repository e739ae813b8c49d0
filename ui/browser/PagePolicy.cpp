#include "ui/browser/PagePolicy.h"

#include <algorithm>
#include <array>

namespace zq::page_policy {

namespace {

// The schemes a click may hand to the desktop besides the web's: the mail program and the
// telephone. Never file:, javascript:, data: or anything this list does not name.
constexpr std::array<std::string_view, 2> kHandedSchemes{"mailto", "tel"};
// What the view itself may show besides web pages: an empty frame, a frame's own source.
constexpr std::array<std::string_view, 2> kShownBlank{"about:blank", "about:srcdoc"};

bool IsWeb(const std::string& scheme) { return scheme == "http" || scheme == "https"; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// An address as engines hand them over has no spaces or control characters; one that has
// is not passed on to another program.
bool WellFormed(std::string_view address) {
    return !address.empty() && std::none_of(address.begin(), address.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    });
}

}  // namespace

std::string SchemeOf(std::string_view address) {
    const auto colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (std::size_t i = 0; i < colon; ++i) {
        const char c = Lower(address[i]);
        const bool letter = c >= 'a' && c <= 'z';
        const bool allowed =
            letter || (i > 0 && ((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'));
        if (!allowed) return {};
        scheme += c;
    }
    return scheme;
}

Action ForNavigation(std::string_view address, bool newWindow, bool byUser) {
    if (!WellFormed(address)) return Action::Refuse;
    const std::string scheme = SchemeOf(address);
    if (IsWeb(scheme)) {
        if (!newWindow) return Action::Show;
        return byUser ? Action::HandOut : Action::Refuse;
    }
    if (std::find(kHandedSchemes.begin(), kHandedSchemes.end(), scheme) != kHandedSchemes.end()) {
        return byUser ? Action::HandOut : Action::Refuse;
    }
    const bool blank = std::any_of(kShownBlank.begin(), kShownBlank.end(), [&](std::string_view shown) {
        return EqualsIgnoringCase(address, shown);
    });
    return blank && !newWindow ? Action::Show : Action::Refuse;
}

bool ShownInView(std::string_view mediaType, bool engineShows) {
    return engineShows && !EqualsIgnoringCase(mediaType, "application/pdf");
}

Action ForUnshowable(std::string_view address, bool byUser) {
    return byUser && WellFormed(address) && IsWeb(SchemeOf(address)) ? Action::HandOut : Action::Refuse;
}

}  // namespace zq::page_policy
