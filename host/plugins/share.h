#pragma once
// Sharing, desktop form: the user chooses in a save dialog where a copy of the file goes.

#include "host/plugin_modules.h"

namespace orlix::host {

class SaveCopyShare : public platform::Share {
public:
    static constexpr const char* dialogName = "shareSaveDialog";

    void shareFile(QWidget* parent, const QString& path, const QString& mimeType, const QString& subject,
                   const QString& text, Shared done) override;
};

// Writes a copy of source at target, replacing what target held only once the copy is
// complete; the error text when it fails.
QString copyReplacing(const QString& source, const QString& target);

QString registerShareModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
