/*
 * Puts a plug-in into the Platform slot whose kind name matches its kind(). The names are compared
 * as text with strcmp, so the match depends on the characters, not on which pointer holds them.
 */
#include "platform/platform.h"

#include <cstring>

namespace orlix::platform {

bool Platform::install(Plugin* plugin)
{
    // A null plug-in changes no slot and reports false.
    if (!plugin)
        return false;
    const char* kind = plugin->kind();
    auto is = [kind](const char* name) { return std::strcmp(kind, name) == 0; };
    // Installing a second plug-in of a kind replaces the earlier pointer, and nothing frees the
    // old one.
    if (is(kinds::fileChooser))
        fileChooser = static_cast<FileChooser*>(plugin);
    else if (is(kinds::secretStore))
        secretStore = static_cast<SecretStore*>(plugin);
    else if (is(kinds::permissions))
        permissions = static_cast<Permissions*>(plugin);
    else if (is(kinds::printing))
        printPreview = static_cast<PrintPreview*>(plugin);
    else if (is(kinds::share))
        share = static_cast<Share*>(plugin);
    else if (is(kinds::launcher))
        launcher = static_cast<Launcher*>(plugin);
    else if (is(kinds::camera))
        camera = static_cast<Camera*>(plugin);
    else
        return false;
    return true;
}

} // namespace orlix::platform
