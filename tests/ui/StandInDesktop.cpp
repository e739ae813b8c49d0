#include "StandInDesktop.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>

namespace zq::test {

namespace {

// This environment variable carries the log's path from the constructor to the readers below.
constexpr const char* kLog = "ZQ_HANDED_TO_DESKTOP";
constexpr const char* kTypes[] = {"x-scheme-handler/http", "x-scheme-handler/https",
                                  "x-scheme-handler/mailto", "x-scheme-handler/tel", "application/pdf"};

}  // namespace

StandInDesktop::StandInDesktop() {
    const auto applications = folder_ / "data" / "applications";
    std::filesystem::create_directories(applications);
    const auto log = folder_ / "handed-out";
    const auto handler = folder_ / "stand-in";
    // The desktop entry's %u hands the address over as $1, and each one goes on a line of its own.
    WriteBytes(handler, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + log.string() + "'\n");
    ::chmod(handler.c_str(), 0700);

    std::string types, defaults = "[Default Applications]\n";
    for (const char* type : kTypes) {
        types += std::string(type) + ";";
        defaults += std::string(type) + "=zq-stand-in.desktop\n";
    }
    WriteBytes(applications / "zq-stand-in.desktop",
               "[Desktop Entry]\nType=Application\nName=Stand-in\nNoDisplay=true\nExec=" + handler.string() +
                   " %u\nMimeType=" + types + "\n");
    WriteBytes(applications / "mimeapps.list", defaults);
    ::setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    // The user's own choices, which come first, are the stand-in's too, unless the test
    // brings a configuration folder of its own.
    if (!std::getenv("XDG_CONFIG_HOME")) {
        std::filesystem::create_directories(folder_ / "config");
        WriteBytes(folder_ / "config" / "mimeapps.list", defaults);
        ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    }
    ::setenv(kLog, log.c_str(), 1);
}

std::vector<std::string> HandedToDesktop() {
    std::vector<std::string> addresses;
    const char* log = std::getenv(kLog);
    // When the variable is unset, or nothing has been handed out, the file does not open and the
    // list is empty.
    std::ifstream in(log ? log : "");
    for (std::string line; std::getline(in, line);) addresses.push_back(line);
    return addresses;
}

void ForgetHandedToDesktop() {
    // Only the script creates the file again, on the next address it gets.
    if (const char* log = std::getenv(kLog)) std::filesystem::remove(log);
}

}  // namespace zq::test
