#include "app/ApplicationSetup.h"

#include <stdlib.h>

#include <wx/app.h>

#ifdef __WXGTK__
#include <pango/pangocairo.h>
#endif

#include "app/Identity.h"

namespace zq {

void PrepareApplication(wxApp& app) {
    app.SetAppName("ZentraQuota");
    app.SetAppDisplayName(wxString::FromUTF8(kApplicationTitle.data(), kApplicationTitle.size()));
#ifdef __WXGTK__
    // The first text the window measures waits for fontconfig to read its configuration
    // (5-7 ms). Making the toolkit's font map now starts that reading on the text
    // library's own thread, while the frame is made; the locale is set by then.
    pango_cairo_font_map_get_default();
#endif
}

#ifdef __WXGTK__
void PrepareProcessEnvironment() {
    // The GL driver the web engine draws with would keep a shader cache in the user's
    // cache folder (Mesa 25 does, on Debian 13); nothing of the engine's is kept on disk.
    // A user's own choice stands.
    ::setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    // The page is drawn without the GPU; its frames reach the window through shared memory
    // and are painted as any picture is, so the window's process makes no GL context of its
    // own to show them (6 MB less with a software driver).
    ::setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
}
#endif

}  // namespace zq
