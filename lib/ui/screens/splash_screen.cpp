/*
 * Shows a splash page with a logo, fixed text lines and a spinning gold ring, then calls onDone
 * once, durationMs after the first show. The logo comes from one of three sources. For the default
 * path it uses the compiled-in pixels. For any other path it loads the file and scales it to
 * logoSize. If that yields nothing, it draws a fallback and sets _fallback. Separately, paintEvent
 * runs _onFirstFrame once, after the first visible paint has been handed over.
 */
#include "screens/splash_screen.h"

#include "screens/splash_logo.h"
#include "theme.h"
#include "widgets/plain_label.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Scaling a file logo to this size keeps it the same size as the compiled-in one.
constexpr int logoSize = ORLIX_SPLASH_LOGO_SIZE; // the shipped logo is made at this size too

// Indeterminate circular progress in gold.
class ProgressRing : public QWidget {
public:
    explicit ProgressRing(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("splash-progress"));
        setFixedSize(36, 36);
        // It ticks every 16 ms and moves 6 degrees per tick, so a full turn takes 60 ticks, about
        // 0.96 s.
        _timer.setInterval(16);
        connect(&_timer, &QTimer::timeout, this, [this] {
            _angle = (_angle + 6) % 360;
            update();
        });
    }

protected:
    // The timer runs only while the ring is shown, so a hidden ring does no repaint work.
    void showEvent(QShowEvent*) override { _timer.start(); }
    void hideEvent(QHideEvent*) override { _timer.stop(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(theme::gold, 3.5);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // A 4 px inset on each side keeps the 3.5 px pen, round caps included, inside the 36 px
        // widget.
        const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
        // Qt arc angles are in sixteenths of a degree. The negative start turns a growing _angle
        // clockwise, and the span is a fixed 100 degree arc.
        painter.drawArc(ring, -_angle * 16, 100 * 16);
    }

private:
    QTimer _timer;
    int _angle = 0;
};

// A 120 px rounded square in the fallback colour with centred gold text, used when no logo picture
// is available.
QPixmap fallbackLogo()
{
    QPixmap square(120, 120);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, 120, 120), 16, 16);
    painter.fillPath(path, theme::logoFallback);
    painter.setPen(theme::gold);
    QFont font;
    font.setPixelSize(44);
    font.setWeight(QFont::Black);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 120, 120), Qt::AlignCenter, QStringLiteral("BKL"));
    return square;
}

QLabel* textLabel(const QString& text, const char* objectName)
{
    auto* label = plainLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

} // namespace

SplashScreen::SplashScreen(std::function<void()> onDone, const QString& logoPath, QWidget* parent)
    : QWidget(parent)
    , _onDone(std::move(onDone))
{
    setObjectName(QStringLiteral("splash-screen"));
    setAttribute(Qt::WA_StyledBackground);
    setFocusPolicy(Qt::NoFocus);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(10);
    column->addStretch(1);

    auto* logo = plainLabel(); // a picture; the same helper as every label
    logo->setObjectName(QStringLiteral("splash-logo"));
    logo->setAlignment(Qt::AlignCenter);
    QPixmap picture;
    if (logoPath == QLatin1String(defaultLogo)) {
        // Compiled in at the size drawn: nothing to decode or scale.
        picture = QPixmap::fromImage(QImage(shippedLogo.pixels, shippedLogo.width, shippedLogo.height,
                                            shippedLogo.bytesPerLine, QImage::Format_ARGB32_Premultiplied));
    } else {
        picture = QPixmap(logoPath);
        // Aspect is kept: a 400×200 file becomes logoSize wide and half as tall.
        if (!picture.isNull())
            picture = picture.scaled(logoSize, logoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A missing or unreadable file, or a failed conversion, ends here and is recorded in
    // _fallback.
    if (picture.isNull()) {
        _fallback = true;
        picture = fallbackLogo();
    }
    logo->setPixmap(picture);
    column->addWidget(logo, 0, Qt::AlignHCenter);
    column->addSpacing(8);

    // Styled by the application's sheet, by objectName.
    column->addWidget(textLabel(QStringLiteral("Brackenlow"), "splash-maker"));
    column->addWidget(textLabel(QStringLiteral("PRECIOUS ORLIX and PAWNSHOP Calculator"), "splash-tagline"));
    column->addWidget(textLabel(QStringLiteral("V1.2.3"), "splash-version"));
    column->addSpacing(18);
    column->addWidget(new ProgressRing, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void SplashScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // A second show event must not start another timer, or onDone would run twice.
    if (_timerStarted)
        return;
    _timerStarted = true;
    // Not tied to this widget's life: the root ignores a call that comes after it is gone.
    QTimer::singleShot(durationMs, Qt::PreciseTimer, QCoreApplication::instance(), [onDone = _onDone] {
        if (onDone)
            onDone();
    });
}

void SplashScreen::paintEvent(QPaintEvent* event)
{
    QWidget::paintEvent(event);
    // std::exchange empties _onFirstFrame before the deferred call, so later paints never queue it
    // again.
    if (_onFirstFrame && isVisible()) {
        // Let this frame reach the screen before running the callback.
        QTimer::singleShot(0, this, [callback = std::exchange(_onFirstFrame, nullptr)] { callback(); });
    }
}

} // namespace orlix
