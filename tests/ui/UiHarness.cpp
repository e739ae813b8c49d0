#include "UiHarness.h"

#include <gtk/gtk.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include "StandInDesktop.h"
#include "TestUsageServer.h"
#include "platform/ProcessTree.h"

namespace zq::test {

int MessageBoxRecorder::Enter(wxDialog* dialog) {
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
        shown.push_back(
            {box->GetMessage().utf8_string(), box->GetTitle().utf8_string(), box->GetMessageDialogStyle()});
        return wxID_OK;
    }
    ADD_FAILURE() << "an unexpected dialog was shown";
    return wxID_CANCEL;
}

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    const wxLongLong end = wxGetLocalTimeMillis() + timeoutMs;
    while (!condition()) {
        if (wxGetLocalTimeMillis() > end) return false;
        wxYield();
        wxTheApp->ProcessIdle();  // deletes windows whose destruction is pending
        wxMilliSleep(5);
    }
    return true;
}

void Pump(int ms) {
    WaitUntil([] { return false; }, ms);
}

std::vector<std::string> ChildProcesses() {
    std::vector<std::string> children;
    for (const pid_t pid : ProcessesBelow(::getpid())) {
        const auto stat = ReadProcessStat(pid);
        if (stat && stat->parent == ::getpid() && !stat->zombie) children.push_back(stat->name);
    }
    return children;
}

std::vector<pid_t> DescendantProcesses(const std::string& namePrefix) {
    std::vector<pid_t> named;
    for (const pid_t pid : ProcessesBelow(::getpid())) {
        const auto stat = ReadProcessStat(pid);
        if (stat && !stat->zombie && stat->name.rfind(namePrefix, 0) == 0) named.push_back(pid);
    }
    return named;
}

std::string RefusingHost() {
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);  // bound but never listening, and now closed: refused
    return "127.0.0.1:" + std::to_string(ntohs(address.sin_port));
}

void WindowFixture::StartWindow(const std::string& usageHost) {
    ForgetHandedToDesktop();
    workflow_ =
        std::make_unique<CheckWorkflow>(SettingFile(files, settingPath), messages_, usageHost, kCredit);
    form_ = new Form1(*workflow_);
    form_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == form_) form_ = nullptr;
        event.Skip();
    });
    messages_.SetParent(form_);
    form_->Start();
    ASSERT_TRUE(WaitUntil([this] { return form_->IsShownOnScreen(); }));
    // Keyboard input goes where the pointer is when no window manager runs.
    input.AttachTo(form_);
    Pump(150);
}

void WindowFixture::TearDown() {
    if (form_) {
        form_->Destroy();
        Pump(50);
    }
}

namespace {

// Sees a lone Shift key reach the window: input arrives in the order it was sent, so
// everything sent before it has been handled by then. The window itself sees every key
// first, whichever control has the focus, the page's included, or none.
class MarkerKeyWatch {
public:
    explicit MarkerKeyWatch(wxWindow* window)
        : widget_(window->GetHandle()),
          handler_(g_signal_connect(widget_, "key-release-event", G_CALLBACK(Released), this)) {}
    ~MarkerKeyWatch() { g_signal_handler_disconnect(widget_, handler_); }
    MarkerKeyWatch(const MarkerKeyWatch&) = delete;
    MarkerKeyWatch& operator=(const MarkerKeyWatch&) = delete;

    bool seen = false;

private:
    static gboolean Released(GtkWidget*, GdkEventKey* event, gpointer self) {
        if (event->keyval == GDK_KEY_Shift_L) static_cast<MarkerKeyWatch*>(self)->seen = true;
        return FALSE;
    }
    GtkWidget* widget_;
    gulong handler_;
};

}  // namespace

void WindowFixture::InputHandled() {
    MarkerKeyWatch marker(form_);
    input.Char(WXK_SHIFT);
    if (!WaitUntil([&] { return marker.seen; })) ADD_FAILURE() << "the input never reached the window";
}

void WindowFixture::Type(const std::string& text) {
    input.Text(text.c_str());
    InputHandled();
}

void WindowFixture::PressAltS() {
    input.Char('s', wxMOD_ALT);
    InputHandled();
}

void WindowFixture::ClickOn(wxWindow* control) {
    input.MouseMove(control->GetScreenRect().GetPosition() + control->GetSize() / 2);
    input.MouseClick();
    InputHandled();
}

// However slowly a busy machine counts them: the rule is the count, not the time.
bool WindowFixture::WaitForTicks(int ticks) {
    const std::string wanted = std::to_string(ticks);
    return WaitUntil([&] { return State().Label1.Caption == wanted; });
}

}  // namespace zq::test
