#pragma once
// Delivers a finished PDF: shown in the print preview (printed or saved from there), or
// written to the temporary folder and attached to an e-mail draft, with the desktop's share
// as the fallback when no draft can be opened.

#include "platform/platform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orlix {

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
    // file is shared instead. done gets "mail" or "share", or an error (the file could not be
    // written, or sharing failed too).
    using Sent = std::function<void(const QString& way, const QString& error)>;
    void email(QWidget* parent, const QByteArray& pdf, const QString& fileName, const QString& body,
               const QString& subject, const QStringList& recipients, Sent done) const;

    // Writes pdf whole into the temporary folder under fileName, replacing a file of that
    // name; returns the full path, or nothing and the error. The file is complete on disk or
    // not there at all.
    static std::optional<QString> write(const QByteArray& pdf, const QString& fileName, QString& error);

private:
    const platform::Platform& _platform;
};

} // namespace orlix
