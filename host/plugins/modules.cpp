/*
 * Lists the platform kinds with the function that registers an object for each; the print, secret
 * store and camera entries register proxies that load their library only on first use.
 */
#include "host/plugins/modules.h"

#include "host/plugins/file_chooser.h"
#include "host/plugins/launcher.h"
#include "host/plugins/module_proxies.h"
#include "host/plugins/permissions.h"
#include "host/plugins/share.h"

namespace orlix::host {

std::vector<PluginModule> defaultPluginModules()
{
    namespace kinds = platform::kinds;
    return {
        {kinds::fileChooser, registerFileChooserModule},
        {kinds::secretStore, registerSecretStoreModule},
        {kinds::permissions, registerPermissionsModule},
        {kinds::printing, registerPrintingModule},
        {kinds::share, registerShareModule},
        {kinds::launcher, registerLauncherModule},
        {kinds::camera, registerCameraModule},
    };
}

} // namespace orlix::host
