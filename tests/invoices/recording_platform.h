#pragma once
// Plug-ins that record what the program hands the desktop: the print preview, the e-mail
// draft, sharing and the file chooser, each answering as a test sets it.

#include "platform/platform.h"

#include <QFile>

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

struct RecordingLauncher : platform::Launcher {
    void openUrl(const QUrl&, platform::Done done) override { done(QStringLiteral("not used here")); }
    void composeEmail(const platform::EmailDraft& given, platform::Done done) override
    {
        draft = given;
        attachmentWhenOpened = readAll(given.attachmentPath);
        done(error);
    }
    QString error; // what the draft answers
    std::optional<platform::EmailDraft> draft;
    QByteArray attachmentWhenOpened;
};

struct RecordingShare : platform::Share {
    void shareFile(QWidget*, const QString& givenPath, const QString& givenMime, const QString& givenSubject,
                   const QString& givenText, platform::Done done) override
    {
        path = givenPath;
        mime = givenMime;
        subject = givenSubject;
        text = givenText;
        done(error);
    }
    QString error;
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

} // namespace orlix::testing
