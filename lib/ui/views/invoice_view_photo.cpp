// The invoice view's photo step: the computer's camera when it has one (a live picture and
// Take), a picture chosen from a file otherwise.
#include "views/invoice_view.h"

#include "qt_text.h"
#include "theme.h"
#include "views/invoice_view_parts.h"
#include "widgets/buttons.h"
#include "widgets/camera_preview.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace orlix {

namespace {

// A photo ID is kept as a camera app delivers it: a JPEG of quality 70, at most this many
// pixels on its longer side, whether it was taken or chosen from a file.
constexpr int photoLongestSide = 1600;
constexpr int photoQuality = 70;

// A picture kept as the photo ID: a JPEG of quality 70, at most photoLongestSide pixels on
// its longer side. Empty when it cannot be encoded.
QByteArray photoBytes(QImage image)
{
    if (std::max(image.width(), image.height()) > photoLongestSide)
        image = image.scaled(photoLongestSide, photoLongestSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", photoQuality))
        return QByteArray();
    return bytes;
}

// The picture bytes of a chosen file, or nothing and why not.
std::optional<QByteArray> photoFromFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    const QImage image = QImage::fromData(file.readAll());
    if (image.isNull()) {
        error = QStringLiteral("%1 is not a picture.").arg(path);
        return std::nullopt;
    }
    QByteArray bytes = photoBytes(image);
    if (bytes.isEmpty()) {
        error = QStringLiteral("Could not read %1 as a picture.").arg(path);
        return std::nullopt;
    }
    return bytes;
}

// text as a sentence, ending in a full stop, to be followed by another.
QString sentence(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

// The camera a photo ID is taken with: the first rear camera, else the system's default.
const platform::CameraDevice& preferredCamera(const QList<platform::CameraDevice>& cameras)
{
    for (const platform::CameraDevice& camera : cameras) {
        if (camera.rear)
            return camera;
    }
    return cameras.front();
}

} // namespace

using namespace invoice_parts;

void InvoiceView::buildPhoto(QWidget* page)
{
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(10);

    _photoWaiting = new QWidget(page);
    auto* waiting = new QVBoxLayout(_photoWaiting);
    auto* progress = new QProgressBar(_photoWaiting);
    progress->setRange(0, 0);
    progress->setTextVisible(false);
    waiting->addWidget(progress);
    _photoWaitingText = new QLabel(_photoWaiting);
    _photoWaitingText->setObjectName(QStringLiteral("photo-waiting"));
    _photoWaitingText->setAlignment(Qt::AlignCenter);
    waiting->addWidget(_photoWaitingText);
    column->addWidget(_photoWaiting);

    _photoLive = new QWidget(page);
    auto* live = new QVBoxLayout(_photoLive);
    live->setContentsMargins(0, 0, 0, 0);
    live->setSpacing(10);
    live->addWidget(heading(_photoLive, QStringLiteral("Photo ID"), "photo-live-heading"));
    _cameraPreview = new CameraPreview(_photoLive);
    _cameraPreview->setObjectName(QStringLiteral("photo-live"));
    _cameraPreview->setFixedHeight(220);
    live->addWidget(_cameraPreview);
    QHBoxLayout* liveRow = buttonRow(live);
    QPushButton* choose = dialogButton(_photoLive, QStringLiteral("Choose a picture…"), theme::grey);
    choose->setObjectName(QStringLiteral("photo-choose"));
    connect(choose, &QPushButton::clicked, this, [this] {
        stopCamera();
        choosePicture(QString());
    });
    _takeButton = dialogButton(_photoLive, QStringLiteral("Take"), theme::blue);
    _takeButton->setObjectName(QStringLiteral("photo-take"));
    connect(_takeButton, &QPushButton::clicked, this, &InvoiceView::takePicture);
    liveRow->addWidget(choose, 1);
    liveRow->addWidget(_takeButton, 1);
    QPushButton* liveSkip = textButton(_photoLive, QStringLiteral("Skip Photo"), "photo-live-skip");
    connect(liveSkip, &QPushButton::clicked, this, [this] { withoutPhoto(QString()); });
    live->addWidget(liveSkip, 0, Qt::AlignCenter);
    column->addWidget(_photoLive);

    _photoShown = new QWidget(page);
    auto* shown = new QVBoxLayout(_photoShown);
    shown->setContentsMargins(0, 0, 0, 0);
    shown->setSpacing(10);
    shown->addWidget(heading(_photoShown, QStringLiteral("Photo ID Captured"), "photo-heading"));
    _photoPicture = new QLabel(_photoShown);
    _photoPicture->setObjectName(QStringLiteral("photo-picture"));
    _photoPicture->setFixedHeight(220);
    _photoPicture->setAlignment(Qt::AlignCenter);
    shown->addWidget(_photoPicture);
    QHBoxLayout* row = buttonRow(shown);
    QPushButton* retake = dialogButton(_photoShown, QStringLiteral("Retake"), theme::red);
    retake->setObjectName(QStringLiteral("photo-retake"));
    connect(retake, &QPushButton::clicked, this, &InvoiceView::launchCamera);
    QPushButton* accept = dialogButton(_photoShown, QStringLiteral("Accept"), theme::green);
    accept->setObjectName(QStringLiteral("photo-accept"));
    connect(accept, &QPushButton::clicked, this, [this] { _workflow->photoDone(_photo); });
    row->addWidget(retake, 1);
    row->addWidget(accept, 1);
    QPushButton* skip = textButton(_photoShown, QStringLiteral("Skip Photo"), "photo-skip");
    connect(skip, &QPushButton::clicked, this, [this] { _workflow->photoDone(std::nullopt); });
    shown->addWidget(skip, 0, Qt::AlignCenter);
    column->addWidget(_photoShown);
    column->addStretch(1);
}

void InvoiceView::showPhotoPanel(QWidget* panel)
{
    for (QWidget* each : {_photoWaiting, _photoLive, _photoShown})
        each->setVisible(each == panel);
}

// The photo step: the computer's camera when it has one (a live picture and Take), a picture
// chosen from a file otherwise (a scan of the ID, or a photo taken beforehand).
void InvoiceView::launchCamera()
{
    stopCamera();
    _photo.reset();
    _photoWaitingText->setText(QStringLiteral("Opening camera…"));
    showPhotoPanel(_photoWaiting);
    // Looking for cameras may load the multimedia libraries: the waiting page is drawn first.
    QTimer::singleShot(0, this, &InvoiceView::openCamera);
}

void InvoiceView::openCamera()
{
    if (step() != Step::Photo)
        return;
    platform::Camera* camera = desktop().camera;
    QString error;
    const QList<platform::CameraDevice> cameras = camera ? camera->cameras(error) : QList<platform::CameraDevice>();
    if (cameras.isEmpty()) {
        choosePicture(error.isEmpty() ? QStringLiteral("No camera was found on this computer.") : error);
        return;
    }
    _camera = camera->open(preferredCamera(cameras).id, error);
    ++_cameraRun;
    if (!_camera) {
        withoutPhoto(error);
        return;
    }
    _cameraPreview->clear();
    _takeButton->setEnabled(false);
    showPhotoPanel(_photoLive);
    _camera->start(
        [this](const QImage& frame) {
            _cameraPreview->setFrame(frame);
            if (!_takeButton->isEnabled()) {
                _takeButton->setEnabled(true);
                _takeButton->setFocus();
            }
        },
        [this, run = _cameraRun](const QString& failure) {
            onCameraAnswer(run, [this, failure] { withoutPhoto(failure); });
        });
}

// The session is ended on a later turn, not from inside its own call, and only if the one
// that answered is still switched on.
void InvoiceView::onCameraAnswer(int run, std::function<void()> answer)
{
    QMetaObject::invokeMethod(
        this,
        [this, run, answer = std::move(answer)] {
            if (_camera && _cameraRun == run)
                answer();
        },
        Qt::QueuedConnection);
}

void InvoiceView::takePicture()
{
    if (!_camera || !_takeButton->isEnabled())
        return;
    _takeButton->setEnabled(false);
    _camera->capture([this, run = _cameraRun](const QImage& picture, const QString& error) {
        onCameraAnswer(run, [this, picture, error] {
            if (picture.isNull()) {
                withoutPhoto(error);
                return;
            }
            const QByteArray bytes = photoBytes(picture);
            if (bytes.isEmpty()) {
                withoutPhoto(QStringLiteral("The camera's picture could not be kept."));
                return;
            }
            stopCamera();
            showPhoto(bytes);
        });
    });
}

void InvoiceView::stopCamera()
{
    _camera.reset();
}

// noCamera says why there is no camera; empty when the user left the camera to choose a file,
// in which case cancelling the choice goes back to the camera.
void InvoiceView::choosePicture(const QString& noCamera)
{
    platform::FileChooser* chooser = desktop().fileChooser;
    if (!chooser) {
        withoutPhoto(noCamera.isEmpty()
                         ? QStringLiteral("No picture chooser is available on this computer.")
                         : QStringLiteral("%1 No picture chooser is available either.").arg(sentence(noCamera)));
        return;
    }
    _photoWaitingText->setText(QStringLiteral("Choose a picture of the ID…"));
    showPhotoPanel(_photoWaiting);
    chooser->openFile(this, QStringLiteral("Choose a picture…"),
                      {QStringLiteral("Pictures (*.jpg *.jpeg *.png *.bmp *.webp *.tif *.tiff)")},
                      [self = QPointer<InvoiceView>(this), noCamera](const std::optional<QString>& path) {
                          if (!self || self->step() != Step::Photo)
                              return;
                          if (!path) {
                              if (noCamera.isEmpty())
                                  self->launchCamera();
                              else
                                  self->withoutPhoto(
                                      QStringLiteral("%1 No picture was chosen.").arg(sentence(noCamera)));
                              return;
                          }
                          QString error;
                          const std::optional<QByteArray> photo = photoFromFile(*path, error);
                          if (!photo) {
                              self->withoutPhoto(error);
                              return;
                          }
                          self->showPhoto(*photo);
                      });
}

// The camera or the picture failed (failure says why) or the user went on without a photo
// (failure empty): the document is made with the signature alone.
void InvoiceView::withoutPhoto(const QString& failure)
{
    stopCamera();
    if (!failure.isEmpty())
        alert(QStringLiteral("Camera Error"), failure);
    _workflow->photoDone(std::nullopt);
}

void InvoiceView::showPhoto(const QByteArray& photo)
{
    _photo = photo;
    const QImage image = QImage::fromData(photo);
    _photoPicture->setPixmap(QPixmap::fromImage(
        image.scaled(QSize(440, 220) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    showPhotoPanel(_photoShown);
}

} // namespace orlix
