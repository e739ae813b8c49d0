#include "ui/browser/webkit/PageLoad.h"

#include <utility>

namespace zq {

PageLoad::PageLoad(std::function<bool()> memoryCut) : memoryCut_(std::move(memoryCut)) {}

PageLoad::Step PageLoad::AskForAddress() {
    state_ = State::AwaitingAnswer;
    return {.loadAddress = true};
}

PageLoad::Step PageLoad::AddressGiven() {
    addressGiven_ = true;
    return state_ == State::WordsShown ? AskForAddress() : Step{};
}

PageLoad::Step PageLoad::LoadCommitted() {
    if (state_ != State::AwaitingAnswer) return {};
    state_ = State::PageComing;
    return {.stopAnswerTimer = true};
}

PageLoad::Step PageLoad::LoadFinished() {
    switch (state_) {
        case State::LoadingWords: state_ = State::WordsShown; return addressGiven_ ? AskForAddress() : Step{};
        case State::PageComing: state_ = State::PageShown; return {};
        default: return {};
    }
}

PageLoad::Step PageLoad::LoadFailed(LoadError error, LoadFailure failure) {
    if (error == LoadError::Cancelled) return {};
    // A later load that the policy stopped (handed out, or never to be shown) leaves the
    // usage page as it was.
    const bool answered = state_ == State::PageComing || state_ == State::PageShown;
    if (error == LoadError::StoppedByPolicy && answered && !declaredTooLarge_) return {};
    return Fail(declaredTooLarge_ ? LoadFailure::TooLarge : failure);
}

PageLoad::Step PageLoad::NoAnswer() {
    if (state_ != State::AwaitingAnswer) return {};
    Step step = Fail(LoadFailure::NoAnswer);
    step.stopLoading = true;
    return step;
}

PageLoad::Step PageLoad::Fail(LoadFailure failure) {
    if (state_ == State::FailureShown) return {};
    state_ = State::FailureShown;
    failure_ = memoryCut_() ? LoadFailure::TooLarge : failure;
    return {.stopAnswerTimer = true, .stopLiveness = true, .failureWords = failure_};
}

// The engine is still taking stock of its ended process when it says so: a page loaded
// then is lost, and so is one loaded after the process ended but before the engine heard
// of it. The words follow once the engine is done: the failure's own, or again the ones
// it lost, once: words that end their own process are not retried.
PageLoad::Step PageLoad::ProcessEnded(EndReason reason) {
    if (reason == EndReason::ByProgram || waitingForEngine_ || wordsReshown_) return {};
    endedFailure_ = reason == EndReason::OverEngineLimit ? LoadFailure::TooLarge : LoadFailure::Other;
    waitingForEngine_ = true;
    return {.waitForEngine = true};
}

PageLoad::Step PageLoad::EngineSettled() {
    waitingForEngine_ = false;
    if (state_ != State::FailureShown) return Fail(endedFailure_);
    wordsReshown_ = true;
    return {.failureWords = failure_};
}

}  // namespace zq
