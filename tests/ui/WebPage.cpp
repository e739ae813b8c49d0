/*
 * Reaches into the browser window's WebKit view from outside, so UI tests can read and steer the
 * page. Most helpers find the view with ViewOf and give an empty or null answer when the window is
 * not a web view. RunScript starts JavaScript asynchronously and pumps the event loop until the
 * answer arrives or five seconds pass; PageText, ElementOnScreen, ServerPageLoaded and
 * SyncWithPage are built on it. ShownDialog searches the view's GTK children for a mapped engine
 * dialog and collects its label text. EngineEvents adds emission hooks to WebKit signals for as
 * long as it lives, recording addresses and counts from every view and web context in the process.
 */
#include "WebPage.h"

#include <memory>
#include <optional>

#include <wx/window.h>

#include <webkit2/webkit2.h>

#include "UiHarness.h"

namespace zq::test {

namespace {

// A null browser and a handle that is not a WebKit view both give nullptr, and every caller treats
// that as having no page.
WebKitWebView* ViewOf(wxWindow* browser) {
    return browser && WEBKIT_IS_WEB_VIEW(browser->GetHandle()) ? WEBKIT_WEB_VIEW(browser->GetHandle())
                                                               : nullptr;
}

}  // namespace

std::string PageText(wxWindow* browser) {
    return RunScript(browser, "document.documentElement ? document.documentElement.innerText : ''");
}

std::string RunScript(wxWindow* browser, const char* script) {
    WebKitWebView* view = ViewOf(browser);
    if (!view) return {};
    // Shared with the answer, which may come after this gives up waiting (a busy page).
    using Answer = std::shared_ptr<std::optional<std::string>>;
    // The callback gets its own heap copy of this shared pointer as user data, so the optional
    // outlives this function even when the wait below times out first.
    const Answer text = std::make_shared<std::optional<std::string>>();
    webkit_web_view_evaluate_javascript(
        view, script, -1, nullptr, nullptr, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer out) {
            // Owning the heap copy here frees it on every path, the early return for a failed
            // evaluation included.
            const std::unique_ptr<Answer> answer(static_cast<Answer*>(out));
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
            auto& text = **answer;
            // Set before the null check, so a failed script still ends the wait at once with ""
            // instead of running to the timeout.
            text = "";
            if (!value) return;
            gchar* string = jsc_value_to_string(value);
            text = string;
            g_free(string);
            g_object_unref(value);
        },
        new Answer(text));
    // The callback runs only from the event loop, so the wait must pump it; 5 s is the limit for
    // one script.
    WaitUntil([&] { return text->has_value(); }, 5000);
    // On a timeout the optional is still empty and the result is "", the same as for a failed
    // script.
    return text->value_or("");
}

namespace {

void CollectLabels(GtkWidget* widget, gpointer words) {
    if (GTK_IS_LABEL(widget)) {
        auto& text = *static_cast<std::string*>(words);
        // Labels are joined with newlines in depth-first order, so labels "Title" then "OK" give
        // "Title\nOK".
        text += std::string(text.empty() ? "" : "\n") + gtk_label_get_text(GTK_LABEL(widget));
    }
    // gtk_container_forall also visits internal children, so labels inside a dialog's built-in
    // parts are collected too.
    if (GTK_IS_CONTAINER(widget)) gtk_container_forall(GTK_CONTAINER(widget), CollectLabels, words);
}

}  // namespace

std::optional<std::string> ShownDialog(wxWindow* browser) {
    WebKitWebView* view = ViewOf(browser);
    // g_type_from_name gives 0 for a type not yet registered, and then nothing is reported.
    const GType dialogType = g_type_from_name("WebKitWebViewDialog");
    if (!view || !dialogType) return std::nullopt;
    struct Search {
        GType type;
        GtkWidget* found = nullptr;
    } search{dialogType};
    gtk_container_forall(
        GTK_CONTAINER(view),
        [](GtkWidget* child, gpointer data) {
            auto* search = static_cast<Search*>(data);
            // Only mapped dialogs count; if several match, the last one visited is kept.
            if (G_TYPE_CHECK_INSTANCE_TYPE(child, search->type) && gtk_widget_get_mapped(child))
                search->found = child;
        },
        &search);
    if (!search.found) return std::nullopt;
    std::string words;
    CollectLabels(search.found, &words);
    return words;
}

wxPoint ElementOnScreen(wxWindow* browser, const std::string& id) {
    // The script answers with the element's centre in CSS pixels relative to the viewport as
    // "x,y", so a 100x20 box at (10,30) gives "60,40".
    const std::string script = "(function(){var r=document.getElementById('" + id +
                               "').getBoundingClientRect();return Math.round(r.left+r.width/2)+','+"
                               "Math.round(r.top+r.height/2);})()";
    const std::string centre = RunScript(browser, script.c_str());
    const auto comma = centre.find(',');
    // With no answer (no such element, a failed script or a timeout) the view's top-left corner on
    // screen is returned.
    if (comma == std::string::npos) return browser->GetScreenPosition();
    // Page pixels are scaled by the view's zoom: at zoom 1.5 the point "60,40" lands 90,60 pixels
    // from the view's corner.
    const double zoom = webkit_web_view_get_zoom_level(ViewOf(browser));
    const wxPoint inPage(std::stoi(centre.substr(0, comma)), std::stoi(centre.substr(comma + 1)));
    return browser->GetScreenPosition() +
           wxPoint(static_cast<int>(inPage.x * zoom), static_cast<int>(inPage.y * zoom));
}

bool IsLoading(wxWindow* browser) {
    WebKitWebView* view = ViewOf(browser);
    return view && webkit_web_view_is_loading(view);
}

std::string CurrentAddress(wxWindow* browser) {
    WebKitWebView* view = ViewOf(browser);
    const char* uri = view ? webkit_web_view_get_uri(view) : nullptr;
    return uri ? uri : "";
}

bool ServerPageLoaded(wxWindow* browser) {
    // Asked of the page itself: the view names the address it goes to before it is there.
    return !IsLoading(browser) &&
           RunScript(browser, "location.protocol + document.readyState") == "http:complete";
}

namespace {

// The class is made first: its signals exist only from then on.
guint SignalOf(GType type, const char* name) {
    // The class reference is kept, so later lookups, the destructor's included, find the signal
    // under the same id.
    g_type_class_ref(type);
    return g_signal_lookup(name, type);
}

gulong Hook(GType type, const char* name, GSignalEmissionHook hook, EngineEvents* events) {
    // The hook's data is the EngineEvents object, so that object must outlive the hook; its
    // destructor removes every hook.
    return g_signal_add_emission_hook(SignalOf(type, name), 0, hook, events, nullptr);
}

// Counts each emission of the signal, from any object of the type.
gulong CountEach(GType type, const char* name, int* count) {
    return g_signal_add_emission_hook(
        SignalOf(type, name), 0,
        [](GSignalInvocationHint*, guint, const GValue*, gpointer count) -> gboolean {
            ++*static_cast<int*>(count);
            // Returning TRUE keeps the hook installed for later emissions; FALSE would remove it
            // after the first.
            return TRUE;
        },
        count, nullptr);
}

const char* RequestUri(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    WebKitURIRequest* request = nullptr;
    // A response decision holds its request directly; other decisions hold it inside their
    // navigation action, which may be absent.
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        request = webkit_response_policy_decision_get_request(WEBKIT_RESPONSE_POLICY_DECISION(decision));
    } else {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        request = action ? webkit_navigation_action_get_request(action) : nullptr;
    }
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

}  // namespace

EngineEvents::EngineEvents()
    : decideHook_(Hook(
          WEBKIT_TYPE_WEB_VIEW, "decide-policy",
          [](GSignalInvocationHint*, guint, const GValue* values, gpointer self) -> gboolean {
              // values[0] is the emitting view, values[1] the decision and values[2] the decision
              // type, in the signal's parameter order.
              auto* decision = WEBKIT_POLICY_DECISION(g_value_get_object(&values[1]));
              const auto type = static_cast<WebKitPolicyDecisionType>(g_value_get_enum(&values[2]));
              static_cast<EngineEvents*>(self)->decided.emplace_back(RequestUri(decision, type));
              return TRUE;
          },
          this)),
      loadHook_(Hook(
          WEBKIT_TYPE_WEB_VIEW, "load-changed",
          [](GSignalInvocationHint*, guint, const GValue* values, gpointer self) -> gboolean {
              // Only the start of each load is recorded, with the address the view reports at that
              // moment.
              if (g_value_get_enum(&values[1]) == WEBKIT_LOAD_STARTED) {
                  const char* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(g_value_get_object(&values[0])));
                  static_cast<EngineEvents*>(self)->loadsStarted.emplace_back(uri ? uri : "");
              }
              return TRUE;
          },
          this)),
      createHook_(CountEach(WEBKIT_TYPE_WEB_VIEW, "create", &windowsRequested)),
      downloadHook_(CountEach(WEBKIT_TYPE_WEB_CONTEXT, "download-started", &downloadsStarted)),
      authenticateHook_(CountEach(WEBKIT_TYPE_WEB_VIEW, "authenticate", &passwordsAsked)) {}

// Each hook is removed from the same signal it was added to, so none can write into this object
// after it is destroyed.
EngineEvents::~EngineEvents() {
    g_signal_remove_emission_hook(SignalOf(WEBKIT_TYPE_WEB_VIEW, "decide-policy"), decideHook_);
    g_signal_remove_emission_hook(SignalOf(WEBKIT_TYPE_WEB_VIEW, "load-changed"), loadHook_);
    g_signal_remove_emission_hook(SignalOf(WEBKIT_TYPE_WEB_VIEW, "create"), createHook_);
    g_signal_remove_emission_hook(SignalOf(WEBKIT_TYPE_WEB_CONTEXT, "download-started"), downloadHook_);
    g_signal_remove_emission_hook(SignalOf(WEBKIT_TYPE_WEB_VIEW, "authenticate"), authenticateHook_);
}

bool EngineEvents::Decided(const std::string& addressPart) const {
    for (const auto& address : decided) {
        if (address.find(addressPart) != std::string::npos) return true;
    }
    return false;
}

void SyncWithPage(wxWindow* browser) {
    // The engine's messages between the two processes keep their order.
    RunScript(browser, "0");
    RunScript(browser, "0");
}

}  // namespace zq::test
