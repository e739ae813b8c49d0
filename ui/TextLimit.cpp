#include "ui/TextLimit.h"

#include <wx/textctrl.h>
#include <wx/utils.h>

#include <string>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace zq {

#ifdef __WXGTK__

namespace {

void CutInsertionToFit(GtkEditable* editable, const gchar* text, gint length, gint* position,
                       gpointer maxCharacters) {
    const glong limit = GPOINTER_TO_INT(maxCharacters);
    const glong present = g_utf8_strlen(gtk_entry_get_text(GTK_ENTRY(editable)), -1);
    const glong inserted = g_utf8_strlen(text, length);
    if (present + inserted <= limit) return;

    g_signal_stop_emission_by_name(editable, "insert-text");
    const glong room = limit > present ? limit - present : 0;
    if (room == 0) {
        gtk_widget_error_bell(GTK_WIDGET(editable));
        return;
    }
    const gchar* end = g_utf8_offset_to_pointer(text, room);
    g_signal_handlers_block_by_func(editable, reinterpret_cast<gpointer>(CutInsertionToFit), maxCharacters);
    gtk_editable_insert_text(editable, text, static_cast<gint>(end - text), position);
    g_signal_handlers_unblock_by_func(editable, reinterpret_cast<gpointer>(CutInsertionToFit), maxCharacters);
}

}  // namespace

void LimitCharacters(wxTextCtrl* textBox, int maxCharacters) {
    g_signal_connect(textBox->GetHandle(), "insert-text", G_CALLBACK(CutInsertionToFit),
                     GINT_TO_POINTER(maxCharacters));
}

#else

namespace {

// Windows' edit control counts UTF-16 units, in which a character beyond the Basic
// Multilingual Plane takes two; the handlers count characters.
bool ContinuesCharacter(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void LimitCharacters(wxTextCtrl* textBox, int maxCharacters) {
    // No more units than maxCharacters characters can take; the characters are counted below.
    textBox->SetMaxLength(2ul * static_cast<unsigned long>(maxCharacters));
    textBox->Bind(wxEVT_TEXT, [textBox, maxCharacters](wxCommandEvent& event) {
        const std::wstring text = textBox->GetValue().ToStdWstring();
        int characters = 0;
        for (std::size_t unit = 0; unit < text.size(); ++unit) {
            if (ContinuesCharacter(text[unit]) || ++characters <= maxCharacters) continue;
            // Typed or pasted past the limit: what fits stays, as the toolkit's own limit would;
            // set with its own event, so every handler sees the text that stays.
            textBox->SetValue(text.substr(0, unit));
            textBox->SetInsertionPointEnd();
            wxBell();
            break;
        }
        event.Skip();
    });
}

#endif

}  // namespace zq
