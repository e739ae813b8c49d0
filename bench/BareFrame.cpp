// Baselines: a bare frame of the program's size and style, nothing in it; with --word, the
// same frame holding one line of text in the desktop's font: the floor for any window
// with a word in it, which starts the font machinery before it can be shown.
#include <wx/app.h>
#include <wx/stattext.h>

#include "ToolFrame.h"

class BareFrameApp final : public wxApp {
public:
    bool OnInit() override {
        wxFrame* frame = NewToolFrame("Baseline");
        if (argc > 1 && argv[1] == "--word") new wxStaticText(frame, wxID_ANY, "Quota");
        frame->Centre();
        frame->Show();
        return true;
    }
};

wxIMPLEMENT_APP(BareFrameApp);
