/*
 * These tests cover SettingFile, which saves a typed number as three times its value, written as
 * one text line with a sign column and a CRLF ending. ReadSavedNumber divides the stored value
 * back by three and accepts only content that is a single number line. SavedNumberExists reports
 * whether a usable regular file stands at the path. One fixture uses the real disk in a temporary
 * folder, one uses a fake file system that refuses opens, writes or commits, and one gives
 * SettingFile a second, fallback path.
 */
#include "settings/SettingFile.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

#include "FakePlatform.h"
#include "TempFolder.h"
#include "platform/NativeFileSystem.h"

namespace zq {
namespace {

using test::ReadBytes;
using test::WriteBytes;

class SettingFileOnDisk : public ::testing::Test {
protected:
    test::TempFolder folder;
    NativeFileSystem files;
    // Members are built in declaration order, so folder and files already exist when setting takes
    // them.
    SettingFile setting{files, folder / "setting.cfg"};
};

// Worked values: 123456789012 × 3 = 370370367036, and -12345678901 × 3 = -37037036703, where the
// minus takes the place of the leading space. 000000000001 is stored as 3 and reads back as 1, so
// leading zeros are not kept.
TEST_F(SettingFileOnDisk, WritesThreeTimesTheNumberInThePrintFormat) {
    const struct {
        const char* typed;
        const char* bytes;
        const char* readBack;
    } cases[] = {
        {"123456789012", " 370370367036 \r\n", "123456789012"},
        {"000000000001", " 3 \r\n", "1"},
        {"-12345678901", "-37037036703 \r\n", "-12345678901"},
        {"000000000000", " 0 \r\n", "0"},
    };
    // Every case writes to the same file, so the loop also checks that each write replaces the
    // previous content.
    for (const auto& c : cases) {
        setting.WriteSavedNumber(c.typed);
        EXPECT_EQ(ReadBytes(setting.Path()), c.bytes) << c.typed;
        EXPECT_TRUE(setting.SavedNumberExists());
        EXPECT_EQ(setting.ReadSavedNumber(), c.readBack) << c.typed;
    }
}

TEST_F(SettingFileOnDisk, TextThatIsNotANumberLeavesAnEmptyFileThatDoesNotRead) {
    // Valid content is put there first, to show that bad text still replaces it, leaving an empty
    // file that does not read.
    WriteBytes(setting.Path(), " 370370367036 \r\n");
    setting.WriteSavedNumber("12345678901a");
    EXPECT_TRUE(setting.SavedNumberExists());
    EXPECT_EQ(ReadBytes(setting.Path()), "");
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);
}

TEST_F(SettingFileOnDisk, AProductThatOverflowsLeavesAnEmptyFile) {
    // Three times 1e308 overflows, and the write then leaves an empty file.
    setting.WriteSavedNumber("1e308");
    EXPECT_EQ(ReadBytes(setting.Path()), "");
}

TEST_F(SettingFileOnDisk, ReadsOneNumberLineWhateverTheLineEnds) {
    // Blank lines around the number, a missing line end, and a missing sign column are all
    // accepted; 3 reads back as 1.
    for (const char* content : {" 3 \r\n\r\n\r\n", " 3 ", " 3 \n", " 3 \r", "\r\n 3 \r\n", "3"}) {
        WriteBytes(setting.Path(), content);
        EXPECT_EQ(setting.ReadSavedNumber(), "1") << '"' << content << '"';
    }
}

TEST_F(SettingFileOnDisk, ContentThatIsNotOneNumberIsAFailure) {
    // Each entry here is rejected: no number, two numbers, a number broken over lines, non-digits,
    // or a trailing line that is not a number.
    for (const char* content :
         {"", "\r\n", " 3 \r\n 6 \r\n", " 3\n6 \r\n", "abc", "\x01\xff\x00\x7f", " 3 \r\nx\r\n"}) {
        WriteBytes(setting.Path(), content);
        EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt) << '"' << content << '"';
    }
}

TEST_F(SettingFileOnDisk, AValueThatIsNotAMultipleOfThreeReadsAsAFraction) {
    WriteBytes(setting.Path(), " 4 \r\n");
    // 4 / 3 is printed with fifteen significant digits.
    EXPECT_EQ(setting.ReadSavedNumber(), "1.33333333333333");
}

TEST_F(SettingFileOnDisk, AFolderAtThePathIsNoSavedNumberAndCannotBeWritten) {
    // A directory at the path counts as no file, cannot be read, and survives a write.
    std::filesystem::create_directory(setting.Path());
    EXPECT_FALSE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);
    setting.WriteSavedNumber("123456789012");
    EXPECT_TRUE(std::filesystem::is_directory(setting.Path()));
}

#ifdef _WIN32
// Only a plain attribute counts as a saved number; restoring FILE_ATTRIBUTE_NORMAL makes the same
// bytes count again.
TEST_F(SettingFileOnDisk, AHiddenOrSystemFileIsNoSavedNumber) {
    for (const DWORD attribute : {FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM}) {
        WriteBytes(setting.Path(), " 3 \r\n");
        ASSERT_TRUE(::SetFileAttributesW(setting.Path().c_str(), attribute));
        EXPECT_FALSE(setting.SavedNumberExists()) << attribute;
        ASSERT_TRUE(::SetFileAttributesW(setting.Path().c_str(), FILE_ATTRIBUTE_NORMAL));
        EXPECT_TRUE(setting.SavedNumberExists()) << attribute;
    }
}

TEST_F(SettingFileOnDisk, ASaveReplacesTheFileAndLeavesNothingBeside) {
    WriteBytes(setting.Path(), " 3 \r\n");
    setting.WriteSavedNumber("123456789012");
    EXPECT_EQ(ReadBytes(setting.Path()), " 370370367036 \r\n");
    // The only entry left in the folder is the file itself, so nothing the write used remains
    // beside it.
    for (const auto& entry : std::filesystem::directory_iterator(setting.Path().parent_path())) {
        EXPECT_EQ(entry.path().filename(), "setting.cfg");
    }
}
#endif

// A lone CR becomes CRLF, while a lone LF is kept, an existing CRLF stays as it is, and a missing
// final ending is added.
TEST(JoinLinesWithCrLf, EndsEveryLineWithCrLfAndKeepsLoneLineFeeds) {
    EXPECT_EQ(JoinLinesWithCrLf(""), "");
    EXPECT_EQ(JoinLinesWithCrLf("a"), "a\r\n");
    EXPECT_EQ(JoinLinesWithCrLf("a\r\nb\rc\r"), "a\r\nb\r\nc\r\n");
    EXPECT_EQ(JoinLinesWithCrLf("a\nb\r\n\r\n"), "a\nb\r\n\r\n");
}

// Permission failures are modelled: as root, the real file system would let every write in.
class SettingFileWithFailures : public ::testing::Test {
protected:
    test::FakeFileSystem files;
    SettingFile setting{files, "/home/user/setting.cfg"};
};

TEST_F(SettingFileWithFailures, AFileThatCannotBeOpenedForWritingStaysAsItWas) {
    files.files[setting.Path()] = " 3 \r\n";
    files.refuseWriting.insert(setting.Path());
    setting.WriteSavedNumber("123456789012");
    EXPECT_EQ(files.files[setting.Path()], " 3 \r\n");
}

TEST_F(SettingFileWithFailures, AFaultAtAnyStepLeavesTheOldBytesOrTheNewOnes) {
    const struct {
        const char* step;
        void (*inject)(test::FakeFileSystem&, const std::filesystem::path&);
    } faults[] = {
        {"open", [](auto& fs, const auto& path) { fs.refuseWriting.insert(path); }},
        {"write", [](auto& fs, const auto&) { fs.writesFail = true; }},
        {"commit", [](auto& fs, const auto&) { fs.commitsFail = true; }},
    };
    for (const auto& fault : faults) {
        // Each fault gets a fresh fake, so a fault injected for one step does not carry over to
        // the next.
        test::FakeFileSystem faulty;
        SettingFile onFaulty{faulty, setting.Path()};
        faulty.files[setting.Path()] = " 3 \r\n";
        fault.inject(faulty, setting.Path());
        onFaulty.WriteSavedNumber("123456789012");
        EXPECT_EQ(faulty.files[setting.Path()], " 3 \r\n") << fault.step;
        EXPECT_EQ(onFaulty.ReadSavedNumber(), "1") << fault.step;
    }
    // With no fault the same write lands, and it is committed exactly once.
    files.files[setting.Path()] = " 3 \r\n";
    setting.WriteSavedNumber("123456789012");
    EXPECT_EQ(files.files[setting.Path()], " 370370367036 \r\n");
    EXPECT_EQ(files.commits, 1);
}

TEST_F(SettingFileWithFailures, AnUnreadableFileIsAFailure) {
    files.files[setting.Path()] = " 3 \r\n";
    // The file exists but cannot be read, so exists is true while the read fails.
    files.refuseReading.insert(setting.Path());
    EXPECT_TRUE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);
}

// Windows keeps the file in the root of drive C:, where an ordinary user may not create
// files; the number then goes to a folder of the user's own.
class SettingFileWithFallback : public ::testing::Test {
protected:
    test::FakeFileSystem files;
    const std::filesystem::path root = "C:/setting.cfg";
    const std::filesystem::path own = "C:/Users/u/AppData/Local/Zentra Quota/setting.cfg";
    // The first path is tried first; the second is used only when no file can be created in the
    // first path's folder.
    SettingFile setting{files, root, own};
};

TEST_F(SettingFileWithFallback, ARootThatRefusesFilesSendsTheNumberToTheUsersFolder) {
    // Refusing writes to the root folder leaves no file there until the write creates the user's
    // folder and the file in it.
    files.refuseWriting.insert(root.parent_path());
    EXPECT_FALSE(setting.SavedNumberExists());
    setting.WriteSavedNumber("123456789012");
    EXPECT_FALSE(files.files.contains(root));
    EXPECT_TRUE(files.folders.contains(own.parent_path()));
    EXPECT_EQ(files.files[own], " 370370367036 \r\n");
    EXPECT_TRUE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), "123456789012");
}

TEST_F(SettingFileWithFallback, AFileInTheRootStaysTheFile) {
    // The user's file would read as 2, but it is ignored because the root accepts the file.
    files.files[own] = " 6 \r\n";
    setting.WriteSavedNumber("000000000001");  // the root takes files: it is used
    EXPECT_EQ(files.files[root], " 3 \r\n");
    EXPECT_EQ(setting.ReadSavedNumber(), "1");

    files.refuseWriting.insert(root);  // there but read-only: it is still the file
    setting.WriteSavedNumber("123456789012");
    // The refused write changes neither file, and the read still comes from the root.
    EXPECT_EQ(files.files[root], " 3 \r\n");
    EXPECT_EQ(files.files[own], " 6 \r\n");
    EXPECT_EQ(setting.ReadSavedNumber(), "1");
}

}  // namespace
}  // namespace zq
