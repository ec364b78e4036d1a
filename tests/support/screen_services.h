#pragma once
// The shared services a calculator (screen or controller) under test is made with, as the application
// makes them but owned by the test: a settable clock, an API log, the catalogue and the
// price feed of the build settings (closed local ports in a test build). Declare it
// before the screen's window, so that it outlives the screen.

#include "controllers/calculator_controller.h"
#include "services/api_log.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"
#include "support/settable_clock.h"

#include <memory>

namespace orlix::testing {

struct ScreenServices {
    SettableClock clock;
    ApiLog apiLog {clock};
    NumismaticService numismatic {apiLog};
    std::shared_ptr<const OrlixApi> orlixApi = std::make_shared<const OrlixApi>();

    // store: the preferences the calculator reads and writes (a test's own file; none: the
    // user's); shop: what its shop clients are made with.
    CalculatorServices forScreen(Preferences store = {}, ShopClientConfig shop = {})
    {
        return {clock, apiLog, numismatic, orlixApi, nullptr, std::move(store), std::move(shop)};
    }
};

} // namespace orlix::testing
