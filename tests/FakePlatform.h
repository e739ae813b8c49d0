#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/MessageBoxService.h"

namespace zq::test {

// Files in memory, with the failures a real disk can give. Tests run as root, which
// ignores permission bits, so refused opens and failing writes are modelled here.
class FakeFileSystem final : public FileSystem {
public:
    std::map<std::filesystem::path, std::string> files;
    std::set<std::filesystem::path> refuseWriting;  // no permission, read-only file
    std::set<std::filesystem::path> refuseReading;
    bool writesFail = false;   // a full disk, a file size limit
    bool commitsFail = false;  // the flush or the rename refused
    int commits = 0;

    bool IsRegularFile(const std::filesystem::path& path) override { return files.contains(path); }

    std::optional<std::string> ReadAll(const std::filesystem::path& path, std::size_t maxBytes) override {
        const auto found = files.find(path);
        if (found == files.end() || refuseReading.contains(path)) return std::nullopt;
        if (found->second.size() > maxBytes) return std::nullopt;
        return found->second;
    }

    std::unique_ptr<FileReplacement> BeginReplacing(const std::filesystem::path& path) override {
        if (refuseWriting.contains(path) || refuseWriting.contains(path.parent_path())) return nullptr;
        return std::make_unique<Replacement>(*this, path);
    }

    bool CreateFolders(const std::filesystem::path& folder) override {
        if (refuseWriting.contains(folder)) return false;
        folders.insert(folder);
        return true;
    }
    std::set<std::filesystem::path> folders;

private:
    // The new content stays apart from the file until it is committed.
    class Replacement final : public FileReplacement {
    public:
        Replacement(FakeFileSystem& owner, std::filesystem::path path)
            : owner_(owner), path_(std::move(path)) {}
        bool Write(std::string_view bytes) override {
            if (owner_.writesFail) {
                content_.append(bytes.substr(0, bytes.size() / 2));  // cut short
                return false;
            }
            content_.append(bytes);
            return true;
        }
        bool Commit() override {
            ++owner_.commits;
            if (owner_.commitsFail) return false;
            owner_.files[path_] = content_;
            return true;
        }

    private:
        FakeFileSystem& owner_;
        std::filesystem::path path_;
        std::string content_;
    };
};

class RecordingMessageBox final : public MessageBoxService {
public:
    std::vector<std::string> shown;
    void Show(std::string_view text) override { shown.emplace_back(text); }
};

}  // namespace zq::test
