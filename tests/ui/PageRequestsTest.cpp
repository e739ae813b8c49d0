// What the usage page asks of the window beyond showing itself, with real clicks and keys:
// its dialogs are shown, a click hands a link to the desktop (a stand-in that writes down
// what it gets), and what the page starts by itself goes nowhere.

#include <gmock/gmock.h>

#include <gtk/gtk.h>

#include <signal.h>
#include <chrono>

#include "PageReports.h"
#include "StandInDesktop.h"
#include "TestUsageServer.h"
#include "UiHarness.h"
#include "WebPage.h"
#include "ui/browser/webkit/EngineLiveness.h"

namespace zq::test {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Optional;

// Windows of the toolkit's own shown on the screen: the program's, and any dialog the
// engine would have opened beside it (printing).
int ShownToplevels() {
    int shown = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window; window = window->next) {
        if (gtk_window_get_window_type(GTK_WINDOW(window->data)) == GTK_WINDOW_TOPLEVEL &&
            gtk_widget_get_visible(GTK_WIDGET(window->data))) {
            ++shown;
        }
    }
    g_list_free(windows);
    return shown;
}

class PageRequests : public WindowFixture {
protected:
    void CheckWith(TestUsageServer& server) {
        StartWindow(server.Host());
        Type("123456789012");
        PressAltS();
        ASSERT_TRUE(WaitForTicks(4));
    }
    wxWindow* Page() { return Window().Browser().Window(); }
    // A key, handled before the next: a button that a key activates holds the keyboard until
    // the key is let go.
    void Press(int key) {
        input.Char(key);
        InputHandled();
    }
    void Click(const std::string& id) {
        input.MouseMove(ElementOnScreen(Page(), id));
        input.MouseClick();
    }
    bool DialogSays(const std::string& words) {
        return WaitUntil([&] {
            const auto shown = ShownDialog(Page());
            return shown && shown->find(words) != std::string::npos;
        });
    }
    bool HandedOut(const std::string& address) {
        return WaitUntil([&] {
            const auto handed = HandedToDesktop();
            return std::find(handed.begin(), handed.end(), address) != handed.end();
        });
    }
    void ExpectTheUsagePageStillShown() {
        EXPECT_THAT(CurrentAddress(Page()), HasSubstr("/dev/ci/info/usage_bar_new/"));
        EXPECT_THAT(PageText(Page()), HasSubstr("halaman"));
        EXPECT_EQ(ShownToplevels(), 1);
    }
};

TEST_F(PageRequests, ThePagesMessagesAreShownAndAnsweredFromTheKeyboard) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           PageWith("alert('Kuota habis! Sisa 0 GB'); report('alert-closed');"
                                    "report(confirm('Beli paket 10 GB?') ? 'bought' : 'declined');"));
    CheckWith(server);
    ASSERT_TRUE(DialogSays("Kuota habis! Sisa 0 GB"));
    EXPECT_FALSE(Reported(server, "alert-closed"));  // the page waits for the user
    Press(WXK_RETURN);
    ASSERT_TRUE(DialogSays("Beli paket 10 GB?"));
    EXPECT_TRUE(WaitUntil([&] { return Reported(server, "alert-closed"); }));
    Press(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "declined"); }))
        << ::testing::PrintToString(Targets(server));
    EXPECT_FALSE(Reported(server, "bought"));
    EXPECT_EQ(ShownDialog(Page()), std::nullopt);
    ExpectTheUsagePageStillShown();
}

TEST_F(PageRequests, DialogAfterDialogStopsAfterTheThirdUntilTheUserActsOnThePage) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        PageWith("function next(i) { alert('Kuota habis! ' + i);"
                 "  report('closed-' + i).then(function() { if (i < 5) next(i + 1); }); }"
                 "next(0);",
                 "<p>halaman</p><button id=lagi onclick=\"alert('Sisa 0 GB')\">Lagi</button>"));
    CheckWith(server);
    for (int shown = 0; shown < 3; ++shown) {
        ASSERT_TRUE(DialogSays("Kuota habis! " + std::to_string(shown)));
        Press(WXK_RETURN);
    }
    // The fourth to sixth returned without waiting for anyone.
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "closed-5"); }))
        << ::testing::PrintToString(Targets(server));
    EXPECT_EQ(ShownDialog(Page()), std::nullopt);
    ExpectTheUsagePageStillShown();
    // The user's own click on the page: its message is shown again.
    Click("lagi");
    EXPECT_TRUE(DialogSays("Sisa 0 GB"));
    Press(WXK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return !ShownDialog(Page()); }));
}

// A message the user leaves open for longer than the program gives a page that does not
// answer (its script waits for the user meanwhile): the page is not given up on.
TEST_F(PageRequests, AMessageLeftOpenIsNotAStuckPage) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           PageWith("alert('Kuota habis!'); report('closed');"));
    CheckWith(server);
    ASSERT_TRUE(DialogSays("Kuota habis!"));
    // The rule's wait, the question's interval and a turn of the loop.
    Pump(static_cast<int>(std::chrono::milliseconds(EngineLiveness::kWaitLimit).count()) + 5000);
    EXPECT_THAT(ShownDialog(Page()), Optional(HasSubstr("Kuota habis!")));
    Press(WXK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "closed"); }));
    ExpectTheUsagePageStillShown();
}

// The page's process ends while its message waits: the window says so, with no message
// left over it that nothing would answer.
TEST_F(PageRequests, AMessageGoesWithThePageWhoseProcessEnded) {
    TestUsageServer server(TestUsageServer::Behaviour::Page, PageWith("alert('Kuota habis!');"));
    CheckWith(server);
    ASSERT_TRUE(DialogSays("Kuota habis!"));
    for (const pid_t pid : DescendantProcesses("WebKitWebProc")) ::kill(pid, SIGKILL);
    ASSERT_TRUE(WaitUntil([&] { return PageText(Page()).find("tidak dapat dimuat") != std::string::npos; }));
    EXPECT_EQ(ShownDialog(Page()), std::nullopt);
}

TEST_F(PageRequests, AClickHandsTheLinkToTheDesktop) {
    const std::string links =
        "<p>halaman</p>"
        "<p><a id=beli href='/beli' target='_blank'>Beli paket</a></p>"
        "<p><a id=surat href='mailto:cs@zentra.example?subject=Kuota'>Tulis surat</a></p>"
        "<p><a id=telepon href='tel:+62215000000'>Telepon</a></p>"
        "<p><a id=tagihan href='/tagihan.pdf'>Tagihan</a></p>"
        "<p><button id=cetak onclick=\"print(); report('printed')\">Cetak</button></p>"
        "<p><input id=berkas type=file onclick=\"report('file')\"> <input id=warna type=color "
        "onclick=\"report('colour')\"></p>";
    TestUsageServer server(TestUsageServer::Behaviour::Page, PageWith("", links));
    server.Serve(
        "/tagihan.pdf",
        {.type = "application/pdf", .body = "%PDF-1.4\n%%EOF\n", .headerName = {}, .headerValue = {}});
    EngineEvents engine;
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return ServerPageLoaded(Page()); }));
    const std::string site = "http://" + server.Host();

    Click("beli");
    EXPECT_TRUE(HandedOut(site + "/beli")) << ::testing::PrintToString(HandedToDesktop());
    Click("surat");
    EXPECT_TRUE(HandedOut("mailto:cs@zentra.example?subject=Kuota"))
        << ::testing::PrintToString(HandedToDesktop());
    Click("telepon");
    EXPECT_TRUE(HandedOut("tel:+62215000000")) << ::testing::PrintToString(HandedToDesktop());
    Click("tagihan");
    EXPECT_TRUE(HandedOut(site + "/tagihan.pdf")) << ::testing::PrintToString(HandedToDesktop());
    // Printing, and the file and colour choosers: nothing opens, in the view or beside it.
    Click("cetak");
    Click("berkas");
    Click("warna");
    ASSERT_TRUE(WaitUntil([&] {
        return Reported(server, "printed") && Reported(server, "file") && Reported(server, "colour");
    })) << ::testing::PrintToString(Targets(server));
    SyncWithPage(Page());
    EXPECT_EQ(ShownDialog(Page()), std::nullopt);

    EXPECT_EQ(HandedToDesktop().size(), 4u) << ::testing::PrintToString(HandedToDesktop());
    EXPECT_EQ(engine.downloadsStarted, 0);
    ExpectTheUsagePageStillShown();
}

TEST_F(PageRequests, WhatThePageStartsByItselfGoesNowhere) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           PageWith("window.open('/iklan', '_blank'); print();"
                                    "report('asked').then(function() { location.href = "
                                    "'mailto:iklan@zentra.example'; report('left'); });",
                                    "<p>halaman</p><iframe src='/rahasia'></iframe>"));
    server.Serve("/rahasia", {.status = 401,
                              .body = "kata sandi",
                              .headerName = "WWW-Authenticate",
                              .headerValue = "Basic realm=\"Zentra\""});
    EngineEvents engine;
    CheckWith(server);
    // The page left for the mail program before it said so; the frame asked for a password.
    ASSERT_TRUE(WaitUntil([&] { return Reported(server, "left") && engine.passwordsAsked > 0; }))
        << ::testing::PrintToString(Targets(server));
    SyncWithPage(Page());

    EXPECT_THAT(HandedToDesktop(), IsEmpty());
    EXPECT_EQ(ShownDialog(Page()), std::nullopt);
    EXPECT_EQ(engine.windowsRequested, 0);
    ExpectTheUsagePageStillShown();
}

}  // namespace
}  // namespace zq::test
