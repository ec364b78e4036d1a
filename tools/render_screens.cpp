// Renders the application's screens to PNG files without a display, so that they can be
// looked at in review: render_screens [--out DIR] [--lang en|de|fr|es|all]
#include "main.h"
#include "screens/calculator_screen.h"
#include "screens/splash_screen.h"
#include "services/numismatic_service.h"
#include "services/orlix_api.h"
#include "theme.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <cstdio>

using namespace orlix;

namespace {

bool save(QWidget& widget, const QString& path)
{
    widget.resize(1280, 720);
    widget.show();
    QTest::qWait(50); // let layouts settle
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    widget.hide();
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the PNG files."), QStringLiteral("dir"),
                      QStringLiteral("screens")});
    parser.addOption({QStringLiteral("lang"), QStringLiteral("Language code, or all."), QStringLiteral("code"),
                      QStringLiteral("all")});
    parser.process(app);
    const QString out = parser.value(QStringLiteral("out"));
    QDir().mkpath(out);
    QStringList languages {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("fr"), QStringLiteral("es")};
    if (parser.value(QStringLiteral("lang")) != QStringLiteral("all"))
        languages = {parser.value(QStringLiteral("lang"))};

    theme::apply(app);
    platform::Platform platform;
    // The services the application would hand the screen; nothing here asks a server.
    SystemClock clock;
    ApiLog apiLog(clock);
    NumismaticService numismatic(apiLog);
    const auto orlixApi = std::make_shared<const OrlixApi>();
    bool ok = true;
    {
        SplashScreen splash(nullptr);
        ok &= save(splash, out + QStringLiteral("/splash.png"));
    }
    for (const QString& language : languages) {
        CalculatorScreen screen(platform, {clock, apiLog, numismatic, orlixApi});
        screen.controller().applySettings({{"language", language.toStdString()}});
        ok &= save(screen, out + QStringLiteral("/calculator_%1.png").arg(language));
        // With prices, a converted value and the exit dialog open.
        screen.controller().applyPrices(
            {{"Gold", 2650.4}, {"Silver", 31.27}, {"Platinum", 948.1}, {"Palladium", 1012.55}}, std::nullopt,
            std::optional<std::string>("Dec 15, 2026 9:30 AM"));
        screen.controller().setFieldText(CalculatorField::UcValue, "31.1035");
        screen.confirmExit();
        ok &= save(screen, out + QStringLiteral("/calculator_exit_%1.png").arg(language));
    }
    return ok ? 0 : 1;
}
