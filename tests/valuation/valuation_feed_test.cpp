// Valuing an item with the prices the sample feed serves over HTTPS: the figures on the
// screen follow the feed's spot prices to the cent.
#include "price_history.h"
#include "sample_server_process.h"
#include "screens/calculator_screen.h"
#include "services/orlix_api.h"
#include "support/screen_services.h"
#include "support/wait.h"
#include "ui/ui_support.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace orlix;
using namespace orlix::testing;

// Starts the sample price server as a child process, points the calculator screen's controller at
// it over HTTPS, and drives the screen like a user: refresh prices, calculate a melt value, add a
// combination line. The expected figures come from fixtures::pricesOn for the current date, so the
// test follows the data from the feed through the stored spot prices to the label texts. The
// refresh has to finish before the calculations, because they read the prices the screen has
// already stored.
TEST(ValuationWithTheFeed, CalculateAndAddUseTheRefreshedSpotPrices)
{
    SampleServerProcess server;
    ASSERT_TRUE(server.started()) << server.output().toStdString();
    ScreenServices services;
    platform::Platform platform;
    QWidget window;
    window.resize(1280, 900);
    auto* screen = new CalculatorScreen(platform, services.forScreen(), &window);
    screen->resize(window.size());
    OrlixApiConfig config;
    config.baseUrl = server.baseUrl();
    // Lets the client verify the sample server's certificate.
    config.caCertificates = SampleServerProcess::testAuthority();
    screen->controller().setOrlixApi(std::make_shared<const OrlixApi>(config));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QTest::mouseClick(find<QPushButton>(screen, "refresh-prices"), Qt::LeftButton);
    // The refresh is asynchronous, so this polls for up to 10000 ms until gold has a positive
    // price.
    ASSERT_EVENTUALLY_WITHIN(screen->state().spotPrices.at("Gold") > 0, 10000);
    ASSERT_EQ(screen->openDialog(), nullptr);
    const fixtures::DayPrices today = fixtures::pricesOn(QDate::currentDate());
    EXPECT_EQ(screen->state().spotPrices.at("Gold - Watch"), today.price(BaseMetal::Gold))
        << "every gold choice at the gold price";

    pick(find<PickerWidget>(screen, "mv-purity"), QStringLiteral("14k"));
    pick(find<PickerWidget>(screen, "mv-unit"), QStringLiteral("grams"));
    auto* weight = find<QLineEdit>(screen, "mv-weight");
    QTest::keyClicks(weight, QStringLiteral("10"));
    QTest::mouseClick(find<QPushButton>(screen, "mv-calculate"), Qt::LeftButton);
    // Multiplied in the screen's order so the cents agree: 10 g / 31.1035 is about 0.3215 ozt,
    // times spot, times 58.33% for 14k.
    const double expected = (((10 / 31.1035) * today.price(BaseMetal::Gold)) * (58.33 / 100)) * 1.0 * 1.0;
    EXPECT_EQ(textOf(screen, "mv-melt").toStdString(), "Melt: " + formatCurrency("$", expected));

    pick(find<PickerWidget>(screen, "cc-metal"), QStringLiteral("Silver - Coinage"));
    QTest::keyClicks(find<QLineEdit>(screen, "cc-weight"), QStringLiteral("10"));
    pick(find<PickerWidget>(screen, "cc-unit"), QStringLiteral("dollars"));
    QTest::mouseClick(find<QPushButton>(screen, "cc-add"), Qt::LeftButton);
    ASSERT_EQ(screen->state().comboItems.size(), 1u);
    // Half a cent of tolerance.
    EXPECT_NEAR(screen->state().comboItems[0].valueUsd, 10 * 0.715 * today.price(BaseMetal::Silver), 0.005);
    EXPECT_EQ(textOf(screen, "cc-total").toStdString(),
              "Total: " + formatCurrency("$", screen->state().comboItems[0].valueUsd));
}
