#pragma once
// A real calculator screen on the sample server, over HTTPS on 127.0.0.1, with its own
// services: the price refresh and trends view tests start from here.

#include "base/i18n.h"
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "services/api_log.h"
#include "services/orlix_api.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "ui/ui_support.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace orlix::testing {

inline QString money(double usd)
{
    return QString::fromStdString(formatCurrency("$", usd));
}

inline std::vector<std::string> tagsOf(const ApiLog& log)
{
    std::vector<std::string> list;
    for (const LogEntry& entry : log.entries())
        list.push_back(entry.tag);
    return list;
}

class PricesScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<SampleServerProcess>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server->started()) << server->output().toStdString();
        // A catalogue that is already there: its start-up load would log beside the refresh.
        services.numismatic.loaded = true;
        window.resize(1000, 760);
        ASSERT_TRUE(storeDir.isValid());
        screen = new CalculatorScreen(
            platform, services.forScreen(Preferences(storeDir.filePath(QStringLiteral("Orlix.conf")))), &window);
        screen->resize(window.size());
        screen->controller().setOrlixApi(api());
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    static std::shared_ptr<const OrlixApi> api(const QString& scenario = QString(), int limitMs = 15000)
    {
        OrlixApiConfig config;
        config.baseUrl = server->baseUrl(scenario);
        config.caCertificates = SampleServerProcess::testAuthority();
        config.timeLimit = std::chrono::milliseconds(limitMs);
        return std::make_shared<const OrlixApi>(config);
    }

    std::vector<LogEntry> logs() const { return services.apiLog.entries(); }
    std::vector<std::string> tags() const { return tagsOf(services.apiLog); }
    void clearLogs() { services.apiLog.clear(); }

    // Presses Refresh Prices and waits until the refresh has logged its last entry.
    void refresh()
    {
        const std::size_t before = logs().size();
        QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
        ASSERT_EVENTUALLY_WITHIN(logs().size() > before && (tags().back() == "PARSED_OK" || tags().back() == "ERROR"),
                                 10000);
    }

    void closeAlert()
    {
        ASSERT_NE(screen->openDialog(), nullptr);
        QTest::mouseClick(screen->openDialog()->button(0), Qt::LeftButton);
        ASSERT_EVENTUALLY(!screen->openDialog());
    }

    static inline std::unique_ptr<SampleServerProcess> server;
    QTemporaryDir storeDir;  // the screen's preferences
    ScreenServices services; // the screen's log, with its catalogue already loaded
    platform::Platform platform;
    QWidget window;
    CalculatorScreen* screen = nullptr;
};

} // namespace orlix::testing
