// The signature pad: strokes from the mouse, a pen and a finger, black on white in the PNG.
#include "widgets/signature_pad.h"

#include <QApplication>
#include <QImage>
#include <QPointingDevice>
#include <QSignalSpy>
#include <QTabletEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace orlix {
namespace {

// Each test gets a 300 by 220 pad filling a shown window, so event positions are pad coordinates.
class SignaturePadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        pad = new SignaturePad(&window);
        pad->setGeometry(0, 0, 300, 220);
        window.resize(300, 220);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QImage exported() const
    {
        // Decodes the pad's PNG. Converting to RGB32 drops alpha, so pixels compare directly with
        // plain black and white.
        QImage image = QImage::fromData(pad->toPng(), "PNG");
        return image.convertToFormat(QImage::Format_RGB32);
    }

    // A horizontal line from x 40 to 260 at height y must be inked along its middle.
    void expectLineAt(int y) const
    {
        const QImage image = exported();
        ASSERT_FALSE(image.isNull());
        // The PNG may be in device pixels. At a ratio of 2, the point (150, 100) is read at (300,
        // 200).
        const qreal ratio = pad->devicePixelRatioF();
        for (const int x : {60, 150, 240})
            EXPECT_EQ(image.pixelColor(qRound(x * ratio), qRound(y * ratio)), QColor(Qt::black)) << x << "," << y;
        EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white)) << "the ground is white";
        // The point six units below the middle must be white, so the ink reaches less than 6 units
        // down.
        EXPECT_EQ(image.pixelColor(qRound(150 * ratio), qRound((y + 6) * ratio)), QColor(Qt::white))
            << "the stroke is thin";
    }

    QWidget window;
    SignaturePad* pad = nullptr;
};

TEST_F(SignaturePadTest, AMouseStrokeIsInkedAndClearEmptiesThePad)
{
    QSignalSpy changed(pad, &SignaturePad::changed);
    EXPECT_TRUE(pad->isEmpty());
    // A press at x 40, moves every 20 units up to 260 and a release, all at height 100, make one
    // stroke.
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, 100));
    for (int x = 60; x <= 260; x += 20)
        QTest::mouseMove(pad, QPoint(x, 100));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(260, 100));
    EXPECT_FALSE(pad->isEmpty());
    // changed fires at least once for the stroke.
    EXPECT_GE(changed.count(), 1);
    expectLineAt(100);

    // Moving without a pressed button draws nothing more.
    QTest::mouseMove(pad, QPoint(150, 180));
    EXPECT_EQ(exported().pixelColor(150, 180), QColor(Qt::white));

    // clear empties the pad, and the next PNG has no ink where the line was.
    pad->clear();
    EXPECT_TRUE(pad->isEmpty());
    const QImage blank = exported();
    EXPECT_EQ(blank.pixelColor(150, 100), QColor(Qt::white));
}

TEST_F(SignaturePadTest, AFingerDrawsAsTheMouseDoes)
{
    // The test owns the touch screen it makes; deleting it takes it off the system's list.
    const std::unique_ptr<QPointingDevice> owned(QTest::createTouchDevice());
    QPointingDevice* screen = owned.get();
    // The touch points go to the window with the pad as target, given in pad coordinates, as one
    // finger with id 0.
    QTest::touchEvent(&window, screen).press(0, QPoint(40, 60), pad);
    for (int x = 60; x <= 260; x += 20)
        QTest::touchEvent(&window, screen).move(0, QPoint(x, 60), pad);
    QTest::touchEvent(&window, screen).release(0, QPoint(260, 60), pad);
    EXPECT_FALSE(pad->isEmpty());
    expectLineAt(60);
}

TEST_F(SignaturePadTest, APenDrawsAsTheMouseDoes)
{
    // The primary pointing device stands in as the pen's device.
    const QPointingDevice* pen = QPointingDevice::primaryPointingDevice();
    const auto send = [&](QEvent::Type type, QPointF at, qreal pressure) {
        // Pressure is 0.5 while drawing and 0 on release. The held buttons become empty only on
        // release, as when a pen is lifted.
        QTabletEvent event(type, pen, at, pad->mapToGlobal(at), pressure, 0, 0, 0, 0, 0, Qt::KeyboardModifiers(),
                           Qt::LeftButton, type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton);
        QApplication::sendEvent(pad, &event);
    };
    send(QEvent::TabletPress, QPointF(40, 150), 0.5);
    for (int x = 60; x <= 260; x += 20)
        send(QEvent::TabletMove, QPointF(x, 150), 0.5);
    send(QEvent::TabletRelease, QPointF(260, 150), 0);
    EXPECT_FALSE(pad->isEmpty());
    expectLineAt(150);
}

} // namespace
} // namespace orlix
