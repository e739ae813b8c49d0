#pragma once

#include <functional>

#include <webkit2/webkit2.h>

#include "ui/browser/webkit/EngineLiveness.h"

namespace zq {

class EngineMemoryWatch;

// Asks the view's web process a trivial question, every second until the page has settled
// (loaded, shown and answered once since), after that every 10 s where the page has been at
// work and every minute where it sat still, so that an idle window does not wake the
// engine; and tells once the page is given up on by EngineLiveness's rule.
class LivenessWatch {
public:
    using Settled = std::function<bool()>;
    using GivenUp = std::function<void(EngineLiveness::Verdict)>;

    LivenessWatch(WebKitWebView* view, const EngineMemoryWatch& memory, Settled settled, GivenUp givenUp);
    ~LivenessWatch();

    LivenessWatch(const LivenessWatch&) = delete;
    LivenessWatch& operator=(const LivenessWatch&) = delete;

    // No more questions: the page has been given up on for some reason.
    void Stop();
    // The page waits for the user (one of its dialogs is open): it is not asked, and the
    // question it has not answered is forgotten, until it goes on.
    void Pause(bool paused);

private:
    EngineLiveness::Reading EngineNow() const;
    static gboolean Ask(gpointer self);
    static void Answered(GObject* view, GAsyncResult* result, gpointer self);

    WebKitWebView* view_;
    const EngineMemoryWatch& memory_;
    Settled settled_;
    GivenUp givenUp_;
    EngineLiveness rule_;
    guint timer_ = 0;
    bool askedSettled_ = false;  // the unanswered question went out once the page had settled
    bool seldom_ = false;        // questions are now the seldom ones
    bool stopped_ = false;
    GCancellable* questions_ = g_cancellable_new();
};

}  // namespace zq
