#pragma once
// The camera's live picture: the latest frame scaled to fit, centred on black, or a short
// note while the camera has shown nothing yet.

#include <QImage>
#include <QWidget>

namespace orlix {

class CameraPreview : public QWidget {
    Q_OBJECT
public:
    explicit CameraPreview(QWidget* parent);

    void setFrame(const QImage& frame);
    // Forgets the last frame and shows the note again.
    void clear();
    bool hasFrame() const { return !_frame.isNull(); }

    QSize sizeHint() const override { return {360, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage _frame;
};

} // namespace orlix
