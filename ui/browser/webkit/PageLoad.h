#pragma once

#include <functional>
#include <optional>

#include "ui/browser/webkit/LoadFailure.h"

namespace zq {

// What the usage page's view shows, and what each of the engine's events does to it. The
// waiting words go in first, so that a reveal before the server answers shows words; the
// address is asked for once they are in. One failure is shown, the first: what follows from
// it (the cut load, the ended process) says nothing new.
class PageLoad {
public:
    enum class State {
        LoadingWords,    // the waiting words are on their way
        WordsShown,      // the waiting words are in; no address yet
        AwaitingAnswer,  // the address is asked for; the server has not answered
        PageComing,      // the server has answered; the page is not all in
        PageShown,       // the usage page is in
        FailureShown     // the failure words are in the page's place
    };

    // How a load ended that did not come in.
    enum class LoadError {
        Cancelled,        // by the next load or the time limit: says nothing of its own
        StoppedByPolicy,  // the program's own refusal: handed out, not to be shown, too large
        Failed            // anything else
    };

    enum class EndReason { ByProgram, Crashed, OverEngineLimit };

    // What the view is to do, in this order.
    struct Step {
        bool loadAddress = false;      // ask for the usage page; the answer's time limit starts
        bool stopAnswerTimer = false;  // the server has answered, or has been given up on
        bool stopLoading = false;      // give up the load under way
        bool stopLiveness = false;     // the page is given up on: no more questions to it
        std::optional<LoadFailure> failureWords = std::nullopt;  // show these words in the page's place
        bool waitForEngine =
            false;  // call EngineSettled once the engine has taken stock of the ended process
        bool operator==(const Step&) const = default;
    };

    // memoryCut: whether the memory watch has ended the engine's processes; any failure
    // after that gets the memory bound's words, whatever the engine reported first.
    explicit PageLoad(std::function<bool()> memoryCut);

    Step AddressGiven();
    void Revealed() { revealed_ = true; }
    // Of the main frame's answer: a declared length over the page's bound.
    void Declared(bool tooLarge) { declaredTooLarge_ = tooLarge; }

    Step LoadCommitted();
    Step LoadFinished();
    Step LoadFailed(LoadError error, LoadFailure failure);
    Step Untrusted() { return Fail(LoadFailure::Untrusted); }
    Step NoAnswer();
    Step MemoryCut() { return Fail(LoadFailure::TooLarge); }
    // The liveness rule gave the page up (the program then ends its process).
    Step GivenUp(LoadFailure failure) { return Fail(failure); }
    Step ProcessEnded(EndReason reason);
    Step EngineSettled();

    State Now() const { return state_; }
    bool DeclaredTooLarge() const { return declaredTooLarge_; }
    // Loaded, shown, and so judged by the liveness rule at its settled pace.
    bool Settled() const { return revealed_ && state_ == State::PageShown; }

private:
    Step Fail(LoadFailure failure);
    Step AskForAddress();

    std::function<bool()> memoryCut_;
    State state_ = State::LoadingWords;
    bool addressGiven_ = false;
    bool revealed_ = false;
    bool declaredTooLarge_ = false;
    LoadFailure failure_ = LoadFailure::Other;  // once FailureShown
    LoadFailure endedFailure_ = LoadFailure::Other;
    bool waitingForEngine_ = false;
    bool wordsReshown_ = false;
};

}  // namespace zq
