#include "ui/browser/webkit/PageLoad.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using State = PageLoad::State;
using Step = PageLoad::Step;
using LoadError = PageLoad::LoadError;
using EndReason = PageLoad::EndReason;

// The failure words shown first: the timer and the watch end with them.
Step Words(LoadFailure failure) {
    return {.stopAnswerTimer = true, .stopLiveness = true, .failureWords = failure};
}

// The view as the engine drives it, with the memory watch's verdict in the test's hands.
struct View {
    bool memoryCut = false;
    PageLoad load{[this] { return memoryCut; }};

    // The waiting words in, the address asked for.
    void Asked() {
        load.AddressGiven();
        ASSERT_EQ(load.LoadFinished(), Step{.loadAddress = true});
    }
    // The usage page in and shown.
    void Shown() {
        Asked();
        load.Declared(false);
        ASSERT_EQ(load.LoadCommitted(), Step{.stopAnswerTimer = true});
        ASSERT_EQ(load.LoadFinished(), Step{});
        load.Revealed();
        ASSERT_TRUE(load.Settled());
    }
};

TEST(PageLoad, TheWaitingWordsGoInFirstAndThePageIsAskedForOnce) {
    View early;  // the address given while the words are on their way
    EXPECT_EQ(early.load.AddressGiven(), Step{});
    EXPECT_EQ(early.load.LoadFinished(), Step{.loadAddress = true});
    EXPECT_EQ(early.load.Now(), State::AwaitingAnswer);

    View late;  // the address given once they are in
    EXPECT_EQ(late.load.LoadFinished(), Step{});
    EXPECT_EQ(late.load.Now(), State::WordsShown);
    EXPECT_EQ(late.load.AddressGiven(), Step{.loadAddress = true});

    // Revealed before the page is in: the liveness rule waits for the page.
    late.load.Revealed();
    EXPECT_EQ(late.load.LoadCommitted(), Step{.stopAnswerTimer = true});
    EXPECT_FALSE(late.load.Settled());
    EXPECT_EQ(late.load.LoadFinished(), Step{});
    EXPECT_EQ(late.load.Now(), State::PageShown);
    EXPECT_TRUE(late.load.Settled());
    // A link followed on the page loads as any page does: nothing is asked again.
    EXPECT_EQ(late.load.LoadCommitted(), Step{});
    EXPECT_EQ(late.load.LoadFinished(), Step{});
}

TEST(PageLoad, OneFailureIsShownTheFirstAndTheEventsAfterItSayNothing) {
    View refused;
    refused.Asked();
    EXPECT_EQ(refused.load.LoadFailed(LoadError::Failed, LoadFailure::Refused), Words(LoadFailure::Refused));
    EXPECT_EQ(refused.load.LoadFinished(), Step{});  // the failed load's end
    // The failure words' own load: not the usage page, never judged as one.
    refused.load.Revealed();
    EXPECT_EQ(refused.load.LoadCommitted(), Step{});
    EXPECT_EQ(refused.load.LoadFinished(), Step{});
    EXPECT_EQ(refused.load.Now(), State::FailureShown);
    EXPECT_FALSE(refused.load.Settled());

    View untrusted;
    untrusted.Asked();
    EXPECT_EQ(untrusted.load.Untrusted(), Words(LoadFailure::Untrusted));
    EXPECT_EQ(untrusted.load.LoadFailed(LoadError::Failed, LoadFailure::Other), Step{});

    // The time limit ends the load; the load's cancellation that follows is its own doing.
    View silent;
    silent.Asked();
    Step given_up = Words(LoadFailure::NoAnswer);
    given_up.stopLoading = true;
    EXPECT_EQ(silent.load.NoAnswer(), given_up);
    EXPECT_EQ(silent.load.LoadFailed(LoadError::Cancelled, LoadFailure::Other), Step{});

    View answered;  // a time limit that fires once the server has answered is late
    answered.Asked();
    answered.load.LoadCommitted();
    EXPECT_EQ(answered.load.NoAnswer(), Step{});
}

TEST(PageLoad, TheProgramsOwnRefusalLeavesTheShownPageButNotATooLargeOne) {
    View declared;  // the usage address answers with more than the bound
    declared.Asked();
    declared.load.Declared(true);
    EXPECT_EQ(declared.load.LoadFailed(LoadError::StoppedByPolicy, LoadFailure::Other),
              Words(LoadFailure::TooLarge));

    View handedOut;  // a link to a file the view does not show
    handedOut.Shown();
    EXPECT_EQ(handedOut.load.LoadFailed(LoadError::StoppedByPolicy, LoadFailure::Other), Step{});
    EXPECT_EQ(handedOut.load.Now(), State::PageShown);
    // A link on the page to something over the bound: not shown either, and said so.
    handedOut.load.Declared(true);
    EXPECT_EQ(handedOut.load.LoadFailed(LoadError::StoppedByPolicy, LoadFailure::Other),
              Words(LoadFailure::TooLarge));

    View unshowable;  // the usage address itself answers with a download
    unshowable.Asked();
    EXPECT_EQ(unshowable.load.LoadFailed(LoadError::StoppedByPolicy, LoadFailure::Other),
              Words(LoadFailure::Other));
}

TEST(PageLoad, AnEndedProcessGetsItsWordsOnceTheEngineHasTakenStock) {
    View crashed;
    crashed.Shown();
    EXPECT_EQ(crashed.load.ProcessEnded(EndReason::Crashed), Step{.waitForEngine = true});
    EXPECT_EQ(crashed.load.ProcessEnded(EndReason::Crashed), Step{});  // one wait is enough
    EXPECT_EQ(crashed.load.EngineSettled(), Words(LoadFailure::Other));

    View overEngineLimit;
    overEngineLimit.Asked();
    EXPECT_EQ(overEngineLimit.load.ProcessEnded(EndReason::OverEngineLimit), Step{.waitForEngine = true});
    EXPECT_EQ(overEngineLimit.load.EngineSettled(), Words(LoadFailure::TooLarge));

    // A stuck page ended by the program: its words are shown, the end says nothing more.
    View stuck;
    stuck.Shown();
    EXPECT_EQ(stuck.load.GivenUp(LoadFailure::Unresponsive), Words(LoadFailure::Unresponsive));
    EXPECT_EQ(stuck.load.ProcessEnded(EndReason::ByProgram), Step{});
}

TEST(PageLoad, ALoadCutByTheMemoryWatchSaysSoWhicheverNewsComesFirst) {
    View endedFirst;  // the engine hears of the killed process before the watch's message
    endedFirst.Asked();
    endedFirst.load.LoadCommitted();
    endedFirst.memoryCut = true;
    EXPECT_EQ(endedFirst.load.ProcessEnded(EndReason::Crashed), Step{.waitForEngine = true});
    EXPECT_EQ(endedFirst.load.EngineSettled(), Words(LoadFailure::TooLarge));
    EXPECT_EQ(endedFirst.load.MemoryCut(), Step{});

    View cutFirst;  // the words go in before the engine has heard: they are lost, and shown again once
    cutFirst.Shown();
    cutFirst.memoryCut = true;
    EXPECT_EQ(cutFirst.load.MemoryCut(), Words(LoadFailure::TooLarge));
    EXPECT_EQ(cutFirst.load.LoadFailed(LoadError::Failed, LoadFailure::Other), Step{});
    EXPECT_EQ(cutFirst.load.ProcessEnded(EndReason::Crashed), Step{.waitForEngine = true});
    EXPECT_EQ(cutFirst.load.EngineSettled(), Step{.failureWords = LoadFailure::TooLarge});
    // Words whose own process ends are not retried.
    EXPECT_EQ(cutFirst.load.ProcessEnded(EndReason::Crashed), Step{});
}

}  // namespace
}  // namespace zq
