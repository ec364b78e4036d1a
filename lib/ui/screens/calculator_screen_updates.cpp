// The update banner under the calculator's header.
#include "screens/calculator_screen.h"

#include "services/update_service.h"
#include "widgets/update_banner.h"

#include <QBoxLayout>

namespace orlix {

void CalculatorScreen::wireUpdateBanner()
{
    AppUpdateService* updates = _controller->updates();
    if (!updates)
        return;
    // Right under the header, above the scrolling cards; hidden, it takes no room.
    _page->layout()->addWidget(new AppUpdateBanner(*updates, _page));
}

} // namespace orlix
