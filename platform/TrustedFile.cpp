#include "platform/TrustedFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/UserAccount.h"

namespace zq {

namespace {

bool OwnedByRootOrUs(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

// The user's own group, as systems that give each user a group of their own name make it
// (their files are then group-writable by default): the user's primary group, named as the
// user, with no other members.
bool IsOwnGroup(gid_t group) {
    const auto user = UserAccountOf(::geteuid());
    if (!user || user->group != group) return false;
    const auto entry = GroupEntryOf(group);
    if (!entry || entry->name != user->name) return false;
    for (const std::string& member : entry->members) {
        if (member != user->name) return false;
    }
    return true;
}

bool WritableByOthers(const struct stat& status) {
    return (status.st_mode & S_IWOTH) != 0 || ((status.st_mode & S_IWGRP) != 0 && !IsOwnGroup(status.st_gid));
}

}  // namespace

std::optional<std::filesystem::path> TrustedFile(const std::filesystem::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    const std::filesystem::path file(resolved.get());

    struct stat status {};
    if (::stat(file.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || !OwnedByRootOrUs(status) ||
        WritableByOthers(status)) {
        return std::nullopt;
    }
    for (std::filesystem::path folder = file.parent_path();; folder = folder.parent_path()) {
        if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || !OwnedByRootOrUs(status) ||
            (WritableByOthers(status) && (status.st_mode & S_ISVTX) == 0)) {
            return std::nullopt;
        }
        if (folder == folder.root_path()) return file;
    }
}

}  // namespace zq
