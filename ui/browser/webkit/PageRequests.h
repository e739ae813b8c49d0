#pragma once

#include <functional>
#include <string>

#include <webkit2/webkit2.h>

#include "ui/browser/PagePolicy.h"

namespace zq {

// What the page asks of the window beyond showing itself, carried out by the page policy's
// rule: its alerts, confirms and prompts shown in the view (the engine's own dialogs, modal
// to the page), other windows and other schemes handed to the desktop on the user's click,
// and what a usage page never needs (passwords, files, colours, full screen, printing)
// refused.
class PageRequests {
public:
    // dialogOpen is told when one of the page's dialogs opens (true) and closes (false):
    // meanwhile the page's script waits for the user, not stuck.
    PageRequests(WebKitWebView* view, std::function<void(bool)> dialogOpen);
    ~PageRequests();

    PageRequests(const PageRequests&) = delete;
    PageRequests& operator=(const PageRequests&) = delete;

    // A navigation or new-window decision: true when the view is not to follow it (it was
    // refused or handed out).
    bool Decide(WebKitPolicyDecision* decision, WebKitPolicyDecisionType type);
    // One of the page's dialogs is open, waiting for the user.
    bool DialogOpen() const { return shownDialog_ || findDialog_; }
    // The view cannot show the page's answer: handed out when the user's click asked for it.
    void Unshowable(WebKitResponsePolicyDecision* response);

private:
    void HandOut(const char* address);
    void DialogClosed();
    static gboolean ScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog, gpointer self);
    static gboolean FindDialog(gpointer self);
    static void PageEnded(WebKitWebView* view, WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean UserInput(GtkWidget* view, GdkEvent* event, gpointer self);

    WebKitWebView* view_;
    std::function<void(bool)> dialogOpen_;
    page_policy::ScriptDialogs dialogs_;
    GtkWidget* shownDialog_ = nullptr;
    guint findDialog_ = 0;
    std::string message_;         // of the dialog being shown
    std::string userNavigation_;  // the main frame's last address the user's click asked for
};

}  // namespace zq
