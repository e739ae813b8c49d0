#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// A file's new content, put in the file's place whole by Commit(): until then, and
// whenever a step fails, the file keeps its old bytes. Destroyed uncommitted, it is
// discarded. Commit() reports whether the new content reached the disk.
class FileReplacement {
public:
    virtual ~FileReplacement() = default;
    virtual bool Write(std::string_view bytes) = 0;
    virtual bool Commit() = 0;
};

// The sequential file operations the setting file needs.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True for a regular file, links followed; folders, devices and FIFOs count as absent.
    virtual bool IsRegularFile(const std::filesystem::path& path) = 0;

    // The whole content of a regular file, or nothing when it cannot be opened or read,
    // is not a regular file once opened, or holds more than maxBytes. Never blocks.
    virtual std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes) = 0;

    // The start of a new content for the file at path (created, or replacing what is
    // there; a link is followed and stays a link); nothing when that file cannot be
    // written: a missing folder, no permission, a read-only file, something not a file.
    virtual std::unique_ptr<FileReplacement> BeginReplacing(const std::filesystem::path& path) = 0;

    // The folder and any missing parents; true when the folder is there afterwards.
    virtual bool CreateFolders(const std::filesystem::path& folder) = 0;
};

}  // namespace zq
