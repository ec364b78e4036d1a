/*
 * Grants every permission request, answering true on a later event-loop turn through replyLater
 * rather than within request.
 */
#include "host/plugins/permissions.h"

#include "host/plugins/reply_later.h"

namespace orlix::host {

void DesktopPermissions::request(Permission, std::function<void(bool granted)> done)
{
    replyLater(std::move(done), true);
}

QString registerPermissionsModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<DesktopPermissions>(), owned);
}

} // namespace orlix::host
