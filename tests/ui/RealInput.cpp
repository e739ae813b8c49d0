/*
 * Drives the window with real input: when ZQ_SEAT_DISPLAY is set on Wayland, each key, click and
 * move runs xdotool against that display, and otherwise it goes to simulator_. On the seat
 * display, AttachTo has to run before MouseMove or ScreenPixel, because it sets offset_, and
 * ToDevice uses offset_ together with seatScale_ to turn the toolkit's screen points into the
 * seat's device pixels. ScreenPixel reads one pixel from a root-window dump, either for the seat
 * or for the default display.
 */
#include "RealInput.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <gdk/gdk.h>
#ifdef GDK_WINDOWING_WAYLAND
#include <gdk/gdkwayland.h>
#endif
#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zq::test {

void Pump(int ms);

namespace {

// Runs the command through the shell and gathers all of its standard output; if the pipe cannot be
// opened, the result is empty.
std::string Output(const std::string& command) {
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        ::pclose(pipe);
    }
    return output;
}

// Turns toolkit key codes into xdotool key names; any other code is used as its own character, so
// 's' gives "s".
std::string KeyName(int keycode) {
    switch (keycode) {
        case WXK_TAB: return "Tab";
        case WXK_RETURN: return "Return";
        case WXK_ESCAPE: return "Escape";
        case WXK_BACK: return "BackSpace";
        case WXK_END: return "End";
        case WXK_SPACE: return "space";
        case WXK_PAGEDOWN: return "Next";
        case WXK_SHIFT: return "Shift_L";
        default: return std::string(1, static_cast<char>(keycode));
    }
}

}  // namespace

RealInput::RealInput() {
    if (OnWayland()) {
        if (const char* display = std::getenv("ZQ_SEAT_DISPLAY")) seatDisplay_ = display;
        // The scale is kept at 1 or more; atoi of text that is not a number gives 0, which becomes
        // 1.
        if (const char* scale = std::getenv("ZQ_SEAT_SCALE")) seatScale_ = std::max(1, std::atoi(scale));
    } else if (auto* display = static_cast<Display*>(wxGetDisplay())) {
        // A key pressed and released by a test slowed down in between must not repeat.
        XAutoRepeatOff(display);
        XFlush(display);
    }
}

bool RealInput::OnWayland() {
#ifdef GDK_WINDOWING_WAYLAND
    return GDK_IS_WAYLAND_DISPLAY(gdk_display_get_default());
#else
    return false;
#endif
}

void RealInput::Xdotool(const std::string& arguments) const {
    // The tool's output is thrown away, and a failure is only printed, so the test goes on.
    const std::string command = "DISPLAY=" + seatDisplay_ + " xdotool " + arguments + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "failed: %s\n", command.c_str());
}

void RealInput::AttachTo(wxWindow* window) {
    if (seatDisplay_.empty()) {
        simulator_.MouseMove(window->GetScreenRect().GetTopLeft() + wxPoint(2, 2));
        return;
    }
    // The window is what is not black on the compositor's black desktop; the pointer's
    // own picture, parked in the corner, is painted over first.
    Xdotool("mousemove 0 0");
    Pump(200);
    // The pointer is parked at 0,0, so blacking out this square hides it; with a scale of 2 it is
    // 96 by 96 device pixels.
    const std::string corner = std::to_string(48 * seatScale_);
    std::istringstream box(Output("DISPLAY=" + seatDisplay_ +
                                  " xwd -root -silent | convert xwd:- -fill black -draw 'rectangle 0,0 " +
                                  corner + "," + corner + "' -fuzz 2% -trim -format '%w %h %X %Y' info:"));
    int width = 0, height = 0, x = 0, y = 0;
    // The result is width, height and left and top of the part that is not black; if the tools
    // fail, all four stay 0.
    box >> width >> height >> x >> y;
    // In the middle of the window the toolkit tells where the pointer is, in its own terms.
    const wxPoint centre(x + width / 2, y + height / 2);
    Xdotool("mousemove " + std::to_string(centre.x) + " " + std::to_string(centre.y));
    Pump(300);
    // Dividing by the scale gives the seat's logical point, and subtracting where the toolkit sees
    // the pointer gives the offset. With the centre at 400,300, a scale of 2 and the toolkit
    // reporting 100,50, the offset is 100,100, and ToDevice(110,60) gives (210,160)*2 = 420,320.
    offset_ = centre / seatScale_ - wxGetMousePosition();
}

wxPoint RealInput::ToDevice(const wxPoint& screen) const { return (screen + offset_) * seatScale_; }

void RealInput::Text(const char* text) {
    if (seatDisplay_.empty()) {
        simulator_.Text(text);
        return;
    }
    Xdotool(std::string("type --delay 30 -- '") + text + "'");
}

void RealInput::Char(int keycode, int modifiers) {
    if (seatDisplay_.empty()) {
        simulator_.Char(keycode, modifiers);
        return;
    }
    std::string chord;
    // Modifiers are always written as ctrl, then alt, then shift, so Ctrl+Alt+S becomes
    // "ctrl+alt+S".
    if (modifiers & wxMOD_CONTROL) chord += "ctrl+";
    if (modifiers & wxMOD_ALT) chord += "alt+";
    if (modifiers & wxMOD_SHIFT) chord += "shift+";
    Xdotool("key " + chord + KeyName(keycode));
}

void RealInput::MouseMove(const wxPoint& screen) {
    if (seatDisplay_.empty()) {
        simulator_.MouseMove(screen);
        return;
    }
    const wxPoint device = ToDevice(screen);
    Xdotool("mousemove " + std::to_string(device.x) + " " + std::to_string(device.y));
}

void RealInput::MouseClick() {
    if (seatDisplay_.empty()) {
        simulator_.MouseClick();
        return;
    }
    Xdotool("click 1");
}

void RealInput::WheelDown(int notches) {
    for (int i = 0; i < notches; ++i) {
        if (seatDisplay_.empty()) {
            Display* display = static_cast<Display*>(wxGetDisplay());
            // In X, button 5 is one notch of the wheel downward, sent as a press and then a
            // release.
            XTestFakeButtonEvent(display, 5, True, CurrentTime);
            XTestFakeButtonEvent(display, 5, False, CurrentTime);
            XFlush(display);
        } else {
            Xdotool("click 5");
        }
        // After each notch the events are handled before the next, so every notch is taken as its
        // own scroll.
        Pump(50);
    }
}

std::string RealInput::ScreenPixel(const wxPoint& screen) const {
    const wxPoint device = ToDevice(screen);
    const std::string display = seatDisplay_.empty() ? "" : "DISPLAY=" + seatDisplay_ + " ";
    const std::string output =
        Output(display + "xwd -root -silent | convert xwd:- -crop 1x1+" + std::to_string(device.x) + "+" +
               std::to_string(device.y) + " -depth 8 txt:- 2>/dev/null");
    // "... #RRGGBB  srgb(...)" on the second line
    const auto hash = output.find('#', output.find('\n'));
    // When the dump gives no colour, "?" is returned, which never matches a colour.
    if (hash == std::string::npos) return "?";
    // Seven characters, the hash and six hex digits, are lowercased so they compare with colours
    // such as kPageColour.
    std::string colour = output.substr(hash, 7);
    for (char& c : colour) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return colour;
}

}  // namespace zq::test
