/*
 * Keeps the latest camera frame; setFrame and clear only store it and schedule a repaint, and
 * paintEvent fills black, then draws the note or the frame.
 */
#include "widgets/camera_preview.h"

#include <QPainter>

namespace orlix {

CameraPreview::CameraPreview(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CameraPreview::setFrame(const QImage& frame)
{
    _frame = frame;
    update();
}

void CameraPreview::clear()
{
    _frame = QImage();
    update();
}

void CameraPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (_frame.isNull()) {
        painter.setPen(QColor(255, 255, 255, 180));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Waiting for the camera…"));
        return;
    }
    // A 640×480 frame in a 360×220 widget scales to about 293×220, centred with 33 pixels on
    // either side.
    const QSizeF fitted = QSizeF(_frame.size()).scaled(QSizeF(size()), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, _frame);
}

} // namespace orlix
