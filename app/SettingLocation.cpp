/*
 * Picks where the setting file lives: on Windows, a fixed path at the root of C:, with a fallback
 * under the user's local application data when that folder is found; elsewhere, setting.cfg in the
 * account's home folder.
 */
#include "app/SettingLocation.h"

#ifdef _WIN32
#include <shlobj.h>
#include <windows.h>
#else
#include <unistd.h>

#include "platform/UserAccount.h"
#endif

namespace zq {

#ifdef _WIN32

namespace {

std::optional<std::filesystem::path> LocalApplicationData() {
    PWSTR folder = nullptr;
    std::optional<std::filesystem::path> found;
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &folder))) {
        found = std::filesystem::path(folder);
    }
    ::CoTaskMemFree(folder);
    return found;
}

}  // namespace

SettingLocation SettingFileLocation() {
    SettingLocation location{std::filesystem::path(L"C:\\setting.cfg"), std::nullopt};
    if (const auto own = LocalApplicationData()) location.fallback = *own / L"Zentra Quota" / L"setting.cfg";
    return location;
}

#else

SettingLocation SettingFileLocation() {
    const auto user = UserAccountOf(::getuid());
    // An unknown, empty or relative home gives an empty location rather than a path resolved
    // against the working folder.
    if (!user || user->home.empty() || user->home.front() != '/') return {};
    return {std::filesystem::path(user->home) / "setting.cfg", std::nullopt};
}

#endif

}  // namespace zq
