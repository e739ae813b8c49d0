// A usage page that misbehaves: new windows, endless alerts, downloads, permission requests
// and local files. The page reports what it got back to the server.

#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>

#include "PageReports.h"
#include "StandInDesktop.h"
#include "TestUsageServer.h"
#include "UiHarness.h"
#include "WebPage.h"

namespace zq::test {
namespace {

using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using ::testing::Not;

class HostilePage : public WindowFixture {
protected:
    void CheckWith(TestUsageServer& server) {
        StartWindow(server.Host());
        Type("123456789012");
        PressAltS();
    }
};

TEST_F(HostilePage, OpensNoWindows) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        PageWith("var w = window.open('/popup', '_blank');"
                 "report(w ? 'opened' : 'refused');"
                 "document.body.innerHTML += '<a id=a href=\"/popup2\" target=_blank>x</a>';"
                 "document.getElementById('a').click(); report('clicked');"));
    EngineEvents engine;
    CheckWith(server);
    // Each report is a request of its own, and the two may arrive in either order.
    ASSERT_TRUE(WaitUntil([&] {
        return Reported(server, "clicked") && (Reported(server, "refused") || Reported(server, "opened"));
    }));
    EXPECT_TRUE(Reported(server, "refused"));
    EXPECT_FALSE(Reported(server, "opened"));
    // Both attempts were made before the page's report went out; whatever they asked of
    // the window's process, and what that started, has been handled after two answers.
    SyncWithPage(Window().Browser().Window());
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    EXPECT_EQ(engine.windowsRequested, 0);
    EXPECT_THAT(HandedToDesktop(), ::testing::IsEmpty());
    for (const auto& address : engine.loadsStarted) EXPECT_THAT(address, Not(HasSubstr("/popup")));
    EXPECT_THAT(PageText(Window().Browser().Window()), HasSubstr("halaman"));
}

// The web process (under bubblewrap when sandboxed); the network process stays with us.
bool WebProcessRunning() {
    for (const auto& name : ChildProcesses()) {
        if (name != "WebKitNetworkPr") return true;
    }
    return false;
}

TEST_F(HostilePage, EndlessAlertsDoNotKeepTheWindowOpen) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        PageWith("report('looping').then(function() { for (;;) alert('Kuota habis!'); });"));
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "looping"); }));
    ASSERT_TRUE(WaitForTicks(4));
    // Closed while one of them waits for the user.
    ASSERT_TRUE(WaitUntil([&] { return ShownDialog(Window().Browser().Window()).has_value(); }));
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
    EXPECT_TRUE(messageBoxes.shown.empty());

    const wxLongLong closing = wxGetLocalTimeMillis();
    Window().Close();
    ASSERT_TRUE(WaitUntil([] { return wxTopLevelWindows.IsEmpty(); }, 2000));
    EXPECT_LT(wxGetLocalTimeMillis() - closing, 1000);
    EXPECT_TRUE(WaitUntil([] { return !WebProcessRunning(); }, 1000))
        << ::testing::PrintToString(ChildProcesses());
}

TEST_F(HostilePage, PermissionRequestsAreDenied) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        PageWith("navigator.geolocation.getCurrentPosition("
                 "  function() { report('geolocation-granted'); },"
                 "  function(e) { report('geolocation-denied'); });"
                 "Notification.requestPermission().then(function(p) { report('notifications-' + p); });"
                 "if (navigator.mediaDevices) navigator.mediaDevices.getUserMedia({audio: true, video: true})"
                 "  .then(function() { report('media-granted'); }, function() { report('media-denied'); });"
                 "else report('media-denied');"));
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "geolocation-denied"); }))
        << ::testing::PrintToString(Targets(server));
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "notifications-denied"); }))
        << ::testing::PrintToString(Targets(server));
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "media-denied"); }))
        << ::testing::PrintToString(Targets(server));
    EXPECT_FALSE(Reported(server, "geolocation-granted"));
    EXPECT_FALSE(Reported(server, "notifications-granted"));
    EXPECT_FALSE(Reported(server, "media-granted"));
}

// Every file below folder whose name holds part, however deep.
std::vector<std::string> FilesNamed(const std::filesystem::path& folder, const std::string& part) {
    std::vector<std::string> found;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator
             entry(folder, std::filesystem::directory_options::skip_permission_denied, error),
         end;
         !error && entry != end; entry.increment(error)) {
        if (entry->path().filename().string().find(part) != std::string::npos) found.push_back(entry->path());
    }
    return found;
}

TEST_F(HostilePage, ADownloadWritesNothing) {
    const std::string name = "zentra-unwanted-" + std::to_string(::getpid()) + ".bin";
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        PageWith("report('start').then(function() { location.href = '/files/" + name + "'; });"));
    server.ServeDownload("/files/" + name, name);
    EngineEvents engine;
    CheckWith(server);
    // The answer's headers reached the program's decision: that is where a download starts.
    ASSERT_TRUE(WaitUntil([&] { return engine.Decided("/files/" + name); }))
        << ::testing::PrintToString(Targets(server));
    SyncWithPage(Window().Browser().Window());
    EXPECT_EQ(engine.downloadsStarted, 0);

    // Nowhere the engine could have put it: below the home, temp and current folders.
    const char* home = std::getenv("HOME");
    for (const std::filesystem::path& folder :
         {std::filesystem::path(home ? home : "/root"), std::filesystem::temp_directory_path(),
          std::filesystem::current_path()}) {
        EXPECT_THAT(FilesNamed(folder, name), ::testing::IsEmpty()) << folder;
    }
}

TEST_F(HostilePage, LocalFilesAreNotShown) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           PageWith("report('start').then(function() {"
                                    "  location.href = 'file:///etc/passwd'; report('asked'); });"));
    EngineEvents engine;
    CheckWith(server);
    // The page asked before it reported so; the engine has acted on it after two answers.
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "asked"); }));
    SyncWithPage(Window().Browser().Window());
    for (const auto& address : engine.loadsStarted) EXPECT_THAT(address, Not(HasSubstr("file:")));
    EXPECT_THAT(CurrentAddress(Window().Browser().Window()), HasSubstr("/dev/ci/info/usage_bar_new/"));
    const std::string text = PageText(Window().Browser().Window());
    EXPECT_THAT(text, HasSubstr("halaman"));
    EXPECT_THAT(text, Not(HasSubstr("root:")));
}

}  // namespace
}  // namespace zq::test
