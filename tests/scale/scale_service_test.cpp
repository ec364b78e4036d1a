// The scale service against the sample scale over a real pseudo-terminal (8N1: a
// pseudo-terminal takes no parity and no 7 data bits).
#include "sample_scale_process.h"
#include "services/scale_service.h"
#include "support/wait.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace orlix;
using orlix::testing::SampleScaleProcess;

namespace {

// Collects what one read produced: a weighing, or a failure with its detail, plus how many
// settling signals came first. done is set by either final signal.
struct Outcome {
    bool done = false;
    std::optional<ScaleReading> reading;
    std::optional<ScaleError> error;
    QString detail;
    int settling = 0;
};

// One read from a sample scale started with arguments; waits up to a generous limit.
Outcome readFrom(ScaleService& service, const ScaleSettings& settings, bool steady = true)
{
    Outcome outcome;
    QObject::connect(&service, &ScaleService::weighed, [&](const ScaleReading& reading) {
        outcome.reading = reading;
        outcome.done = true;
    });
    QObject::connect(&service, &ScaleService::failed, [&](ScaleError error, const QString& detail) {
        outcome.error = error;
        outcome.detail = detail;
        outcome.done = true;
    });
    QObject::connect(&service, &ScaleService::settling, [&] { ++outcome.settling; });
    // With steady false the read takes whatever weight comes; the default waits for a steady one.
    service.read(settings, steady);
    (void)ORLIX_WAIT_FOR(outcome.done, 20000);
    // Drops every connection on the service so that no lambda outlives the outcome it captures by
    // reference. A later readFrom on the same service then starts with only its own connections.
    service.disconnect();
    return outcome;
}

// The service's 4 s wait is well under readFrom's 20 s limit, so the service gives up first and
// still reports a failure.
ScaleSettings settingsFor(const SampleScaleProcess& scale, ScaleProtocol protocol)
{
    ScaleSettings settings;
    settings.port = scale.port();
    settings.protocol = protocol;
    settings.wait = std::chrono::milliseconds(4000);
    return settings;
}

// Pairs each sample-scale protocol name with the protocol the service should use or detect for it.
const std::pair<const char*, ScaleProtocol> protocols[] = {
    {"mtsics", ScaleProtocol::mtSics}, {"and", ScaleProtocol::andStandard},       {"ohaus", ScaleProtocol::ohaus},
    {"sma", ScaleProtocol::sma},       {"continuous", ScaleProtocol::continuous},
};

// One sample-scale behaviour with the failure it must cause. detail is compared only when it is
// not empty.
struct Scenario {
    const char* name;
    QStringList arguments;
    std::optional<ScaleError> error; // none: the weight 12.3400 g
    QString detail;
};

TEST(ScaleService, EveryProtocolReadsOrRefusesWhatTheScaleSays)
{
    const Scenario scenarios[] = {
        {"stable", {}, std::nullopt, {}},
        {"unstable then stable", {"--unstable", "3"}, std::nullopt, {}},
        {"a very long line first", {"--long-line"}, std::nullopt, {}},
        {"overload", {"--overload"}, ScaleError::overload, {}},
        {"underload", {"--underload"}, ScaleError::underload, {}},
        {"unknown unit", {"--unit", "lb"}, ScaleError::unknownUnit, "lb"},
        {"garbage", {"--garbage"}, ScaleError::garbage, {}},
        {"hang-up mid-answer", {"--hang-up-after", "4"}, ScaleError::gone, {}},
    };
    // Every scenario runs against every protocol, each with a new sample scale and a new service,
    // so no state carries over between runs.
    for (const auto& [name, protocol] : protocols) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(std::string(name) + ": " + scenario.name);
            SampleScaleProcess scale(QStringList {"--protocol", name, "--weight", "12.3400"} + scenario.arguments);
            ASSERT_TRUE(scale.started());
            ScaleService service;
            const Outcome outcome = readFrom(service, settingsFor(scale, protocol));
            ASSERT_TRUE(outcome.done);
            EXPECT_EQ(outcome.error, scenario.error);
            if (scenario.error) {
                EXPECT_FALSE(outcome.reading);
                if (!scenario.detail.isEmpty()) {
                    EXPECT_EQ(outcome.detail, scenario.detail);
                }
                continue;
            }
            ASSERT_TRUE(outcome.reading);
            // Digit for digit: through a double the trailing zeros would be lost.
            EXPECT_EQ(outcome.reading->weight, "12.3400");
            EXPECT_EQ(outcome.reading->unit, "g");
            EXPECT_EQ(outcome.reading->status, ScaleStatus::stable);
            // Settling must be signalled exactly when the scale first reported an unsteady weight.
            EXPECT_EQ(outcome.settling > 0, scenario.arguments.contains("--unstable"));
            // The service is idle again once it has reported.
            EXPECT_FALSE(service.busy());
        }
    }
}

TEST(ScaleService, AutomaticDetectionFindsEachProtocolAndKeepsIt)
{
    for (const auto& [name, protocol] : protocols) {
        SCOPED_TRACE(name);
        SampleScaleProcess scale({"--protocol", name, "--weight", "0.520", "--unit", "ozt"});
        ASSERT_TRUE(scale.started());
        ScaleService service;
        const ScaleSettings settings = settingsFor(scale, ScaleProtocol::automatic);
        Outcome outcome = readFrom(service, settings);
        // On failure, the error is streamed as a number so the message shows what stopped
        // detection.
        ASSERT_TRUE(outcome.reading) << static_cast<int>(outcome.error.value_or(ScaleError::gone));
        EXPECT_EQ(outcome.reading->weight, "0.520");
        EXPECT_EQ(outcome.reading->unit, "ozt");
        EXPECT_EQ(service.detected(), protocol);
        // A second automatic read with the same settings must succeed and leave the detected
        // protocol unchanged.
        outcome = readFrom(service, settings);
        EXPECT_TRUE(outcome.reading);
        EXPECT_EQ(service.detected(), protocol);
    }
}

TEST(ScaleService, WaitingEndsInWordsWhenTheWeightNeverSettlesOrNothingAnswers)
{
    // The weight never settles within the 800 ms wait, so a steady read fails as unsteady, after
    // at least one settling signal.
    SampleScaleProcess restless({"--protocol", "mtsics", "--unstable", "100000"});
    ASSERT_TRUE(restless.started());
    ScaleService service;
    ScaleSettings settings = settingsFor(restless, ScaleProtocol::mtSics);
    settings.wait = std::chrono::milliseconds(800);
    Outcome outcome = readFrom(service, settings);
    EXPECT_EQ(outcome.error, ScaleError::unsteady);
    EXPECT_GT(outcome.settling, 0);

    // The setup's test takes the weight as it is, settled or not.
    outcome = readFrom(service, settings, false);
    ASSERT_TRUE(outcome.reading);
    EXPECT_EQ(outcome.reading->status, ScaleStatus::unstable);

    // This sample scale is slowed far past the 800 ms wait, so the read ends with no answer.
    SampleScaleProcess silent({"--protocol", "ohaus", "--slow", "5000"});
    ASSERT_TRUE(silent.started());
    settings = settingsFor(silent, ScaleProtocol::ohaus);
    settings.wait = std::chrono::milliseconds(800);
    outcome = readFrom(service, settings);
    EXPECT_EQ(outcome.error, ScaleError::noAnswer);
}

TEST(ScaleService, AVanishedPortIsNotFoundAndACancelledReadSaysNothing)
{
    ScaleSettings settings;
    {
        SampleScaleProcess scale({"--protocol", "and"});
        ASSERT_TRUE(scale.started());
        settings = settingsFor(scale, ScaleProtocol::andStandard);
        ScaleService service;
        EXPECT_TRUE(readFrom(service, settings).reading);
        // After the sample scale stops, the same settings must give notFound, with the port path
        // as detail.
        scale.stop();
        const Outcome outcome = readFrom(service, settings);
        EXPECT_EQ(outcome.error, ScaleError::notFound);
        EXPECT_EQ(outcome.detail, settings.port);
    }

    SampleScaleProcess slow({"--protocol", "mtsics", "--slow", "3000"});
    ASSERT_TRUE(slow.started());
    ScaleService service;
    bool signalled = false;
    QObject::connect(&service, &ScaleService::weighed, [&] { signalled = true; });
    QObject::connect(&service, &ScaleService::failed, [&] { signalled = true; });
    service.read(settingsFor(slow, ScaleProtocol::mtSics));
    // The read is under way before cancel, because the sample scale answers slowly.
    EXPECT_TRUE(service.busy());
    // Cancel takes effect at once: busy clears before it returns.
    service.cancel();
    EXPECT_FALSE(service.busy());
    QCoreApplication::processEvents(); // what was already queued arrives, and must say nothing
    EXPECT_FALSE(signalled);
}

} // namespace
