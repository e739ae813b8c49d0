#include "ui/browser/webkit/LivenessWatch.h"

#include <utility>

#include "ui/browser/webkit/EngineMemory.h"
#include "ui/browser/webkit/EngineProcesses.h"

namespace zq {

namespace {

constexpr guint kQuestionMs = 1000;
constexpr guint kSettledQuestionMs = 10000;

}  // namespace

LivenessWatch::LivenessWatch(WebKitWebView* view, const EngineMemoryWatch& memory, Settled settled,
                             GivenUp givenUp)
    : view_(view), memory_(memory), settled_(std::move(settled)), givenUp_(std::move(givenUp)) {
    timer_ = g_timeout_add(kQuestionMs, Ask, this);
}

LivenessWatch::~LivenessWatch() {
    Stop();
    g_cancellable_cancel(questions_);
    g_object_unref(questions_);
}

void LivenessWatch::Stop() {
    stopped_ = true;
    if (timer_) g_source_remove(std::exchange(timer_, 0u));
}

void LivenessWatch::Pause(bool paused) {
    if (stopped_) return;
    if (timer_) g_source_remove(std::exchange(timer_, 0u));
    rule_.Answered();
    if (!paused) timer_ = g_timeout_add(seldom_ ? kSettledQuestionMs : kQuestionMs, Ask, this);
}

EngineLiveness::Reading LivenessWatch::EngineNow() const {
    return {EngineLiveness::Clock::now(), WebProcessCpuTime(), memory_.Resident()};
}

gboolean LivenessWatch::Ask(gpointer self) {
    auto* watch = static_cast<LivenessWatch*>(self);
    if (!watch->rule_.AnswerDue()) {
        const EngineLiveness::Reading now = watch->EngineNow();
        if (watch->seldom_ && !watch->rule_.AskThisRound(now)) return G_SOURCE_CONTINUE;
        watch->rule_.Asked(now);
        watch->askedSettled_ = watch->settled_();
        // Answered by the page's own thread, without running any script: a question that
        // starts no work of its own in an idle engine.
        webkit_web_view_can_execute_editing_command(watch->view_, WEBKIT_EDITING_COMMAND_COPY,
                                                    watch->questions_, Answered, watch);
        return G_SOURCE_CONTINUE;
    }
    const EngineLiveness::Verdict verdict = watch->rule_.Judge(watch->EngineNow());
    if (verdict == EngineLiveness::Verdict::Waiting) return G_SOURCE_CONTINUE;
    watch->timer_ = 0;
    watch->stopped_ = true;
    watch->givenUp_(verdict);
    return G_SOURCE_REMOVE;
}

// Any answer, yes or no or an error, shows that the web process is at work.
void LivenessWatch::Answered(GObject* view, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    webkit_web_view_can_execute_editing_command_finish(WEBKIT_WEB_VIEW(view), result, &error);
    const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
    g_clear_error(&error);
    if (cancelled) return;  // the watch is gone
    auto* watch = static_cast<LivenessWatch*>(self);
    watch->rule_.Answered();
    // Answered after the page had settled: from now on, ask seldom.
    if (watch->askedSettled_ && !watch->seldom_ && watch->timer_) {
        watch->seldom_ = true;
        g_source_remove(watch->timer_);
        watch->timer_ = g_timeout_add(kSettledQuestionMs, Ask, watch);
    }
}

}  // namespace zq
