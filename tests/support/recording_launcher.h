#pragma once
// A launcher that records what the program asks the desktop to open: addresses, and the e-mail
// draft with its attachment as it was when the draft was opened; addresses and the draft answer
// as a test sets them.

#include "platform/platform.h"

#include <QFile>
#include <QUrl>

#include <optional>
#include <vector>

namespace orlix::testing {

struct RecordingLauncher : platform::Launcher {
    void openUrl(const QUrl& url, platform::Done done) override
    {
        opened.push_back(url);
        done(urlError);
    }
    void composeEmail(const platform::EmailDraft& given, platform::Done done) override
    {
        draft = given;
        QFile file(given.attachmentPath);
        attachmentWhenOpened = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        done(error);
    }
    std::vector<QUrl> opened;
    QString urlError; // what opening an address answers (no browser, say)
    QString error;    // what the draft answers
    std::optional<platform::EmailDraft> draft;
    QByteArray attachmentWhenOpened;
};

} // namespace orlix::testing
