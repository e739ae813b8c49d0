// The revealed browser area in the corners a user reaches: the wheel, the words shown
// before and instead of a page, the web engine's context, and a web engine that is missing.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>
#include <webkit2/webkit2.h>
#include <wx/filename.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/stdpaths.h>
#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <thread>

#include "TestUsageServer.h"
#include "UiHarness.h"
#include "WebPage.h"
#include "ui/browser/webkit/EngineProcesses.h"

namespace zq::test {
namespace {

using ::testing::HasSubstr;

class BrowserArea : public WindowFixture {
protected:
    // A fresh window with its own workflow, after the last one was closed.
    void StartAgain() {
        WindowFixture::TearDown();
        std::filesystem::remove(settingPath);
    }

    void CheckWith(const TestUsageServer& server) {
        StartWindow(server.Host());
        Type("123456789012");
        PressAltS();
    }

    // The middle of the part of the browser the user sees, in page pixels.
    double VisibleCentre() { return Window().GetClientSize().x / 2.0; }

    // A page whose script never yields from `stopsAfterMs` after its load is given up on with
    // words within `withinMs` of its request, and asked for once; the window then closes at once.
    void ExpectGivenUpOn(int stopsAfterMs, int withinMs);
    // A page whose script fills memory from `fillsAfterMs` after its load is ended with the
    // memory words, the program's processes together under 600 MB throughout.
    void ExpectFillingCutOff(int fillsAfterMs);

    // Real wheel notches through the X server, over the middle of the window.
    void WheelDown(int notches) {
        input.MouseMove(Window().GetScreenRect().GetPosition() + Window().GetClientSize() / 2);
        Pump(200);
        input.WheelDown(notches);
        Pump(500);
    }
};

TEST_F(BrowserArea, TheWheelScrollsTheRevealedPage) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        "<html><body style='margin:0'><div style='height:5000px'>kuota</div></body></html>");
    CheckWith(server);
    ASSERT_TRUE(WaitForTicks(4));
    ASSERT_TRUE(WaitUntil([&] { return ServerPageLoaded(Window().Browser().Window()); }));
    WheelDown(10);
    EXPECT_GT(std::stod(RunScript(Window().Browser().Window(), "String(window.scrollY)")), 100.0);
}

// The page takes the focus at the reveal, as a browser gives it to the page it shows: its
// keys scroll it at once, and Tab goes round its own links, never to the hidden panel.
TEST_F(BrowserArea, TheKeysReachTheRevealedPageAtOnce) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           "<html><body style='margin:0'><a href='#a'>a</a><div style='height:5000px'></div>"
                           "<a href='#b'>b</a></body></html>");
    CheckWith(server);
    ASSERT_TRUE(WaitForTicks(4));
    wxWindow* page = Window().Browser().Window();
    ASSERT_TRUE(WaitUntil([&] { return ServerPageLoaded(page); }));
    input.Char(WXK_PAGEDOWN);
    EXPECT_TRUE(WaitUntil([&] { return std::stod("0" + RunScript(page, "String(window.scrollY)")) > 100; }));
    for (const char* link : {"a", "b", "a"}) {
        input.Char(WXK_TAB);
        EXPECT_TRUE(WaitUntil([&] { return RunScript(page, "document.activeElement.textContent") == link; }))
            << "Tab to " << link << ": " << RunScript(page, "document.activeElement.tagName");
    }
    input.Char(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(WaitUntil([&] { return RunScript(page, "document.activeElement.textContent") == "b"; }))
        << "Shift+Tab back round to b: " << RunScript(page, "document.activeElement.outerHTML");
}

TEST_F(BrowserArea, TheWordsBeforeThePageAreCentredInWhatTheUserSees) {
    TestUsageServer server(TestUsageServer::Behaviour::NeverAnswer);
    CheckWith(server);
    ASSERT_TRUE(WaitForTicks(4));
    const char* centre =
        "(function(){var r=document.createRange();r.selectNodeContents(document.body);"
        "var b=r.getBoundingClientRect();return String((b.left+b.right)/2);})()";
    ASSERT_THAT(PageText(Window().Browser().Window()), HasSubstr("Memuat halaman pemakaian Zentra"));
    EXPECT_NEAR(std::stod(RunScript(Window().Browser().Window(), centre)), VisibleCentre(), 2.0);
}

std::size_t Pss(pid_t pid) {
    std::size_t pss = 0;
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    for (std::string line; std::getline(rollup, line);) {
        if (line.rfind("Pss:", 0) == 0) pss += std::stoull(line.substr(4)) * 1024;
    }
    return pss;
}

std::size_t EnginePss() {
    std::size_t total = 0;
    for (const pid_t pid : DescendantProcesses()) total += Pss(pid);
    return total;
}

// The web processes get a quarter of the time, as on an old laptop that is busy with other
// things: stopped and let run in turn, for as long as this lives.
class QuarterSpeedWebProcesses {
public:
    QuarterSpeedWebProcesses()
        : thread_([this] {
              while (running_) {
                  Signal(SIGCONT);
                  std::this_thread::sleep_for(std::chrono::milliseconds(50));
                  Signal(SIGSTOP);
                  std::this_thread::sleep_for(std::chrono::milliseconds(150));
              }
              Signal(SIGCONT);
          }) {}
    ~QuarterSpeedWebProcesses() {
        running_ = false;
        thread_.join();
    }

private:
    static void Signal(int signal) {
        for (const pid_t pid : DescendantProcesses("WebKitWebProc")) ::kill(pid, signal);
    }
    std::atomic<bool> running_ = true;
    std::thread thread_;
};

// The highest PSS of the process tree (this process and every process below it) while it
// lives, sampled beside the event loop, which a busy page may hold up. Under the address
// sanitizer this process is counted as it was at the start: the sanitizer's own records
// grow with every allocation and are no part of the program.
class PeakPss {
public:
    PeakPss()
        : sampler_([this] {
              while (sampling_) {
#if defined(__SANITIZE_ADDRESS__)
                  const std::size_t window = start_;
#else
                  const std::size_t window = Pss(::getpid());
#endif
                  peak_ = std::max(peak_.load(), window + EnginePss());
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
          }) {
    }
    ~PeakPss() { Stop(); }

    std::size_t Stop() {
        if (!sampler_.joinable()) return peak_;
        sampling_ = false;
        sampler_.join();
        std::cout << "peak PSS of the process tree: " << peak_ / (1024 * 1024) << " MB\n";
        return peak_;
    }

private:
    const std::size_t start_ = Pss(::getpid());
    std::atomic<std::size_t> peak_ = 0;
    std::atomic<bool> sampling_ = true;
    std::thread sampler_;
};

bool Shows(wxWindow* browser, const char* words) {
    return PageText(browser).find(words) != std::string::npos;
}

// A copy of the window's process between fork and exec holds the window's memory, not the
// engine's; counted, a sanitized build's copy alone passed the engine's limit, and the
// memory watch ended the web process the copy was about to become.
TEST(EngineProcesses, ACopyOfThisProcessCountsOnlyOnceItRunsAnotherProgram) {
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    const pid_t copy = ::fork();
    if (copy == 0) {
        char byte;
        ::close(go[1]);
        if (::read(go[0], &byte, 1) == 1) ::execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(go[0]);
    const auto listed = [copy] {
        const std::vector<EngineProcess> engine = EngineProcesses();
        return std::any_of(engine.begin(), engine.end(),
                           [copy](const auto& process) { return process.Pid() == copy; });
    };
    EXPECT_FALSE(listed());
    ASSERT_EQ(::write(go[1], "x", 1), 1);
    EXPECT_TRUE(WaitUntil(listed, 10000));
    ::close(go[1]);
    ::kill(copy, SIGKILL);
    ::waitpid(copy, nullptr, 0);
}

// Whatever a server sends, the program's processes together stay under 600 MB and the
// window says the page was too large.
TEST_F(BrowserArea, AnEndlessOrHugePageIsCutOffWithinTheMemoryBound) {
    for (const auto behaviour : {TestUsageServer::Behaviour::Endless, TestUsageServer::Behaviour::Huge}) {
        TestUsageServer server(behaviour);
        PeakPss peak;
        CheckWith(server);
        // Cut by the memory watch, or, where a busy machine slows the page's growth, named by
        // the liveness rule (30 s of the clock at most, after the page has arrived).
        const bool said =
            WaitUntil([&] { return Shows(Window().Browser().Window(), "terlalu besar"); }, 60000);
        EXPECT_LT(peak.Stop(), 600u * 1024 * 1024);
        EXPECT_TRUE(said) << PageText(Window().Browser().Window());
        const wxLongLong closing = wxGetLocalTimeMillis();
        Window().Close();
        ASSERT_TRUE(WaitUntil([] { return wxTopLevelWindows.IsEmpty(); }, 2000));
        EXPECT_LT(wxGetLocalTimeMillis() - closing, 1000);
        if (behaviour == TestUsageServer::Behaviour::Endless) StartAgain();
    }
}

// However fast the page's own script takes memory, and while the window's own loop is
// held up, as on a busy desktop: as it loads, or after it has sat shown and still.
void BrowserArea::ExpectFillingCutOff(int fillsAfterMs) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        "<html><body><p>halaman</p><script>setTimeout(function() { fetch('/report/filling');"
        "var a = []; for (;;) a.push(new Float64Array(1 << 20).fill(1)); }, " +
            std::to_string(fillsAfterMs) + ");</script></body></html>");
    PeakPss peak;
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return server.Requests().size() == 2; }, fillsAfterMs + 30000));
    const bool said = WaitUntil([&] { return Shows(Window().Browser().Window(), "terlalu besar"); }, 20000);
    EXPECT_LT(peak.Stop(), 600u * 1024 * 1024);
    EXPECT_TRUE(said) << PageText(Window().Browser().Window());
}

TEST_F(BrowserArea, APageScriptFillingMemoryIsCutOffWithinTheMemoryBound) { ExpectFillingCutOff(300); }

TEST_F(BrowserArea, APageThatFillsMemoryAfterSittingShownIsCutOffWithinTheMemoryBound) {
    ExpectFillingCutOff(25000);
}

void BrowserArea::ExpectGivenUpOn(int stopsAfterMs, int withinMs) {
    TestUsageServer server(TestUsageServer::Behaviour::Page,
                           "<html><body><p>halaman</p><script>setTimeout(function() { for (;;) {} }, " +
                               std::to_string(stopsAfterMs) + ");</script></body></html>");
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }, 30000));
    const wxLongLong asked = wxGetLocalTimeMillis();
    EXPECT_TRUE(
        WaitUntil([&] { return Shows(Window().Browser().Window(), "berhenti menanggapi"); }, withinMs + 5000))
        << PageText(Window().Browser().Window());
    EXPECT_LT(wxGetLocalTimeMillis() - asked, withinMs);
    EXPECT_EQ(server.Requests().size(), 1u);
    const wxLongLong closing = wxGetLocalTimeMillis();
    Window().Close();
    ASSERT_TRUE(WaitUntil([] { return wxTopLevelWindows.IsEmpty(); }, 2000));
    EXPECT_LT(wxGetLocalTimeMillis() - closing, 1000);
}

// From the page's request, the longest a page that never yields may go without a verdict
// once its question is out: 10 s of its own time, or 30 s of the clock where it hardly ran
// (a busy machine); and, on a busy machine, a few seconds for the page to arrive and start
// its script, and the question's own tick.
constexpr int kVerdictWithinMs = 5000 + 1000 + 30000;

// Started as the page loads, before it was ever shown.
TEST_F(BrowserArea, APageThatStopsAnsweringIsGivenUpOnWithWords) { ExpectGivenUpOn(300, kVerdictWithinMs); }

// Once the page has loaded, been shown and answered, the engine is asked only every 10 s;
// a page that stops 8 s after its load (after the reveal) is still given up on.
TEST_F(BrowserArea, APageThatStopsAnsweringLongAfterItWasShownIsStillGivenUpOn) {
    ExpectGivenUpOn(8000, 8000 + 10000 + kVerdictWithinMs);
}

// A page whose script works for 2 s of its own time, on a web process that gets a quarter
// of the time (8 s of the clock), is shown and not given up on.
TEST_F(BrowserArea, ASlowPageOnAStarvedWebProcessIsShown) {
    TestUsageServer server(
        TestUsageServer::Behaviour::Page,
        "<html><body><p>sibuk</p><script>var t = Date.now(); while (Date.now() - t < 8000) {}"
        "document.body.textContent = 'selesai';</script></body></html>");
    QuarterSpeedWebProcesses starved;
    CheckWith(server);
    EXPECT_TRUE(WaitUntil([&] { return Shows(Window().Browser().Window(), "selesai"); }, 40000))
        << PageText(Window().Browser().Window());
}

// As a login portal, or someone on the path, would send it.
TEST_F(BrowserArea, AnUntrustedCertificateIsNamedAndItsPageNeverShown) {
    UntrustedTlsServer portal;
    TestUsageServer server;
    server.RedirectTo(portal.Address());
    CheckWith(server);
    ASSERT_TRUE(WaitForTicks(4));
    EXPECT_TRUE(WaitUntil([&] { return Shows(Window().Browser().Window(), "tidak aman"); }))
        << PageText(Window().Browser().Window());
    EXPECT_THAT(
        PageText(Window().Browser().Window()),
        HasSubstr("Halaman pemakaian Zentra tidak dapat dimuat.\n\nSambungan ke server Zentra tidak aman."));
    EXPECT_EQ(portal.Requests(), 0);
}

// Run also with the web engine preloaded into the global symbol scope, where a view made
// by the toolkit's own call would get the engine's default, persistent context.
TEST_F(BrowserArea, TheViewRunsInTheProgramsOwnEphemeralContext) {
    TestUsageServer server;
    CheckWith(server);
    ASSERT_TRUE(WaitUntil([&] { return !server.Requests().empty(); }));
    auto* view = WEBKIT_WEB_VIEW(Window().Browser().Window()->GetHandle());
    WebKitWebContext* context = webkit_web_view_get_context(view);
    EXPECT_NE(context, webkit_web_context_get_default());
    EXPECT_TRUE(webkit_web_context_is_ephemeral(context));
}

// Run from a folder where the browser module is missing or broken.
TEST_F(BrowserArea, WithoutAWorkingWebEngineTheAreaSaysSoAndNoErrorBoxShows) {
    const wxFileName executable(wxStandardPaths::Get().GetExecutablePath());
    const wxFileName module(executable.GetPath(), "zentra_browser.so");
    if (module.FileExists() && module.GetSize() > 65536) GTEST_SKIP() << "the web engine is here";

    TestUsageServer server;
    CheckWith(server);
    EXPECT_EQ(ReadBytes(settingPath), " 370370367036 \r\n");  // the check goes on
    ASSERT_TRUE(WaitForTicks(4));
    EXPECT_TRUE(messageBoxes.shown.empty()) << messageBoxes.shown[0].message;
    wxWindow* area = Window().Browser().Window();
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->IsShownOnScreen());
    EXPECT_FALSE(Window().Frame1()->IsShown());
    ASSERT_EQ(area->GetChildren().size(), 1u);
    auto* words = dynamic_cast<wxStaticText*>(area->GetChildren().front());
    ASSERT_NE(words, nullptr);
    wxString sentence = words->GetLabel();
    sentence.Replace("\n", " ");  // wrapped to the width the user sees
    EXPECT_EQ(sentence.utf8_string(), "Halaman pemakaian Zentra tidak dapat ditampilkan.");
    const wxRect shown = words->GetRect();
    EXPECT_NEAR(shown.x + shown.width / 2.0, VisibleCentre(), 2.0);
    EXPECT_LE(shown.GetRight(), Window().GetClientSize().x);
}

}  // namespace
}  // namespace zq::test
