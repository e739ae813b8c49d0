/*
 * Keeps the saved number as three times its value. It reads from path, or from the fallback when
 * path holds no regular file. Writing goes through a FileReplacement that changes the file only on
 * Commit.
 */
#include "settings/SettingFile.h"

#include "workflow/NumberText.h"

namespace zq {

SettingFile::SettingFile(FileSystem& files, std::filesystem::path path,
                         std::optional<std::filesystem::path> fallback)
    : files_(files), path_(std::move(path)), fallback_(std::move(fallback)) {}

const std::filesystem::path& SettingFile::ReadPath() const {
    // The fallback is used only while path holds no regular file.
    return fallback_ && !files_.IsRegularFile(path_) ? *fallback_ : path_;
}

bool SettingFile::SavedNumberExists() const { return files_.IsRegularFile(ReadPath()); }

std::optional<std::string> SettingFile::ReadSavedNumber() const {
    const auto content = files_.ReadAll(ReadPath(), kMaxBytes);
    if (!content) return std::nullopt;
    // For " 370370367036 \r\n", the stored value 370370367036 divided by 3 gives 123456789012.
    // Line ends are normalised before parsing.
    const auto stored = ToNumber(JoinLinesWithCrLf(*content));
    if (!stored) return std::nullopt;
    const auto number = CheckedResult(*stored / 3);
    if (!number) return std::nullopt;
    return ToText(*number);
}

void SettingFile::WriteSavedNumber(std::string_view numberText) const {
    auto file = files_.BeginReplacing(path_);
    // The fallback is tried only when path cannot be replaced and holds no file, and its folder
    // can be created.
    if (!file && fallback_ && !files_.IsRegularFile(path_) &&
        files_.CreateFolders(fallback_->parent_path())) {
        file = files_.BeginReplacing(*fallback_);
    }
    if (!file) return;
    // A write cut short is not committed: the old number stays rather than a wrong one.
    // A text that is not a number commits an empty file, as a check of it always has.
    bool written = true;
    if (const auto number = ToNumber(numberText)) {
        // 123456789012 × 3 = 370370367036 is written. A failed multiplication writes nothing yet
        // still commits.
        if (const auto stored = CheckedResult(*number * 3)) written = file->Write(PrintNumber(*stored));
    }
    // When the text is not a number, written stays true and an empty replacement is committed.
    if (written) file->Commit();
}

std::string JoinLinesWithCrLf(std::string_view content) {
    std::string joined;
    joined.reserve(content.size() + 2);
    while (!content.empty()) {
        // "a\r\nb" gives "a\r\nb\r\n", "a\nb" gives "a\nb\r\n", and empty content gives an empty
        // string.
        const auto end = content.find('\r');
        joined.append(content.substr(0, end));
        joined.append("\r\n");
        if (end == std::string_view::npos) break;
        content.remove_prefix(end + 1);
        if (!content.empty() && content.front() == '\n') content.remove_prefix(1);
    }
    return joined;
}

}  // namespace zq
