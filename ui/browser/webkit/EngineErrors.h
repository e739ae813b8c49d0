#pragma once

#include <glib.h>

#include "ui/browser/webkit/LoadFailure.h"

namespace zq {

// What an error of the engine's network stack means to the user.
LoadFailure ClassifyLoadError(const GError* error);

}  // namespace zq
