// The usage page browser on GTK: a WebKitWebView made by the program itself, so that its
// context and its settings are chosen before it loads anything, hosted in the window.
#include <memory>
#include <string>

#include <wx/nativewin.h>

#include <glib-unix.h>
#include <webkit2/webkit2.h>

#include "platform/Diagnostics.h"
#include "ui/browser/BrowserControl.h"
#include "ui/browser/BrowserTexts.h"
#include "ui/browser/webkit/EngineErrors.h"
#include "ui/browser/webkit/EngineMemory.h"
#include "ui/browser/webkit/LivenessWatch.h"
#include "ui/browser/webkit/PageFocus.h"
#include "ui/browser/webkit/PageLoad.h"
#include "ui/browser/webkit/PageRequests.h"
#include "ui/browser/webkit/WebEngineContext.h"

namespace zq {

namespace {

// No usage page is megabytes long; a bigger declared body is refused before it arrives.
constexpr guint64 kMaxPageBytes = 4 * 1024 * 1024;
// Like any browser, give up on a server that takes the request and never answers.
constexpr guint kAnswerTimeoutSeconds = 30;
// A page without a declared length can still be endless, and a page's script can fill
// memory. The engine's processes need under 300 MB for a usage page; past this, they are
// ended, so that the whole program stays well under 600 MB.
constexpr std::size_t kEngineMemoryLimit = 450u * 1024 * 1024;
class WebKitBrowserControl final : public BrowserControl {
public:
    WebKitBrowserControl(wxWindow* parent, const wxRect& rect, double zoom, WebKitWebContext* context) {
        // Settings before the first load: a view that drew its first page composited and
        // was switched later answers no mouse wheel. A one-page view needs no GPU, and
        // composited drawing leaves a strip uncovered at the top of a view that sticks out
        // below the window.
        WebKitSettings* settings = webkit_settings_new_with_settings(
            "hardware-acceleration-policy", WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER,
            "javascript-can-open-windows-automatically", FALSE, "enable-developer-extras", FALSE, nullptr);
        view_ = WEBKIT_WEB_VIEW(
            g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "settings", settings, nullptr));
        g_object_unref(settings);
        focus_ = std::make_unique<PageFocus>(view_);
        // The page grows with the window, for the desktop's text size.
        webkit_web_view_set_zoom_level(view_, zoom);

        g_signal_connect(view_, "decide-policy", G_CALLBACK(DecidePolicy), this);
        g_signal_connect(view_, "load-changed", G_CALLBACK(LoadChanged), this);
        g_signal_connect(view_, "load-failed", G_CALLBACK(LoadFailed), this);
        g_signal_connect(view_, "load-failed-with-tls-errors", G_CALLBACK(Untrusted), this);
        g_signal_connect(view_, "web-process-terminated", G_CALLBACK(WebProcessEnded), this);
        g_signal_connect(view_, "permission-request", G_CALLBACK(DenyPermission), nullptr);

        window_ = new wxNativeWindow();
        window_->Hide();  // created hidden: it must not flash over the panel
        window_->Create(parent, wxID_ANY, GTK_WIDGET(view_));
        window_->SetSize(rect);
        // The first load starts the web process, and the network process is started
        // beside it; a turn of its own keeps the window's thread from holding this step
        // and the view's making at once.
        firstLoad_ = g_timeout_add(1, ShowLoadingWords, this);
        memoryCut_ = g_unix_fd_add(memoryWatch_.CutSignal(), G_IO_IN, MemoryCut, this);
        liveness_ = std::make_unique<LivenessWatch>(
            view_, memoryWatch_, [this] { return load_.Settled(); },
            [this](EngineLiveness::Verdict verdict) {
                const bool filling = verdict == EngineLiveness::Verdict::FillingMemory;
                Diagnose(filling ? "page ended: it stopped answering while its memory grew"
                                 : "page ended: it stopped answering");
                webkit_web_view_terminate_web_process(view_);
                Carry(load_.GivenUp(filling ? LoadFailure::TooLarge : LoadFailure::Unresponsive));
            });
        // While one of the page's dialogs waits for the user, its script is not stuck.
        // The page gets the keyboard once its dialog is answered: meanwhile the dialog has it.
        requests_ = std::make_unique<PageRequests>(view_, [this](bool open) {
            liveness_->Pause(open);
            if (!open && focusWanted_) focus_->Take();
        });
    }

    ~WebKitBrowserControl() override {
        RemoveSource(timeout_);
        RemoveSource(memoryCut_);
        requests_.reset();
        liveness_.reset();
        RemoveSource(afterEnd_);
        RemoveSource(firstLoad_);
        g_signal_handlers_disconnect_by_data(view_, this);
        focus_.reset();
        // A page busy in a script would keep its web process running for seconds after
        // the program has ended; end it with the window.
        webkit_web_view_terminate_web_process(view_);
        RemoveWebEngineLeftovers();
    }

    WebKitBrowserControl(const WebKitBrowserControl&) = delete;
    WebKitBrowserControl& operator=(const WebKitBrowserControl&) = delete;

    void Navigate(const std::string& address) override {
        address_ = address;
        Carry(load_.AddressGiven());
    }

    void Reveal() override {
        window_->Show();
        load_.Revealed();
    }

    void Focus() override {
        focusWanted_ = true;
        if (!requests_->DialogOpen()) focus_->Take();
    }

    wxWindow* Window() override { return window_; }

private:
    // What the page's state asks for, done in its order.
    void Carry(const PageLoad::Step& step) {
        if (step.loadAddress) {
            Diagnose("mark: page asked for");
            webkit_web_view_load_uri(view_, address_.c_str());
            timeout_ = g_timeout_add_seconds(kAnswerTimeoutSeconds, NoAnswer, this);
        }
        if (step.stopAnswerTimer) RemoveSource(timeout_);
        if (step.stopLoading) webkit_web_view_stop_loading(view_);
        if (step.stopLiveness && liveness_) liveness_->Stop();
        if (step.failureWords) ShowWords(LoadFailureHtml(*step.failureWords));
        if (step.waitForEngine) afterEnd_ = g_idle_add(EngineSettled, this);
    }

    void ShowWords(const std::string& html) {
        webkit_web_view_load_html(view_, browser_texts::WordsPage(html).c_str(), "about:blank");
    }

    static gboolean ShowLoadingWords(gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->firstLoad_ = 0;
        control->ShowWords(browser_texts::kLoading);
        StartNetworkProcess();
        return G_SOURCE_REMOVE;
    }

    static void RemoveSource(guint& source) {
        if (source) g_source_remove(std::exchange(source, 0u));
    }

    static gboolean NoAnswer(gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->timeout_ = 0;  // this source ends here
        Diagnose("load given up: the server did not answer within " + std::to_string(kAnswerTimeoutSeconds) +
                 " s");
        control->Carry(control->load_.NoAnswer());
        return G_SOURCE_REMOVE;
    }

    // The watch has ended the engine's processes from its own thread; the words are
    // shown from here, whatever the engine reported first.
    static gboolean MemoryCut(gint, GIOCondition, gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->memoryCut_ = 0;
        Diagnose("page ended: the engine's processes would have passed the memory bound");
        control->Carry(control->load_.MemoryCut());
        return G_SOURCE_REMOVE;
    }

    static void WebProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason reason, gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        if (reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT)
            Diagnose("web process ended by the engine: over its memory limit");
        if (reason == WEBKIT_WEB_PROCESS_CRASHED) Diagnose("web process ended: it crashed");
        control->Carry(control->load_.ProcessEnded(
            reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API       ? PageLoad::EndReason::ByProgram
            : reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT ? PageLoad::EndReason::OverEngineLimit
                                                                 : PageLoad::EndReason::Crashed));
    }

    static gboolean EngineSettled(gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->afterEnd_ = 0;
        control->Carry(control->load_.EngineSettled());
        return G_SOURCE_REMOVE;
    }

    // The system does not trust the server's certificate: the page is never shown anyway.
    static gboolean Untrusted(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags errors,
                              gpointer self) {
        Diagnose("certificate not trusted for " + std::string(uri ? uri : "") + " (GTlsCertificateFlags " +
                 std::to_string(static_cast<unsigned>(errors)) + ")");
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->Carry(control->load_.Untrusted());
        return TRUE;
    }

    static void LoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        control->memoryWatch_.PageComing();
        if (event == WEBKIT_LOAD_COMMITTED) control->Carry(control->load_.LoadCommitted());
        if (event != WEBKIT_LOAD_FINISHED) return;
        const PageLoad::State before = control->load_.Now();
        if (before == PageLoad::State::LoadingWords)
            Diagnose("mark: waiting words shown, web and network processes started");
        if (before == PageLoad::State::PageComing) Diagnose("mark: page loaded");
        control->Carry(control->load_.LoadFinished());
    }

    static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
            control->Carry(control->load_.LoadFailed(PageLoad::LoadError::Cancelled, LoadFailure::Other));
            return TRUE;
        }
        const bool byPolicy = error && error->domain == WEBKIT_POLICY_ERROR;
        Diagnose("load failed: " + std::string(error ? g_quark_to_string(error->domain) : "no error") + " " +
                 std::to_string(error ? error->code : 0) + ": " + (error ? error->message : "") +
                 (control->load_.DeclaredTooLarge() ? " (the page declared more than the limit)" : ""));
        control->Carry(control->load_.LoadFailed(
            byPolicy ? PageLoad::LoadError::StoppedByPolicy : PageLoad::LoadError::Failed,
            ClassifyLoadError(error)));
        return TRUE;
    }

    static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self) {
        auto* control = static_cast<WebKitBrowserControl*>(self);
        switch (type) {
            case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
            case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION:
                return control->requests_->Decide(decision, type);
            case WEBKIT_POLICY_DECISION_TYPE_RESPONSE: {
                auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
                // Anything that is not shown would be a download: the program saves none.
                const char* mediaType =
                    webkit_uri_response_get_mime_type(webkit_response_policy_decision_get_response(response));
                const bool shown = page_policy::ShownInView(
                    mediaType ? mediaType : "",
                    webkit_response_policy_decision_is_mime_type_supported(response));
                if (!shown) control->requests_->Unshowable(response);
                const bool tooLarge =
                    webkit_uri_response_get_content_length(
                        webkit_response_policy_decision_get_response(response)) > kMaxPageBytes;
                if (shown && !tooLarge) return FALSE;
                if (webkit_response_policy_decision_is_main_frame_main_resource(response))
                    control->load_.Declared(tooLarge);
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
            default: return FALSE;
        }
    }

    static gboolean DenyPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer) {
        webkit_permission_request_deny(request);
        return TRUE;
    }

    WebKitWebView* view_ = nullptr;
    wxNativeWindow* window_ = nullptr;
    std::string address_;
    guint timeout_ = 0;
    EngineMemoryWatch memoryWatch_{kEngineMemoryLimit};
    PageLoad load_{[this] { return memoryWatch_.Cut(); }};
    guint memoryCut_ = 0;
    guint afterEnd_ = 0;
    guint firstLoad_ = 0;
    std::unique_ptr<LivenessWatch> liveness_;
    std::unique_ptr<PageFocus> focus_;
    std::unique_ptr<PageRequests> requests_;
    bool focusWanted_ = false;
};

}  // namespace

}  // namespace zq

extern "C" void zq_probe_browser_engine() { zq::ProbeWebEngine(); }

extern "C" void zq_prepare_browser_engine(void (*ready)(void*), void* data) {
    zq::PrepareWebEngine(ready, data);
}

extern "C" bool zq_start_browser_engine() { return zq::ProgramWebContext() != nullptr; }

extern "C" zq::BrowserControl* zq_create_browser_control(wxWindow* parent, const wxRect* rect, double zoom) {
    WebKitWebContext* context = zq::ProgramWebContext();
    if (!context) return nullptr;
    return new zq::WebKitBrowserControl(parent, *rect, zoom, context);
}
