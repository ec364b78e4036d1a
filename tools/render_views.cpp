// The views over the calculator, as render_screens --views draws them: the math of a watch
// and of a coin, the query, the trends view (loaded, and failed), the coin picker and a
// combination of long lines, at 1280x720 and 1024x700, in each language given.
#include "render_views.h"

#include "base/constants.h"
#include "models/weighted.h"
#include "price_history.h"
#include "screens/calculator_screen.h"
#include "services/numismatic_service.h"
#include "views/trends_view.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

namespace orlix {

namespace {

// Waits for the screen to settle, grabs the whole screen widget and saves it to path. It prints
// "wrote" or "FAILED" with the path, so the log lists every file, and returns whether the save
// worked so callers can fold it into one result.
bool saveScreen(CalculatorScreen& screen, const QString& path)
{
    QTest::qWait(260); // layouts settle and the math view's fade ends
    const bool ok = screen.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Builds the records array for a trends answer, one record per day that fixtures::history gives
// for the date and 360. The caller passes the services' clock date, so the records sit around the
// date the screen itself uses.
AnswerJson historyRecords(const QDate& today)
{
    AnswerJson records = AnswerJson::array();
    for (const fixtures::DayPrices& day : fixtures::history(today, 360))
        records.emplace_back(fixtures::historyRecord(day));
    return records;
}

// The longest lines the combination can hold: a weighted piece of the longest style, weighed
// as a shell, several pieces, in grams.
std::vector<ComboItem> longLines()
{
    // Keeps the style whose label has the largest size(). The strict comparison keeps the earliest
    // style on a tie, and front() needs weightedStyles() to be non-empty.
    const WeightedStyle* longest = &weightedStyles().front();
    for (const WeightedStyle& style : weightedStyles()) {
        if (style.label.size() > longest->label.size())
            longest = &style;
    }
    // The 12, true and 0.15 given to weightedComboLabel are repeated in the WeightedLine, so the
    // shown label and the line's data describe the same piece.
    ComboItem weighted {weightedComboLabel(*longest, 12, true, 0.15),
                        ".925 (Sterling)",
                        204.75,
                        "grams",
                        1234.56,
                        std::string("Silver"),
                        WeightedLine {longest->key, 0.15, 12, true, 1365.0}};
    // The watch and coin lines leave both optional fields empty, so only the first line is a
    // weighted one.
    ComboItem watch {"Gold - Watch", "18k", 42.5, "grams", 2345.67, std::nullopt, std::nullopt};
    ComboItem coin {
        "Liberty Head Double Eagle, With Motto 1904", "MS 63", 3, "qty", 12345.67, std::nullopt, std::nullopt};
    return {weighted, watch, coin};
}

} // namespace

bool renderViews(const QString& out, platform::Platform& platform, const CalculatorServices& services,
                 const QStringList& languages)
{
    bool ok = true;
    const QSize sizes[] = {{1280, 720}, {1024, 700}};
    for (const QString& language : languages) {
        for (const QSize& size : sizes) {
            // For language "en" at 1280x720 the tag is "en_1280x720", which gives file names such
            // as view_math_watch_en_1280x720.png.
            const QString tag = QStringLiteral("%1_%2x%3").arg(language).arg(size.width()).arg(size.height());
            // A fresh screen for each language and size means no open view, coin pick or
            // combination from the last pass carries into the next one. The screen is destroyed at
            // the end of the iteration.
            CalculatorScreen screen(platform, services);
            CalculatorController& controller = screen.controller();
            // The fixed settings, prices and price time make every run draw the same numbers.
            controller.applySettings({{"language", language.toStdString()}, {"auctionPremium", "10"}});
            controller.applyPrices({{"Gold", 2650.4}, {"Silver", 31.27}, {"Platinum", 948.1}, {"Palladium", 1012.55}},
                                   std::nullopt, std::optional<std::string>("Dec 15, 2026 9:30 AM"));
            // Resizing before show means the first layout already happens at the target size.
            screen.resize(size);
            screen.show();

            // The math of a watch.
            controller.setMetal(ItemSection::Melt, "Gold - Watch");
            // Each scene sets its input, asks the controller to calculate, then opens the view.
            // The view is closed after the grab so the next scene starts from the bare calculator.
            controller.setFieldText(CalculatorField::MvWeight, "42.5");
            controller.calcMeltValue();
            controller.setViewOpen(CalculatorView::Math, true);
            ok &= saveScreen(screen, out + QStringLiteral("/view_math_watch_%1.png").arg(tag));
            controller.setViewOpen(CalculatorView::Math, false);

            // The query of an offer.
            controller.setMetal(ItemSection::Melt, "Silver");
            controller.setFieldText(CalculatorField::MvWeight, "10");
            // The query is opened before its offer is typed and calculated, and the query is
            // closed after the grab.
            controller.openQuery();
            controller.setFieldText(CalculatorField::QueryOffer, "250");
            controller.calcQueryPercentage();
            ok &= saveScreen(screen, out + QStringLiteral("/view_query_%1.png").arg(tag));
            controller.setViewOpen(CalculatorView::Query, false);

            // The coin picker, and the math of a coin.
            services.numismatic.load();
            // The catalogue load is awaited for up to five seconds. A timeout only prints a note:
            // the coin pictures are still taken and ok is not cleared.
            if (!QTest::qWaitFor([&] { return services.numismatic.loaded; }, 5000))
                std::printf("no coin catalogue\n");
            controller.setMetal(ItemSection::Melt, "Gold - Numismatic");
            controller.openNumPicker(ItemSection::Melt);
            ok &= saveScreen(screen, out + QStringLiteral("/view_coins_%1.png").arg(tag));
            // Picks the catalogue's first entry, so the coin math depends on the load above having
            // finished.
            controller.pickNumType(0);
            controller.setFieldText(CalculatorField::MvWeight, "2");
            controller.calcMeltValue();
            controller.setViewOpen(CalculatorView::Math, true);
            ok &= saveScreen(screen, out + QStringLiteral("/view_math_coin_%1.png").arg(tag));
            controller.setViewOpen(CalculatorView::Math, false);

            // The trends view: failed (nothing answers), then loaded with a year of silver.
            controller.setViewOpen(CalculatorView::Trends, true);
            QTest::qWait(300);
            if (auto* trends = screen.findChild<TrendsView*>()) {
                // The failed answer is fed first and then replaced by the loaded one, so the same
                // view gives the error picture and then the chart.
                trends->trends().takeAnswer(FeedError(FeedError::Kind::Offline, "Connection refused"));
                ok &= saveScreen(screen, out + QStringLiteral("/view_trends_error_%1.png").arg(tag));
                trends->trends().takeAnswer(TrendsReply {
                    200, AnswerJson {{"status", "ok"}, {"records", historyRecords(services.clock.now().date())}}});
                QTest::mouseClick(trends->findChild<QWidget*>(QStringLiteral("trends-tab-silver")), Qt::LeftButton);
                ok &= saveScreen(screen, out + QStringLiteral("/view_trends_silver_%1.png").arg(tag));
            } else {
                // A missing trends view marks the run failed, but the remaining scenes still
                // render.
                std::printf("FAILED no trends view\n");
                ok = false;
            }
            controller.setViewOpen(CalculatorView::Trends, false);

            // The combination's longest lines, the weighted one chosen, scrolled into sight.
            controller.setComboItems(longLines());
            // Index 0 is the weighted line, the first item longLines returns.
            controller.selectComboLine(0);
            if (auto* lines = screen.findChild<QWidget*>(QStringLiteral("cc-lines")))
                lines->setFocus();
            QTest::qWait(50);
            // Scrolling to the maximum brings the combination lines, at the bottom of the page,
            // into the picture.
            if (auto* scroll = screen.findChild<QScrollArea*>(QStringLiteral("page-scroll")))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            ok &= saveScreen(screen, out + QStringLiteral("/view_combination_%1.png").arg(tag));

            // Help, then its about page.
            const auto click = [&](const char* name) {
                auto* button = screen.findChild<QAbstractButton*>(QString::fromLatin1(name));
                if (button)
                    QTest::mouseClick(button, Qt::LeftButton);
                else {
                    std::printf("FAILED no %s\n", name);
                    ok = false;
                }
                QTest::qWait(50);
            };
            click("header-help");
            ok &= saveScreen(screen, out + QStringLiteral("/view_help_%1.png").arg(tag));
            click("help-open-about");
            ok &= saveScreen(screen, out + QStringLiteral("/view_about_%1.png").arg(tag));
            click("help-close");
        }
    }
    // False if any save or widget lookup failed, in any language or size. Every pass still runs to
    // the end.
    return ok;
}

} // namespace orlix
