// A module someone else left where the browser module could be looked for: loading it
// runs its constructor, which leaves a marker file. It must never be loaded.
#include <cstdio>
#include <cstdlib>

namespace {

[[gnu::constructor]] void LeaveMarker() {
    const char* marker = std::getenv("ZQ_PLANTED_MARKER");
    if (std::FILE* file = marker ? std::fopen(marker, "w") : nullptr) std::fclose(file);
}

}  // namespace
