/*
 * Records a signature as a list of strokes, each a polyline, fed from mouse, tablet and touch
 * input through begin, extend and end. begin starts a stroke and sets _drawing, extend adds points
 * only while drawing, and end stops drawing. changed is emitted when a stroke starts and on clear,
 * not for each point. paintEvent draws the frame, the hint, the focus ring and the strokes; toPng
 * paints only the strokes on white at device resolution and encodes them.
 */
#include "widgets/signature_pad.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>

namespace orlix {

SignaturePad::SignaturePad(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("signature-pad"));
    setAttribute(Qt::WA_AcceptTouchEvents);
    // The opaque-paint attribute holds because paintEvent first fills the whole rect white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumHeight(220);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SignaturePad::clear()
{
    _strokes.clear();
    _drawing = false;
    update();
    emit changed();
}

void SignaturePad::begin(const QPointF& at)
{
    _strokes.push_back(QPolygonF {at});
    _drawing = true;
    update();
    emit changed();
}

void SignaturePad::extend(const QPointF& at)
{
    // Moves with no press before them, as after end, are ignored.
    if (!_drawing || _strokes.empty())
        return;
    _strokes.back() << at;
    update();
}

void SignaturePad::end()
{
    _drawing = false;
}

void SignaturePad::paintStrokes(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, strokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    for (const QPolygonF& stroke : _strokes) {
        // A one-point stroke is drawn as a dot rather than as a polyline.
        if (stroke.size() == 1)
            painter.drawPoint(stroke.front()); // a tap leaves a dot
        else
            painter.drawPolyline(stroke);
    }
}

void SignaturePad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The frame and the hint are the pad's, not the signature's: the PNG holds strokes only.
    painter.setPen(QColor(0xBD, 0xBD, 0xBD));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (_strokes.empty()) {
        painter.setPen(QColor(0x9E, 0x9E, 0x9E));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Sign here"));
    }
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0x0B, 0x3D, 0x91), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    paintStrokes(painter);
}

QByteArray SignaturePad::toPng() const
{
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels: a 360×220 pad at ratio 2 gives 720×440, and the ratio set on the
    // image keeps the stroke coordinates in widget units.
    QImage image(size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        paintStrokes(painter);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

void SignaturePad::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        begin(event->position());
}

void SignaturePad::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        extend(event->position());
}

void SignaturePad::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        end();
}

void SignaturePad::tabletEvent(QTabletEvent* event)
{
    switch (event->type()) {
    case QEvent::TabletPress: begin(event->position()); break;
    case QEvent::TabletMove:
        if (event->pressure() > 0 || _drawing)
            extend(event->position());
        break;
    case QEvent::TabletRelease: end(); break;
    default: break;
    }
    event->accept(); // the pen draws once, not again as a mouse
}

bool SignaturePad::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd: {
        auto* touch = static_cast<QTouchEvent*>(event);
        // The first finger writes; a second one on the pad is ignored.
        if (!touch->points().isEmpty()) {
            const QEventPoint& point = touch->points().front();
            // Pressed, Updated and Released map onto begin, extend and end; a finger held still
            // changes nothing.
            if (point.state() == QEventPoint::Pressed)
                begin(point.position());
            else if (point.state() == QEventPoint::Updated)
                extend(point.position());
            else if (point.state() == QEventPoint::Released)
                end();
        }
        // Accepting TouchBegin, even one with no points, keeps the rest of that touch sequence
        // coming to this widget.
        event->accept();
        return true;
    }
    default: return QWidget::event(event);
    }
}

} // namespace orlix
