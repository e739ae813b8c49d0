#include "ui/browser/webkit/EngineErrors.h"

#include <gio/gio.h>

namespace zq {

LoadFailure ClassifyLoadError(const GError* error) {
    if (!error) return LoadFailure::Other;
    if (error->domain == G_IO_ERROR) {
        switch (error->code) {
            case G_IO_ERROR_CONNECTION_REFUSED: return LoadFailure::Refused;
            case G_IO_ERROR_TIMED_OUT: return LoadFailure::NoAnswer;
            case G_IO_ERROR_HOST_NOT_FOUND: return LoadFailure::NameNotFound;
            case G_IO_ERROR_NETWORK_UNREACHABLE:
            case G_IO_ERROR_HOST_UNREACHABLE: return LoadFailure::NoConnection;
            default: break;
        }
    }
    if (error->domain == G_RESOLVER_ERROR) return LoadFailure::NameNotFound;
    // The HTTP library under this web engine reports transport failures in its own domain,
    // with its status codes: 2 cannot resolve, 4 cannot connect, 7 input/output error.
    if (error->domain == g_quark_from_static_string("soup-http-error-quark")) {
        switch (error->code) {
            case 2: return LoadFailure::NameNotFound;
            case 4: return LoadFailure::Refused;
            case 7: return LoadFailure::NoAnswer;
            default: break;
        }
    }
    return LoadFailure::Other;
}

}  // namespace zq
