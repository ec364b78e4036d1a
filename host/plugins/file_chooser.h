#pragma once
// File chooser: the toolkit's own file dialog, opened with open().

#include "host/plugin_modules.h"

#include <QFileDialog>

namespace orlix::host {

// Opens a file dialog and reports the choice through done, or nothing when the user cancelled.
// The dialog is Qt's rather than the desktop's, so that it behaves the same everywhere and
// tests can find it by objectName and press its buttons. Opening takes a picture and starts in
// the pictures folder, saving keeps a document and starts in the documents folder: each in
// the folder last chosen for its kind instead, once there is one. A suggestedPath with a
// folder of its own opens there; a bare name is suggested in the start folder.
void openFileDialog(QWidget* parent, const QString& objectName, QFileDialog::AcceptMode mode, const QString& title,
                    const QString& suggestedPath, const QStringList& nameFilters, platform::FileChooser::Chosen done);

class DialogFileChooser : public platform::FileChooser {
public:
    static constexpr const char* dialogName = "fileChooserDialog";

    void openFile(QWidget* parent, const QString& title, const QStringList& nameFilters, Chosen done) override;
    void saveFile(QWidget* parent, const QString& title, const QString& suggestedPath, const QStringList& nameFilters,
                  Chosen done) override;
};

QString registerFileChooserModule(platform::Registrar* registrar, PluginObjects& owned);

} // namespace orlix::host
