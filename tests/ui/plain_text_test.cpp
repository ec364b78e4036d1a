// Texts from outside (the shop's website, the settings, the customer, an alert's message) that
// look like markup are shown as the characters they are, in every view over the calculator.
#include "screens/calculator_screen.h"
#include "shop/orlix_shop_client.h"
#include "support/screen_fixture.h"
#include "support/wait.h"
#include "views/invoice_destination_section.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace orlix {
namespace {

using namespace orlix::testing;

const QString shopName = QStringLiteral("<i>Sample</i> Gold <img src=\"shop.png\">");
const QString companyName = QStringLiteral("<b>Main</b> Street <img src=\"company.png\">");
const QString customerMetal = QStringLiteral("<u>Scrap</u><br>mix");

class PlainTextTest : public ScreenFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(makeScreen());
        OrlixShopClient client(controller().shopClientConfig());
        ASSERT_EQ(client.savePairing(ShopPairing {"https://shop.example.com", "https://shop.example.com/wp-json/",
                                                  "dev-1", shopName.toStdString()}),
                  QString());
        controller().applySettings({{"companyName", companyName.toStdString()}});
        controller().applyPrices({{"Gold", 2000}}, std::nullopt, std::nullopt);
        controller().setFieldText(CalculatorField::CcWeight, "10");
        controller().addComboItem();
        controller().setFieldText(CalculatorField::OtherName, customerMetal.toStdString());
        ASSERT_NO_FATAL_FAILURE(showScreen());
    }

    // Every label on the screen that holds text which could be read as markup shows it as
    // plain text; returns the texts of the labels, to look for each source's text in.
    QStringList walkLabels(const char* where) const
    {
        QStringList texts;
        for (const QLabel* label : screen->findChildren<QLabel*>()) {
            texts << label->text();
            if (Qt::mightBeRichText(label->text())) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText) << where << ": " << label->objectName().toStdString()
                                                              << " shows markup: " << label->text().toStdString();
            }
        }
        return texts;
    }
};

bool anyContains(const QStringList& texts, const QString& part)
{
    for (const QString& text : texts) {
        if (text.contains(part))
            return true;
    }
    return false;
}

TEST_F(PlainTextTest, EveryViewShowsOutsideTextAsWritten)
{
    const struct {
        const char* name;
        CalculatorView view;
        QString mustShow; // a source's text that this view shows in a label; empty: none
    } views[] = {
        {"setup", CalculatorView::Setup, shopName},    {"invoice", CalculatorView::Invoice, companyName},
        {"help", CalculatorView::Help, QString()},     {"math", CalculatorView::Math, QString()},
        {"trends", CalculatorView::Trends, QString()}, {"other", CalculatorView::Other, QString()},
        {"query", CalculatorView::Query, QString()},   {"coin picker", CalculatorView::CoinPicker, QString()},
    };
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        controller().setViewOpen(v.view, true);
        if (v.view == CalculatorView::Setup) {
            auto* section = screen->findChild<InvoiceDestinationSection*>();
            ASSERT_NE(section, nullptr);
            ASSERT_TRUE(ORLIX_WAIT_FOR(section->loaded(), 5000));
        }
        QTest::qWait(0);
        const QStringList texts = walkLabels(v.name);
        if (!v.mustShow.isEmpty()) {
            EXPECT_TRUE(anyContains(texts, v.mustShow)) << "no label shows " << v.mustShow.toStdString();
        }
        controller().setViewOpen(v.view, false);
    }
    // A message from outside (a shop's error, say) in the dialog over everything.
    screen->showAlert(QStringLiteral("Error"), shopName);
    ASSERT_NE(screen->openDialog(), nullptr);
    EXPECT_TRUE(anyContains(walkLabels("dialog"), shopName));
}

} // namespace
} // namespace orlix
