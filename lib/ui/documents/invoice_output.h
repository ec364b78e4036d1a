#pragma once
// Delivers a finished PDF: shown in the print preview (printed or saved from there), kept as a
// file in the shop's folder on this computer, or written to the user's private folder and
// attached to an e-mail draft, with the desktop's share as the fallback when no draft can be
// opened.

#include "platform/platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orlix {

// How an e-mail went: way is "mail" or "share", or empty with error when the document could
// not be handed over at all. mailError says why no draft was opened; sharedTo is where the
// share put its copy, when it says so.
struct EmailOutcome {
    QString way;
    QString error;
    QString mailError;
    QString sharedTo;
};

class InvoiceOutput {
public:
    explicit InvoiceOutput(const platform::Platform& platform)
        : _platform(platform)
    {
    }

    // Shows the PDF in the print preview under fileName; done runs when the preview closed,
    // with an error when it could not be shown.
    void show(QWidget* parent, const QByteArray& pdf, const QString& fileName, platform::Done done) const;

    // Writes the file and opens an e-mail draft with it; when no draft can be opened the
    // file is shared instead.
    using Sent = std::function<void(const EmailOutcome& outcome)>;
    void email(QWidget* parent, const QByteArray& pdf, const QString& fileName, const QString& body,
               const QString& subject, const QStringList& recipients, Sent done) const;

    // The user's own folder for documents on their way out (an e-mail's attachment): made
    // private (0700) under the runtime or cache location, never a shared folder. Empty with
    // the error when there is none.
    static QString privateFolder(QString& error);

    // Writes pdf whole into the private folder under fileName, readable by the user alone,
    // replacing a file of that name and never writing through a link placed there; returns
    // the full path, or nothing and the error. The file is complete on disk or not there.
    static std::optional<QString> write(const QByteArray& pdf, const QString& fileName, QString& error);

    // Keeps pdf on this computer as folder/fileName, made if need be. A name already taken
    // by another file gets a number ("Invoice-1001-2.pdf"); the same document kept again
    // stays one file. Returns the full path, or nothing and the error.
    static std::optional<QString> keep(const QByteArray& pdf, const QString& folder, const QString& fileName,
                                       QString& error);

private:
    const platform::Platform& _platform;
};

} // namespace orlix
