#pragma once
// Permissions: a desktop program may use the camera, pictures and files without asking.

#include "host/plugin_modules.h"

namespace orlix::host {

class DesktopPermissions : public platform::Permissions {
public:
    void request(Permission permission, std::function<void(bool granted)> done) override;
};

QString registerPermissionsModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
