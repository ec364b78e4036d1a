#pragma once
// A white pad the customer signs on with the mouse, a pen or a finger: black strokes 3
// pixels wide, exported as a PNG on white.

#include <QByteArray>
#include <QPolygonF>
#include <QWidget>

#include <vector>

class QTabletEvent;
class QTouchEvent;

namespace orlix {

class SignaturePad : public QWidget {
    Q_OBJECT
public:
    static constexpr double strokeWidth = 3;

    explicit SignaturePad(QWidget* parent);

    bool isEmpty() const { return _strokes.empty(); }
    void clear();
    // The strokes drawn black on white at the pad's size (in device pixels).
    QByteArray toPng() const;

    QSize sizeHint() const override { return {360, 220}; }

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;

private:
    void begin(const QPointF& at);
    void extend(const QPointF& at);
    void end();
    void paintStrokes(QPainter& painter) const;

    std::vector<QPolygonF> _strokes;
    bool _drawing = false;
};

} // namespace orlix
