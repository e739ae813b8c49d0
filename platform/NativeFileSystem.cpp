#include "platform/NativeFileSystem.h"

#include <algorithm>
#include <filesystem>

#ifdef _WIN32
#include <windows.h>

#include <fstream>
#include <random>
#include <string>
#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>

#include <utility>
#endif

namespace zq {

#ifdef _WIN32

namespace {

class StreamReplacement final : public FileReplacement {
public:
    explicit StreamReplacement(std::ofstream stream) : stream_(std::move(stream)) {}
    bool Write(std::string_view bytes) override {
        stream_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(stream_);
    }
    bool Commit() override {
        stream_.close();
        return !stream_.fail();
    }

private:
    std::ofstream stream_;
};

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!Valid()) return true;
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed;
    }

private:
    HANDLE handle_;
};

// Written beside the file, flushed to the disk, then moved over it: the file holds the
// old bytes or the new ones, whatever cuts the write short.
class MovedReplacement final : public FileReplacement {
public:
    MovedReplacement(std::filesystem::path temporary, HANDLE file, std::filesystem::path target)
        : temporary_(std::move(temporary)), file_(file), target_(std::move(target)) {}
    ~MovedReplacement() override {
        file_.Close();
        if (!committed_) ::DeleteFileW(temporary_.c_str());
    }
    MovedReplacement(const MovedReplacement&) = delete;
    MovedReplacement& operator=(const MovedReplacement&) = delete;

    bool Write(std::string_view bytes) override {
        DWORD written = 0;
        written_ = written_ &&
                   ::WriteFile(file_.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
                               nullptr) != 0 &&
                   written == bytes.size();
        return written_;
    }

    bool Commit() override {
        if (!written_ || !::FlushFileBuffers(file_.Get()) || !file_.Close() ||
            !::MoveFileExW(temporary_.c_str(), target_.c_str(),
                           MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            return false;
        }
        committed_ = true;
        return true;
    }

private:
    std::filesystem::path temporary_;
    Handle file_;
    std::filesystem::path target_;
    bool written_ = true;
    bool committed_ = false;
};

constexpr DWORD kNotASetting = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

// A hidden or system file is not one the user saved here.
bool NativeFileSystem::IsRegularFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & kNotASetting) == 0;
}

std::optional<std::string> NativeFileSystem::ReadAll(const std::filesystem::path& path,
                                                     std::size_t maxBytes) {
    if (!IsRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string content(maxBytes + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (in.bad()) return std::nullopt;
    content.resize(static_cast<std::size_t>(in.gcount()));
    if (content.size() > maxBytes) return std::nullopt;
    return content;
}

std::unique_ptr<FileReplacement> NativeFileSystem::BeginReplacing(const std::filesystem::path& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists && (attributes & (kNotASetting | FILE_ATTRIBUTE_READONLY)) != 0) return nullptr;

    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += L"." + std::to_wstring(random()) + L".tmp";
        HANDLE file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return std::make_unique<MovedReplacement>(temporary, file, path);
        if (::GetLastError() != ERROR_FILE_EXISTS) break;
    }
    // A folder that takes no new file (the root of C: for an ordinary user) holding a file
    // that may be written: it is written in place.
    if (!exists) return nullptr;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return nullptr;
    return std::make_unique<StreamReplacement>(std::move(out));
}

#else

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { Close(); }

    int Get() const { return fd_; }
    bool Close() {
        if (fd_ < 0) return true;
        const int closed = ::close(fd_);
        fd_ = -1;
        return closed == 0;
    }

private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

bool IsOpenRegularFile(int fd) {
    struct stat status {};
    return ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

// O_NONBLOCK keeps a FIFO swapped in at the path from blocking the open; the type test on
// the opened descriptor then turns away anything that is not a regular file.
constexpr int kOpenFlags = O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

class InPlaceReplacement final : public FileReplacement {
public:
    explicit InPlaceReplacement(Descriptor fd) : fd_(std::move(fd)) {}
    bool Write(std::string_view bytes) override { return WriteAll(fd_.Get(), bytes); }
    bool Commit() override { return ::fsync(fd_.Get()) == 0 && fd_.Close(); }

private:
    Descriptor fd_;
};

struct Temporary {
    std::filesystem::path path;
    Descriptor fd;
};

// A new file in target's folder, named so that it is never taken for the setting itself.
std::optional<Temporary> TemporaryBeside(const std::filesystem::path& target) {
    std::string name = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    return Temporary{name, Descriptor(fd)};
}

// Written beside the file, flushed to the disk, then renamed over it: the file holds the
// old bytes or the new ones, whatever cuts the write short.
class RenamedReplacement final : public FileReplacement {
public:
    RenamedReplacement(Temporary temporary, std::filesystem::path target)
        : temporary_(std::move(temporary)), target_(std::move(target)) {}
    ~RenamedReplacement() override {
        if (!committed_) ::unlink(temporary_.path.c_str());
    }
    RenamedReplacement(const RenamedReplacement&) = delete;
    RenamedReplacement& operator=(const RenamedReplacement&) = delete;

    bool Write(std::string_view bytes) override {
        written_ = written_ && WriteAll(temporary_.fd.Get(), bytes);
        return written_;
    }

    bool Commit() override {
        if (!written_ || ::fsync(temporary_.fd.Get()) != 0 || !temporary_.fd.Close() ||
            ::rename(temporary_.path.c_str(), target_.c_str()) != 0) {
            return false;
        }
        committed_ = true;
        // The rename itself reaches the disk with the folder's entry.
        Descriptor folder(::open(target_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.Get() >= 0) ::fsync(folder.Get());
        return true;
    }

private:
    Temporary temporary_;
    std::filesystem::path target_;
    bool written_ = true;
    bool committed_ = false;
};

// Where a link at path leads, through any chain of links: the file to replace, so that
// the link itself stays. A path that is no link is its own target.
std::filesystem::path FollowLinks(std::filesystem::path path) {
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error)) return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return path;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

}  // namespace

bool NativeFileSystem::IsRegularFile(const std::filesystem::path& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::string> NativeFileSystem::ReadAll(const std::filesystem::path& path,
                                                     std::size_t maxBytes) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | kOpenFlags));
    if (fd.Get() < 0 || !IsOpenRegularFile(fd.Get())) return std::nullopt;

    // Read one byte past the bound: a file that fills it is too big.
    std::string content;
    char buffer[1024];
    while (content.size() <= maxBytes) {
        const std::size_t wanted = std::min(sizeof buffer, maxBytes + 1 - content.size());
        const ssize_t got = ::read(fd.Get(), buffer, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) return content;
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return std::nullopt;
}

std::unique_ptr<FileReplacement> NativeFileSystem::BeginReplacing(const std::filesystem::path& path) {
    const std::filesystem::path target = FollowLinks(path);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || ::access(target.c_str(), W_OK) != 0)) return nullptr;
    if (!exists && errno != ENOENT) return nullptr;

    if (auto temporary = TemporaryBeside(target)) {
        // The new file takes the old one's mode and owner before it holds anything.
        const int fd = temporary->fd.Get();
        if (!exists || (::fchmod(fd, existing.st_mode & 07777) == 0 &&
                        ::fchown(fd, existing.st_uid, existing.st_gid) == 0)) {
            return std::make_unique<RenamedReplacement>(std::move(*temporary), target);
        }
        ::unlink(temporary->path.c_str());
    }
    // A folder that takes no new file, or a file whose owner a new one could not keep:
    // the file is written in place.
    if (!exists) return nullptr;
    Descriptor fd(::open(target.c_str(), O_WRONLY | O_TRUNC | kOpenFlags));
    if (fd.Get() < 0 || !IsOpenRegularFile(fd.Get())) return nullptr;
    return std::make_unique<InPlaceReplacement>(std::move(fd));
}

#endif

bool NativeFileSystem::CreateFolders(const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    return std::filesystem::is_directory(folder, error);
}

}  // namespace zq
