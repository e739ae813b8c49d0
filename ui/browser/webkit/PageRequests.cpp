#include "ui/browser/webkit/PageRequests.h"

#include <utility>

namespace zq {

namespace {

using page_policy::Action;

const char* RequestAddress(WebKitURIRequest* request) {
    const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
    return uri ? uri : "";
}

gboolean Refuse(WebKitWebView*, gpointer) { return TRUE; }

gboolean RefuseAuthentication(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer) {
    webkit_authentication_request_cancel(request);
    return TRUE;
}

gboolean RefuseFiles(WebKitWebView*, WebKitFileChooserRequest* request, gpointer) {
    webkit_file_chooser_request_cancel(request);
    return TRUE;
}

gboolean RefuseColours(WebKitWebView*, WebKitColorChooserRequest* request, gpointer) {
    webkit_color_chooser_request_cancel(request);
    return TRUE;
}

gboolean RefusePrinting(WebKitWebView*, WebKitPrintOperation*, gpointer) { return TRUE; }

void Launched(GObject*, GAsyncResult* result, gpointer) {
    // Nothing to tell the user that the desktop has not: a missing handler is its to report.
    g_app_info_launch_default_for_uri_finish(result, nullptr);
}

}  // namespace

PageRequests::PageRequests(WebKitWebView* view, std::function<void(bool)> dialogOpen)
    : view_(view), dialogOpen_(std::move(dialogOpen)) {
    g_signal_connect(view_, "script-dialog", G_CALLBACK(ScriptDialog), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(PageEnded), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(UserInput), this);
    g_signal_connect(view_, "key-press-event", G_CALLBACK(UserInput), this);
    g_signal_connect(view_, "authenticate", G_CALLBACK(RefuseAuthentication), nullptr);
    g_signal_connect(view_, "run-file-chooser", G_CALLBACK(RefuseFiles), nullptr);
    g_signal_connect(view_, "run-color-chooser", G_CALLBACK(RefuseColours), nullptr);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(Refuse), nullptr);
    g_signal_connect(view_, "print", G_CALLBACK(RefusePrinting), nullptr);
    // Its menu offers downloads and new windows.
    g_signal_connect(view_, "context-menu", G_CALLBACK(Refuse), nullptr);
}

PageRequests::~PageRequests() {
    if (findDialog_) g_source_remove(findDialog_);
    if (shownDialog_) g_signal_handlers_disconnect_by_data(shownDialog_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
}

bool PageRequests::Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type) {
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* address = RequestAddress(webkit_navigation_action_get_request(action));
    // A server's redirect of the user's own load is still the user's.
    const bool byUser = webkit_navigation_action_is_user_gesture(action) ||
                        (webkit_navigation_action_is_redirect(action) && !userNavigation_.empty());
    const bool newWindow = type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION;
    const Action verdict = page_policy::ForNavigation(address, newWindow, byUser);
    if (verdict == Action::Show) {
        userNavigation_ = byUser ? address : "";
        return false;
    }
    webkit_policy_decision_ignore(decision);
    if (verdict == Action::HandOut) HandOut(address);
    return true;
}

void PageRequests::Unshowable(WebKitResponsePolicyDecision* response) {
    const char* address = RequestAddress(webkit_response_policy_decision_get_request(response));
    const bool byUser = !userNavigation_.empty() && userNavigation_ == address &&
                        webkit_response_policy_decision_is_main_frame_main_resource(response);
    if (page_policy::ForUnshowable(address, byUser) == Action::HandOut) HandOut(address);
}

// To the desktop's default application for the address, as the desktop itself would open
// it; without waiting, since a handler may first have to be started.
void PageRequests::HandOut(const char* address) {
    GAppLaunchContext* context =
        G_APP_LAUNCH_CONTEXT(gdk_display_get_app_launch_context(gtk_widget_get_display(GTK_WIDGET(view_))));
    g_app_info_launch_default_for_uri_async(address, context, nullptr, Launched, nullptr);
    g_object_unref(context);
}

gboolean PageRequests::ScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer self) {
    auto* requests = static_cast<PageRequests*>(self);
    const WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    // Leaving the page is the program's own doing (its words after a failure), never the
    // page's to stop.
    if (type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        return TRUE;
    }
    if (!requests->dialogs_.Shows()) {
        if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM) webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
        return TRUE;  // answered unseen: cancelled, and a prompt's answer is none
    }
    // The engine shows its own dialog inside the view once this returns.
    const char* message = webkit_script_dialog_get_message(dialog);
    requests->message_ = message ? message : "";
    if (!requests->DialogOpen()) requests->dialogOpen_(true);
    if (!requests->findDialog_) requests->findDialog_ = g_idle_add(FindDialog, requests);
    return FALSE;
}

// The engine's dialog is a child of the view; it is destroyed when answered.
gboolean PageRequests::FindDialog(gpointer self) {
    auto* requests = static_cast<PageRequests*>(self);
    requests->findDialog_ = 0;
    const GType dialogType = g_type_from_name("WebKitScriptDialogImpl");
    struct Search {
        GType type;
        GtkWidget* found = nullptr;
    } search{dialogType};
    if (dialogType) {
        gtk_container_forall(
            GTK_CONTAINER(requests->view_),
            [](GtkWidget* child, gpointer data) {
                auto* search = static_cast<Search*>(data);
                if (G_TYPE_CHECK_INSTANCE_TYPE(child, search->type)) search->found = child;
            },
            &search);
    }
    if (!search.found) {
        requests->DialogClosed();
        return G_SOURCE_REMOVE;
    }
    requests->shownDialog_ = search.found;
    // Named by the page's words, which a screen reader says with the alert; the engine names
    // it by its title, the page's address.
    atk_object_set_name(gtk_widget_get_accessible(search.found), requests->message_.c_str());
    g_signal_connect_swapped(search.found, "destroy", G_CALLBACK(+[](gpointer self) {
                                 auto* requests = static_cast<PageRequests*>(self);
                                 g_signal_handlers_disconnect_by_data(requests->shownDialog_, requests);
                                 requests->shownDialog_ = nullptr;
                                 requests->DialogClosed();
                             }),
                             requests);
    return G_SOURCE_REMOVE;
}

void PageRequests::DialogClosed() { dialogOpen_(false); }

// Its message goes with the page: nothing is left to answer it, and the window's words for
// the ended page must not sit under it.
void PageRequests::PageEnded(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) {
    auto* requests = static_cast<PageRequests*>(self);
    if (requests->shownDialog_) gtk_widget_destroy(requests->shownDialog_);
}

// Dialogs in a row end where the user acts on the page itself: a click, or a key that does
// something (not Shift, Ctrl or Alt alone).
gboolean PageRequests::UserInput(GtkWidget*, GdkEvent* event, gpointer self) {
    if (event->type == GDK_KEY_PRESS && event->key.is_modifier) return FALSE;
    auto* requests = static_cast<PageRequests*>(self);
    if (!requests->DialogOpen()) requests->dialogs_.UserActed();
    return FALSE;
}

}  // namespace zq
