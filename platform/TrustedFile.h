#pragma once

#include <filesystem>
#include <optional>

namespace zq {

// The file at path, links resolved, when no one but root and this user could have put it
// there or changed it: the file and every folder above it are theirs, and none may be
// written by others (a group of the user's own alone may; a shared folder only where its
// sticky bit keeps others' hands off what is not theirs). Nothing otherwise: code is
// loaded only from such a place.
std::optional<std::filesystem::path> TrustedFile(const std::filesystem::path& path);

}  // namespace zq
