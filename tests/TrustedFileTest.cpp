#include "platform/TrustedFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TempFolder.h"

namespace zq {
namespace {

// Code is loaded only from where no one else could have put it. The test folder lies in
// the shared temporary folder, whose sticky bit keeps others from replacing it.
class TrustedPlace : public ::testing::Test {
protected:
    void SetUp() override {
        ::chmod(folder.Path().c_str(), 0755);
        test::WriteBytes(module, "code");
        ::chmod(module.c_str(), 0644);
    }
    test::TempFolder folder;
    std::filesystem::path module = folder / "zentra_browser.so";
};

TEST_F(TrustedPlace, AFileOfOursInAFolderOfOursIsTrusted) {
    EXPECT_EQ(TrustedFile(module), std::filesystem::canonical(module));
    std::filesystem::create_symlink(module, folder / "link.so");
    EXPECT_EQ(TrustedFile(folder / "link.so"), std::filesystem::canonical(module));  // where it leads
}

TEST_F(TrustedPlace, WhatOthersCouldWriteIsNot) {
    ::chmod(module.c_str(), 0646);
    EXPECT_EQ(TrustedFile(module), std::nullopt) << "a file everyone may write";
    ::chmod(module.c_str(), 0644);
    ::chmod(folder.Path().c_str(), 0777);
    EXPECT_EQ(TrustedFile(module), std::nullopt) << "a folder everyone may write";
    ::chmod(folder.Path().c_str(), 01777);
    EXPECT_EQ(TrustedFile(module), module) << "a shared folder's sticky bit keeps our file ours";
    ::chmod(folder.Path().c_str(), 0755);
    EXPECT_EQ(TrustedFile(folder / "missing.so"), std::nullopt);
}

TEST_F(TrustedPlace, AnotherUsersFileOrGroupIsNot) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
    ASSERT_EQ(::chown(module.c_str(), 65534, 65534), 0);
    EXPECT_EQ(TrustedFile(module), std::nullopt) << "another user's file";
    ASSERT_EQ(::chown(module.c_str(), 0, 0), 0);
    // Group-writable: trusted in root's own group, not in a group others share.
    ::chmod(module.c_str(), 0664);
    EXPECT_EQ(TrustedFile(module), module);
    ASSERT_EQ(::chown(module.c_str(), 0, 65534), 0);
    EXPECT_EQ(TrustedFile(module), std::nullopt) << "a group others may be in";
}

}  // namespace
}  // namespace zq
