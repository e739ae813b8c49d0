#include "platform/NativeFileSystem.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "TempFolder.h"
#include "settings/SettingFile.h"

namespace zq {
namespace {

// Whatever sits at the setting path, reading it must end at once and read little.
class HostilePaths : public ::testing::Test {
protected:
    test::TempFolder folder;
    NativeFileSystem files;
    std::filesystem::path path = folder / "setting.cfg";
    SettingFile setting{files, path};
};

TEST_F(HostilePaths, ALinkToAnEndlessDeviceIsNoSavedNumber) {
    std::filesystem::create_symlink("/dev/zero", path);
    EXPECT_FALSE(setting.SavedNumberExists());
    EXPECT_EQ(files.ReadAll(path, SettingFile::kMaxBytes), std::nullopt);
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);
}

TEST_F(HostilePaths, AFifoNeitherBlocksReadingNorWriting) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    EXPECT_FALSE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);  // no writer: would block without care
    EXPECT_EQ(files.BeginReplacing(path), nullptr);
    EXPECT_EQ(::access(path.c_str(), F_OK), 0);  // still the FIFO
}

TEST_F(HostilePaths, AHugeFileIsRefusedWithoutBeingRead) {
    { std::ofstream out(path, std::ios::binary); }
    std::filesystem::resize_file(path, 100u * 1024 * 1024);  // sparse: 100 MB of zeros
    EXPECT_TRUE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), std::nullopt);
}

TEST_F(HostilePaths, TheBoundIsExact) {
    test::WriteBytes(path, std::string(SettingFile::kMaxBytes, ' ') + "3");
    EXPECT_EQ(files.ReadAll(path, SettingFile::kMaxBytes), std::nullopt);
    test::WriteBytes(path, std::string(SettingFile::kMaxBytes - 1, ' ') + "3");
    EXPECT_EQ(setting.ReadSavedNumber(), "1");
}

TEST_F(HostilePaths, ALinkToARegularFileIsFollowed) {
    test::WriteBytes(folder / "real.cfg", " 370370367036 \r\n");
    std::filesystem::create_symlink(folder / "real.cfg", path);
    EXPECT_TRUE(setting.SavedNumberExists());
    EXPECT_EQ(setting.ReadSavedNumber(), "123456789012");
}

TEST_F(HostilePaths, AMissingFolderCannotBeWritten) {
    SettingFile nowhere{files, folder / "missing" / "setting.cfg"};
    nowhere.WriteSavedNumber("123456789012");
    EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
    EXPECT_FALSE(nowhere.SavedNumberExists());
}

// A save is written beside the file and renamed over it: whatever cuts it short, the file
// holds the old number or the new one.
class SavingOver : public HostilePaths {
protected:
    void SetUp() override { test::WriteBytes(path, " 3 \r\n"); }

    // Only the setting file itself is left in the folder, holding these bytes.
    void ExpectOnly(const std::string& bytes) {
        EXPECT_EQ(test::ReadBytes(path), bytes);
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            EXPECT_EQ(entry.path().filename(), "setting.cfg") << "left behind";
        }
    }

    // body in a child process of its own; the child's wait status.
    static int InChild(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return status;
    }

    int SaveUnderALimitOfFiveBytes() {
        const rlimit five{5, 5};
        ::setrlimit(RLIMIT_FSIZE, &five);
        NativeFileSystem own;
        SettingFile{own, path}.WriteSavedNumber("123456789012");
        return 0;
    }
};

TEST_F(SavingOver, ALinkStaysALinkAndTheFileKeepsItsMode) {
    std::filesystem::rename(path, folder / "real.cfg");
    ::chmod((folder / "real.cfg").c_str(), 0600);
    std::filesystem::create_symlink("real.cfg", path);
    setting.WriteSavedNumber("123456789012");
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(test::ReadBytes(folder / "real.cfg"), " 370370367036 \r\n");
    struct stat status {};
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(SavingOver, AFileSizeLimitKeepsTheOldNumber) {
    // The limit ends the saving process in the middle of its write, as a real limit does.
    const int killed = InChild([this] { return SaveUnderALimitOfFiveBytes(); });
    EXPECT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGXFSZ) << killed;
    EXPECT_EQ(test::ReadBytes(path), " 3 \r\n");
    EXPECT_EQ(setting.ReadSavedNumber(), "1");

    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        if (entry.path() != path) std::filesystem::remove(entry.path());  // the killed save's own
    }
    // A process that outlives the limit sees the write fail, and leaves nothing behind.
    const int ended = InChild([this] {
        ::signal(SIGXFSZ, SIG_IGN);
        return SaveUnderALimitOfFiveBytes();
    });
    EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << ended;
    ExpectOnly(" 3 \r\n");
}

TEST_F(SavingOver, AFullFileSystemKeepsTheOldNumber) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    // Everything happens in the child's own mount namespace; it reports what it found.
    const int status = InChild([this] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.Path().c_str(), "tmpfs", 0, "size=64k") != 0) {
            return 77;
        }
        test::WriteBytes(path, " 3 \r\n");
        {
            std::ofstream fill(folder / "fill", std::ios::binary);
            const std::string block(4096, 'x');
            while (fill.write(block.data(), block.size())) {
            }
        }
        NativeFileSystem own;
        SettingFile{own, path}.WriteSavedNumber("123456789012");
        std::size_t entries = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            ++entries;
        return test::ReadBytes(path) != " 3 \r\n" ? 1 : entries != 2 ? 2 : 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the file changed, 2: a file left behind";
}

TEST_F(SavingOver, ASaveThatSucceedsHoldsTheNewBytesAlone) {
    setting.WriteSavedNumber("123456789012");
    ExpectOnly(" 370370367036 \r\n");
}

}  // namespace
}  // namespace zq
