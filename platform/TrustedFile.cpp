#include "platform/TrustedFile.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace zq {

namespace {

bool OwnedByRootOrUs(const struct stat& status) { return status.st_uid == 0 || status.st_uid == ::geteuid(); }

// The user's own group, as systems that give each user a group of their own name make it
// (their files are then group-writable by default): the user's primary group, named as the
// user, with no other members.
bool IsOwnGroup(gid_t group) {
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd user{};
    passwd* foundUser = nullptr;
    if (::getpwuid_r(::geteuid(), &user, buffer.data(), buffer.size(), &foundUser) != 0 || !foundUser ||
        user.pw_gid != group) {
        return false;
    }
    const std::string name = user.pw_name;
    std::vector<char> groupBuffer(65536);
    struct group entry {};
    struct group* found = nullptr;
    if (::getgrgid_r(group, &entry, groupBuffer.data(), groupBuffer.size(), &found) != 0 || !found ||
        name != entry.gr_name) {
        return false;
    }
    for (char** member = entry.gr_mem; *member; ++member) {
        if (name != *member) return false;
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
