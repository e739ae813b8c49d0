/*
 * Tests the page policy. ForNavigation picks Show, HandOut or Refuse from the address, whether it
 * asks for a new window and whether a click caused it. ForUnshowable picks for content the view
 * cannot show, and ShownInView judges that from the content type. ScriptDialogs limits script
 * dialogs until the user acts.
 */
#include <gtest/gtest.h>

#include "ui/browser/PagePolicy.h"

namespace zq::page_policy {
namespace {

// kClick and kNewWindow are both true, and kScript and kInView are both false; the names only make
// each call read as its case.
constexpr bool kClick = true;
constexpr bool kScript = false;
constexpr bool kNewWindow = true;
constexpr bool kInView = false;

// Web pages in the view are shown even when a script asked for them, and the scheme's case does
// not matter. A new window goes to the browser only on a click. about:blank and about:srcdoc show
// only in the view, and other about: addresses are refused.
TEST(PagePolicy, WebPagesShowInTheViewAndGoToTheBrowserOnlyOnAClick) {
    EXPECT_EQ(ForNavigation("http://127.0.0.1/dev/ci/info", kInView, kScript), Action::Show);
    EXPECT_EQ(ForNavigation("HTTPS://zentra.example/beli", kInView, kClick), Action::Show);
    EXPECT_EQ(ForNavigation("https://zentra.example/beli", kNewWindow, kClick), Action::HandOut);
    EXPECT_EQ(ForNavigation("https://zentra.example/iklan", kNewWindow, kScript), Action::Refuse);
    EXPECT_EQ(ForNavigation("about:blank", kInView, kScript), Action::Show);
    EXPECT_EQ(ForNavigation("about:srcdoc", kInView, kScript), Action::Show);
    EXPECT_EQ(ForNavigation("about:blank", kNewWindow, kClick), Action::Refuse);
    EXPECT_EQ(ForNavigation("about:config", kInView, kClick), Action::Refuse);
}

// Only mailto and tel are handed out, and only on a click; near-miss names and a colon after a
// slash are refused.
TEST(PagePolicy, OtherSchemesLeaveOnlyOnAClickAndOnlyFromTheList) {
    for (const bool newWindow : {kInView, kNewWindow}) {
        EXPECT_EQ(ForNavigation("mailto:cs@zentra.example", newWindow, kClick), Action::HandOut);
        EXPECT_EQ(ForNavigation("Tel:+62-21-500-000", newWindow, kClick), Action::HandOut);
        EXPECT_EQ(ForNavigation("mailto:cs@zentra.example", newWindow, kScript), Action::Refuse);
        for (const char* address : {"file:///etc/passwd", "javascript:alert(1)", "data:text/html,<p>x</p>",
                                    "ftp://zentra.example/", "sms:123", "mailto2:x", "tel", "/mailto:x"}) {
            EXPECT_EQ(ForNavigation(address, newWindow, kClick), Action::Refuse) << address;
        }
    }
}

TEST(PagePolicy, AnAddressWithSpacesOrControlCharactersIsNeverPassedOn) {
    // Any space, tab, line break or DEL makes both functions refuse, even for a click asking for a
    // new window.
    for (const char* address :
         {"", "mailto:a@b.c\n--x", "https://zentra.example/a b", "tel:1\t2", "http://x/\x7f"}) {
        EXPECT_EQ(ForNavigation(address, kNewWindow, kClick), Action::Refuse) << address;
        EXPECT_EQ(ForUnshowable(address, kClick), Action::Refuse) << address;
    }
    // A scheme may not start with a digit, and may hold a plus.
    EXPECT_EQ(SchemeOf("1http://x"), "");
    EXPECT_EQ(SchemeOf("web+zentra:x"), "web+zentra");
}

TEST(PagePolicy, WhatTheViewCannotShowGoesToTheBrowserOnlyOnAClick) {
    EXPECT_EQ(ForUnshowable("http://127.0.0.1/tagihan.pdf", kClick), Action::HandOut);
    EXPECT_EQ(ForUnshowable("http://127.0.0.1/tagihan.pdf", kScript), Action::Refuse);
    EXPECT_EQ(ForUnshowable("file:///tmp/tagihan.pdf", kClick), Action::Refuse);
    EXPECT_TRUE(ShownInView("text/html", true));
    EXPECT_FALSE(ShownInView("application/octet-stream", false));
    // A PDF is not shown even with the second argument true.
    EXPECT_FALSE(ShownInView("Application/PDF", true));
}

// Shows is true three times, then false until UserActed starts the count again.
TEST(PagePolicy, ThreeDialogsInARowAreShownAndNoMoreUntilTheUserActsOnThePage) {
    ScriptDialogs dialogs;
    EXPECT_TRUE(dialogs.Shows());
    EXPECT_TRUE(dialogs.Shows());
    EXPECT_TRUE(dialogs.Shows());
    EXPECT_FALSE(dialogs.Shows());
    EXPECT_FALSE(dialogs.Shows());
    dialogs.UserActed();
    EXPECT_TRUE(dialogs.Shows());
}

}  // namespace
}  // namespace zq::page_policy
