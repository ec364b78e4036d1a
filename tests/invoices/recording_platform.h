#pragma once
// Plug-ins that record what the program hands the desktop: the print preview, the e-mail
// draft, sharing, the file chooser and the camera, each answering as a test sets it.

#include "platform/platform.h"
#include "support/recording_launcher.h"

#include <QFile>
#include <QImage>

#include <optional>

namespace orlix::testing {

struct RecordingPreview : platform::PrintPreview {
    void showPdf(QWidget*, const QByteArray& pdf, const QString& jobName, platform::Done done) override
    {
        shown = pdf;
        job = jobName;
        ++count;
        done(QString());
    }
    QByteArray shown;
    QString job;
    int count = 0;
};

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct RecordingShare : platform::Share {
    void shareFile(QWidget*, const QString& givenPath, const QString& givenMime, const QString& givenSubject,
                   const QString& givenText, Shared done) override
    {
        path = givenPath;
        mime = givenMime;
        subject = givenSubject;
        text = givenText;
        done(error, error.isEmpty() ? savedAt : QString());
    }
    QString error;
    QString savedAt; // where the copy went, as the desktop's save dialog says
    QString path, mime, subject, text;
};

struct RecordingChooser : platform::FileChooser {
    void openFile(QWidget*, const QString& title, const QStringList&, Chosen done) override
    {
        titles << title;
        done(answer);
    }
    void saveFile(QWidget*, const QString&, const QString&, const QStringList&, Chosen done) override
    {
        done(std::nullopt);
    }
    std::optional<QString> answer; // the path chosen, or nothing for a cancelled choice
    QStringList titles;
};

// Cameras as a test attaches them. A session lives from open() until the program deletes it;
// the test hands it frames and failures through session.
struct RecordingCamera : platform::Camera {
    struct Session : platform::CameraSession {
        explicit Session(RecordingCamera& owner)
            : camera(owner)
        {
            camera.session = this;
        }
        ~Session() override
        {
            camera.session = nullptr;
            ++camera.stopped;
        }
        void start(Frame frames, platform::Done failed) override
        {
            show = std::move(frames);
            fail = std::move(failed);
        }
        void capture(Still done) override
        {
            ++camera.captures;
            done(camera.still, camera.stillError);
        }
        RecordingCamera& camera;
        Frame show;
        platform::Done fail;
    };

    QList<platform::CameraDevice> cameras(QString& error) override
    {
        error = unavailable;
        return attached;
    }
    std::unique_ptr<platform::CameraSession> open(const QString& id, QString& error) override
    {
        opened << id;
        if (!openError.isEmpty()) {
            error = openError;
            return nullptr;
        }
        return std::make_unique<Session>(*this);
    }

    QList<platform::CameraDevice> attached;
    QString unavailable; // the reason no camera can be used
    QString openError;
    QImage still;       // what Take gets ...
    QString stillError; // ... or this failure
    QStringList opened;
    Session* session = nullptr; // the camera switched on, if any
    int stopped = 0;
    int captures = 0;
};

} // namespace orlix::testing
