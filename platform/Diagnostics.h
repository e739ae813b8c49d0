#pragma once

#include <string>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>
#include <wx/string.h>
#else
#include <glib.h>
#endif

namespace zq {

// A line for whoever looks into a failure a user reports, never shown to the user and never
// written to disk. Linux: a debug message in the program's log domain, silent unless
// G_MESSAGES_DEBUG names it (G_MESSAGES_DEBUG=ZentraQuota, or all); Windows: the debugger's
// output, which a tool such as DebugView shows.
inline void Diagnose(const std::string& line) {
#ifdef _WIN32
    ::OutputDebugStringW(wxString::FromUTF8("ZentraQuota: " + line + "\n").wc_str());
#else
    g_log("ZentraQuota", G_LOG_LEVEL_DEBUG, "%s", line.c_str());
#endif
}

}  // namespace zq
