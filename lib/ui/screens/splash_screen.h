#pragma once
// The start-up page: logo, maker, tagline, version and a gold progress ring on navy.
// It takes no input and calls onDone once, 2500 ms after it was first shown.

#include <QWidget>

#include <functional>

namespace orlix {

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int durationMs = 2500;
    // The shipped logo (assets/BKLLogo.png), compiled in at the size drawn; any other path
    // is read and scaled when the splash is made.
    static constexpr const char* defaultLogo = ":/assets/BKLLogo.png";

    explicit SplashScreen(std::function<void()> onDone, const QString& logoPath = QString::fromLatin1(defaultLogo),
                          QWidget* parent = nullptr);

    // True when the logo picture could not be loaded and the "BKL" square stands in.
    bool showsFallbackLogo() const { return _fallback; }
    // Runs once, after the first frame of the splash has been drawn on screen.
    void setOnFirstFrame(std::function<void()> callback) { _onFirstFrame = std::move(callback); }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> _onDone;
    std::function<void()> _onFirstFrame;
    bool _fallback = false;
    bool _timerStarted = false;
};

} // namespace orlix
