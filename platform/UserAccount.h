#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace zq {

// A user's entry in the password database, as far as the program needs it.
struct UserAccount {
    std::string name;
    std::string home;
    gid_t group = 0;
};

// A group's entry in the group database: its name and its listed members.
struct GroupEntry {
    std::string name;
    std::vector<std::string> members;
};

// Nothing when there is no such entry or it cannot be read; an entry longer than the
// system's suggested buffer (long lists from a directory service) is read all the same.
std::optional<UserAccount> UserAccountOf(uid_t user);
std::optional<GroupEntry> GroupEntryOf(gid_t group);

}  // namespace zq
