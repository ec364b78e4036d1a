// The invoice view's photo step: the computer's camera when it has one (a live picture and
// Take), a picture chosen from a file otherwise.
#include "views/invoice_view.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "theme.h"
#include "views/invoice_view_parts.h"
#include "widgets/buttons.h"
#include "widgets/camera_preview.h"
#include "widgets/plain_label.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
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

// Pictures up to this size are read whatever their format: a 48-megapixel photo, an A4 page
// scanned at 600 dpi (35 megapixels), with room to spare.
constexpr qint64 largestPhotoPixels = 150'000'000;

// Lets a picture be read that needs more memory than the toolkit allows an image by default,
// for as long as it is read.
class AllocationAllowance {
public:
    explicit AllocationAllowance(int megabytes)
        : _before(QImageReader::allocationLimit())
    {
        if (_before > 0 && megabytes > _before)
            QImageReader::setAllocationLimit(megabytes);
    }
    ~AllocationAllowance() { QImageReader::setAllocationLimit(_before); }
    AllocationAllowance(const AllocationAllowance&) = delete;
    AllocationAllowance& operator=(const AllocationAllowance&) = delete;

private:
    int _before;
};

// The picture bytes of a chosen file, or nothing and why not. The picture is scaled down while
// it is decoded, so a photo of many megapixels never exists at full size in memory; a format
// that decodes whole first is allowed the memory that takes.
std::optional<QByteArray> photoFromFile(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Could not read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QImageReader reader(&file);
    const QSize size = reader.size();
    int megabytes = 0;
    if (size.isValid()) {
        if (std::max(size.width(), size.height()) > photoLongestSide)
            reader.setScaledSize(size.scaled(photoLongestSide, photoLongestSide, Qt::KeepAspectRatio));
        const qint64 pixels = qint64(size.width()) * size.height();
        if (pixels <= largestPhotoPixels)
            megabytes = int(pixels * 4 / (1024 * 1024)) + 1; // four bytes a pixel, as decoded
    }
    QImage image;
    {
        const AllocationAllowance allowance(megabytes);
        image = reader.read();
    }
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
    _photoWaitingText = plainLabel(_photoWaiting);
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
    _cameraPreview->setAccessibleName(t("a11yCameraPicture"));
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
    _photoPicture = plainLabel(_photoShown);
    _photoPicture->setObjectName(QStringLiteral("photo-picture"));
    _photoPicture->setFixedHeight(220);
    _photoPicture->setAccessibleName(t("a11yPhotoId"));
    _photoPicture->setAccessibleDescription(t("a11yPhotoNone"));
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
    _photoPicture->setAccessibleDescription(t("a11yPhotoNone"));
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
    _cameraPreview->setAccessibleDescription(t("a11yCameraWaiting"));
    _takeButton->setEnabled(false);
    showPhotoPanel(_photoLive);
    _camera->start(
        [this](const QImage& frame) {
            _cameraPreview->setFrame(frame);
            if (!_takeButton->isEnabled()) {
                _cameraPreview->setAccessibleDescription(t("a11yCameraShowing"));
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
                              // Cancelled: back to the camera, or on without a photo where
                              // there is none. Nothing failed, so nothing is reported.
                              if (noCamera.isEmpty())
                                  self->launchCamera();
                              else
                                  self->withoutPhoto(QString());
                              return;
                          }
                          QString error;
                          const std::optional<QByteArray> photo = photoFromFile(*path, error);
                          if (!photo) {
                              self->pictureNotRead(error, noCamera);
                              return;
                          }
                          self->showPhoto(*photo);
                      });
}

// A chosen file could not be read as a picture: the clerk chooses another or goes on without
// a photo, never loses the ID unawares.
void InvoiceView::pictureNotRead(const QString& error, const QString& noCamera)
{
    if (!_environment.dialog) {
        withoutPhoto(error);
        return;
    }
    const QPointer<InvoiceView> self(this);
    const auto inPhotoStep = [self] { return self && self->step() == Step::Photo; };
    _environment.dialog(t("photoNotReadTitle"),
                        qtText(orlix::tr(_inputs.language, "photoNotRead", {{"error", error.toStdString()}})),
                        {{t("photoChooseAnother"), theme::blue,
                          [self, inPhotoStep, noCamera] {
                              if (inPhotoStep())
                                  self->choosePicture(noCamera);
                          },
                          QStringLiteral("photo-choose-another")},
                         {t("photoSkip"), theme::grey,
                          [self, inPhotoStep] {
                              if (inPhotoStep())
                                  self->withoutPhoto(QString());
                          },
                          QStringLiteral("photo-not-read-skip")}},
                        -1);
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
    _photoPicture->setAccessibleDescription(t("a11yPhotoTaken"));
    showPhotoPanel(_photoShown);
}

} // namespace orlix
