#pragma once

#include <optional>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

class wxWindow;

namespace zq::test {

// Looking into the browser's page from outside, as the program itself never does.
// The script's result as text ("" when there is no page or it fails).
std::string RunScript(wxWindow* browser, const char* script);
std::string PageText(wxWindow* browser);
bool IsLoading(wxWindow* browser);
std::string CurrentAddress(wxWindow* browser);
// The page from the server has loaded, not the program's own words before it: between
// those words and the server's page the view is briefly not loading at all.
bool ServerPageLoaded(wxWindow* browser);

// The words of the dialog the engine shows inside the view for the page (an alert, a
// password prompt), or nothing when none is shown.
std::optional<std::string> ShownDialog(wxWindow* browser);
// Where on the screen the centre of the page's element with this id is shown.
wxPoint ElementOnScreen(wxWindow* browser, const std::string& id);

// What the web engine does for any page of this process, seen from the engine's own
// signals as they are emitted, before any handler of the program's can stop them.
class EngineEvents {
public:
    EngineEvents();
    ~EngineEvents();
    EngineEvents(const EngineEvents&) = delete;
    EngineEvents& operator=(const EngineEvents&) = delete;

    std::vector<std::string> decided;  // every policy decision's address
    std::vector<std::string> loadsStarted;
    int windowsRequested = 0;  // a view's "create": the page asked for a window
    int downloadsStarted = 0;
    int passwordsAsked = 0;  // a view's "authenticate"

    bool Decided(const std::string& addressPart) const;

private:
    unsigned long decideHook_, loadHook_, createHook_, downloadHook_, authenticateHook_;
};

// Returns once the page's web process has answered twice: whatever it had sent to the
// window's process before, and what the window's answer to that made it send, has been
// handled by then.
void SyncWithPage(wxWindow* browser);

}  // namespace zq::test
