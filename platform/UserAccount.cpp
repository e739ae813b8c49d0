/*
 * Looks up password and group entries with the reentrant getpwuid_r and getgrgid_r. Each lookup
 * copies the fields it needs into owned strings before its scratch buffer is freed. Both share one
 * helper that doubles the buffer while the call answers ERANGE.
 */
#include "platform/UserAccount.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zq {

namespace {

// Calls lookup(buffer) with a growing buffer while it answers ERANGE; true once it found
// the entry.
template <typename Lookup>
bool WithGrowingBuffer(int suggestedSize, Lookup lookup) {
    const long suggested = ::sysconf(suggestedSize);
    // sysconf answers -1 when it has no hint, and 16384 bytes are used then.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    int error = 0;
    // Doubling stops at 16 MiB: from 16384 that is ten doublings, after which an ERANGE answer
    // ends the loop and the helper returns false.
    while ((error = lookup(buffer)) == ERANGE && buffer.size() < (std::size_t{1} << 24)) {
        buffer.resize(buffer.size() * 2);
    }
    return error == 0;
}

}  // namespace

std::optional<UserAccount> UserAccountOf(uid_t user) {
    std::optional<UserAccount> account;
    WithGrowingBuffer(_SC_GETPW_R_SIZE_MAX, [&](std::vector<char>& buffer) {
        passwd entry{};
        passwd* found = nullptr;
        const int error = ::getpwuid_r(user, &entry, buffer.data(), buffer.size(), &found);
        // A zero error with a null found means there is no such entry, so the optional stays
        // empty. That, not the helper's result, is what the caller sees.
        if (error == 0 && found) {
            // The passwd strings point into the buffer, so they are copied while it still exists.
            account = UserAccount{found->pw_name ? found->pw_name : "", found->pw_dir ? found->pw_dir : "",
                                  found->pw_gid};
        }
        return error;
    });
    return account;
}

std::optional<GroupEntry> GroupEntryOf(gid_t group) {
    std::optional<GroupEntry> entry;
    WithGrowingBuffer(_SC_GETGR_R_SIZE_MAX, [&](std::vector<char>& buffer) {
        struct group read {};
        struct group* found = nullptr;
        const int error = ::getgrgid_r(group, &read, buffer.data(), buffer.size(), &found);
        if (error == 0 && found) {
            entry = GroupEntry{found->gr_name ? found->gr_name : "", {}};
            // gr_mem is a null-terminated array; a null array gives no members.
            for (char** member = found->gr_mem; member && *member; ++member)
                entry->members.emplace_back(*member);
        }
        return error;
    });
    return entry;
}

}  // namespace zq
