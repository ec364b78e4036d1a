#pragma once
// What the sample shop website keeps (its devices, documents and signed attempts), read back
// over HTTPS from a running sample server.

#include "support/sample_requests.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace orlix::testing {

inline nlohmann::ordered_json sampleShopState(const SampleServerProcess& server, int waitMs = 30000)
{
    const SampleAnswer answer = sampleGet(server, QStringLiteral("/sample-shop/state"), waitMs);
    EXPECT_TRUE(answer.finished);
    return nlohmann::ordered_json::parse(answer.body.toStdString(), nullptr, false);
}

} // namespace orlix::testing
