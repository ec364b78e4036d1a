/*
 * Wraps Qt Multimedia for the platform camera interface: cameras() lists devices with the default
 * first, and open() builds a session for one device by id. The session wires a camera, a video
 * sink and an image capture into one capture session. Frames, errors and still pictures come back
 * through callbacks bound to a private context object, so destroying that object first cuts every
 * callback before the Qt parts are torn down. The exported C function creates the camera object
 * for the module's loader.
 */
#include "host/plugins/camera.h"

#include "host/plugins/module_entries.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImage>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

#include <new>
#include <type_traits>

namespace orlix::host {

namespace {

class MultimediaSession : public platform::CameraSession {
public:
    explicit MultimediaSession(const QCameraDevice& device)
        : _camera(device)
    {
        // The capture session only links these members; it is declared after them, so it is
        // destroyed before any of them.
        _session.setCamera(&_camera);
        _session.setVideoSink(&_sink);
        _session.setImageCapture(&_still);
    }

    ~MultimediaSession() override
    {
        // Every connection ends with the context, and with it any call still queued.
        _context.reset();
        // Stopped only after the context is gone, so no frame or error handler can run during
        // shutdown.
        _camera.stop();
    }

    void start(Frame frames, platform::Done failed) override
    {
        // The sink may report from the camera's own thread; the context moves each frame to
        // the GUI thread, where the last one is kept for a still picture taken before the
        // camera's capture is ready.
        QObject::connect(&_sink, &QVideoSink::videoFrameChanged, _context.get(),
                         [this, frames = std::move(frames)](const QVideoFrame& frame) {
                             QImage image = frame.toImage();
                             // Frames that do not convert to an image are dropped rather than
                             // passed on or kept.
                             if (image.isNull())
                                 return;
                             _last = image;
                             frames(image);
                         });
        QObject::connect(&_camera, &QCamera::errorOccurred, _context.get(),
                         [this, failed = std::move(failed)](QCamera::Error error, const QString& text) {
                             // _failed lets the failure callback fire only once per session,
                             // however many errors follow.
                             if (error == QCamera::NoError || _failed)
                                 return;
                             _failed = true;
                             failed(text.isEmpty() ? QStringLiteral("The camera stopped.") : text);
                         });
        // Started only after both connections exist, so the first frame or error is not missed.
        _camera.start();
    }

    void capture(Still done) override
    {
        if (!_still.isReadyForCapture()) {
            if (!_last.isNull())
                answerLater(std::move(done), _last, QString());
            else
                answerLater(std::move(done), QImage(), QStringLiteral("The camera has not shown a picture yet."));
            return;
        }
        // A negative id means the capture request itself failed, before any signal.
        const int id = _still.capture();
        if (id < 0) {
            const QString reason = _still.errorString();
            answerLater(std::move(done), QImage(),
                        reason.isEmpty() ? QStringLiteral("The camera could not take a picture.") : reason);
            return;
        }
        // One waiter per picture: it answers once, then its connections go with it.
        auto* waiter = new QObject(_context.get());
        auto answer = [waiter, done = std::move(done)](const QImage& image, const QString& error) {
            // Both connections hold copies of this lambda; the property on the shared waiter lets
            // only the first signal reach done.
            if (waiter->property("answered").toBool())
                return;
            waiter->setProperty("answered", true);
            waiter->deleteLater();
            done(image, error);
        };
        QObject::connect(&_still, &QImageCapture::imageCaptured, waiter, [id, answer](int taken, const QImage& image) {
            if (taken == id)
                answer(image, image.isNull() ? QStringLiteral("The camera gave an empty picture.") : QString());
        });
        QObject::connect(&_still, &QImageCapture::errorOccurred, waiter,
                         [id, answer](int taken, QImageCapture::Error, const QString& text) {
                             // A negative id marks an error not tied to one request, which also
                             // ends this wait.
                             if (taken == id || taken < 0)
                                 answer(QImage(),
                                        text.isEmpty() ? QStringLiteral("The camera could not take a picture.") : text);
                         });
    }

private:
    // Answers on a later turn, and not at all once the session is gone.
    void answerLater(Still done, const QImage& picture, const QString& error)
    {
        QMetaObject::invokeMethod(
            _context.get(), [done = std::move(done), picture, error] { done(picture, error); }, Qt::QueuedConnection);
    }

    QCamera _camera;
    QVideoSink _sink;
    QImageCapture _still;
    QMediaCaptureSession _session;
    QImage _last;
    bool _failed = false;
    std::unique_ptr<QObject> _context = std::make_unique<QObject>();
};

} // namespace

QList<platform::CameraDevice> MultimediaCamera::cameras(QString& error)
{
    error.clear();
    const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
    QList<platform::CameraDevice> found;
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        const platform::CameraDevice camera {QString::fromUtf8(device.id()), device.description(),
                                             device.position() == QCameraDevice::BackFace};
        // The system's default camera goes first; the rest keep Qt's order.
        if (device == preferred)
            found.prepend(camera);
        else
            found.append(camera);
    }
    return found;
}

std::unique_ptr<platform::CameraSession> MultimediaCamera::open(const QString& id, QString& error)
{
    for (const QCameraDevice& device : QMediaDevices::videoInputs()) {
        // Ids are matched as text, with the same conversion cameras() used, so an id from that
        // list finds its device while it stays attached.
        if (QString::fromUtf8(device.id()) == id) {
            error.clear();
            return std::make_unique<MultimediaSession>(device);
        }
    }
    error = QStringLiteral("The camera is no longer attached.");
    return nullptr;
}

} // namespace orlix::host

extern "C" Q_DECL_EXPORT orlix::platform::Camera* orlix_camera_plugin_create()
{
    // nothrow makes an allocation failure return null instead of throwing across the C boundary.
    return new (std::nothrow) orlix::host::MultimediaCamera();
}

// Fails the build if this function's signature no longer matches OrlixCameraPluginCreate.
static_assert(std::is_same_v<decltype(&orlix_camera_plugin_create), OrlixCameraPluginCreate>);
