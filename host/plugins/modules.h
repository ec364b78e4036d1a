#pragma once
// The seven platform modules of the desktop, in the order the application expects them.

#include "host/plugin_modules.h"

namespace orlix::host {

std::vector<PluginModule> defaultPluginModules();

} // namespace orlix::host
