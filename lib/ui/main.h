#pragma once
// The application's entry: the application frame with its title and theme, and the root
// that shows the splash and then, for good, the calculator screen.

#include "platform/platform.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QStackedLayout;

namespace orlix {

class CalculatorScreen;
class SplashScreen;

class AppRoot : public QWidget {
    Q_OBJECT
public:
    explicit AppRoot(platform::Platform& platform, QWidget* parent = nullptr, const QString& logoPath = QString());
    ~AppRoot() override;

    bool showsSplash() const { return _showSplash; }
    SplashScreen* splash() const { return _splash; }
    // Built behind the splash once its first frame is drawn, so the switch is instant.
    CalculatorScreen* calculator() const { return _calculator; }

    // Runs when the splash time is over: the calculator takes over for good.
    void onSplashDone();

Q_SIGNALS:
    void calculatorShown();

private:
    // The application's one clock, API log, coin catalogue and price-feed service.
    struct Services;

    void buildCalculator();

    platform::Platform& _platform;
    // Made with the calculator, which is given them; they outlive it.
    std::unique_ptr<Services> _services;
    bool _showSplash = true;
    QStackedLayout* _stack;
    QPointer<SplashScreen> _splash;
    CalculatorScreen* _calculator = nullptr;
};

// The application frame: sets the title and the one light theme, then builds the root.
struct OrlixApp {
    static constexpr const char* title = "ORLIX";
    // The window's title; a build against the local sample servers says so, so that
    // nobody takes its prices for the market's.
    static QString windowTitle(bool samplePrices);
    // Null when the toolkit is not initialised for widgets.
    static AppRoot* build(platform::Platform& platform, QWidget* parent);
};

} // namespace orlix
