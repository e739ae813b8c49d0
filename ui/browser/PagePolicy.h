#pragma once

#include <string>
#include <string_view>

namespace zq::page_policy {

// What the usage page may do beyond showing itself, one rule for every engine. The page
// comes over plain http: web pages it may show in the view; anything else leaves the
// program only on the user's own click, handed to the desktop's default handler, as mail
// and web programs with an embedded view do. The program itself never saves a file.
enum class Action { Show, HandOut, Refuse };

// The address's scheme, lower-cased ("" when it has none).
std::string SchemeOf(std::string_view address);

// The page, or one of its frames, goes to address: in the view, or in a window of its own
// (newWindow). byUser: the user's own click or key started it, not the page's script.
Action ForNavigation(std::string_view address, bool newWindow, bool byUser);

// Whether the view shows an answer of this media type that its engine can show: a document
// (a PDF) would take the usage page's place with no way back, so it is not shown.
bool ShownInView(std::string_view mediaType, bool engineShows);

// An answer the view cannot show (a PDF, a file to save).
Action ForUnshowable(std::string_view address, bool byUser);

// The page's alert, confirm and prompt are shown, modal to the page; a page that opens one
// after another cannot hold the user: after the third in a row without the user acting on
// the page in between, no more are shown.
class ScriptDialogs {
public:
    static constexpr int kShownInARow = 3;

    // The page asks for one: whether it is shown (else it is answered unseen, as cancelled).
    bool Shows() {
        if (inARow_ >= kShownInARow) return false;
        ++inARow_;
        return true;
    }
    // A click or key in the page itself, not in one of its dialogs.
    void UserActed() { inARow_ = 0; }

private:
    int inARow_ = 0;
};

}  // namespace zq::page_policy
