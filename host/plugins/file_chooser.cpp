/*
 * Builds Qt's own file dialog and starts it in the remembered folder for pictures or documents. It
 * reports one chosen file, or nothing, through the callback and remembers that file's folder.
 */
#include "host/plugins/file_chooser.h"

#include "host/user_preferences.h"

#include <QDir>

namespace orlix::host {

void openFileDialog(QWidget* parent, const QString& objectName, QFileDialog::AcceptMode mode, const QString& title,
                    const QString& suggestedPath, const QStringList& nameFilters, platform::FileChooser::Chosen done)
{
    auto* dialog = new QFileDialog(parent, title);
    dialog->setObjectName(objectName);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The dialog frees itself after it closes, so nobody keeps or deletes the pointer.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(mode);
    // Opening accepts only one existing file; saving also accepts a new name.
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!nameFilters.isEmpty())
        dialog->setNameFilters(nameFilters);
    const FolderKind kind = mode == QFileDialog::AcceptOpen ? FolderKind::Pictures : FolderKind::Documents;
    const QString start = startFolder(kind);
    if (suggestedPath.isEmpty()) {
        dialog->setDirectory(start);
    } else {
        // A relative suggestedPath is resolved against the start folder, and an absolute one keeps
        // its own: "a.pdf" with start "/home/u/Documents" opens there with "a.pdf" selected, while
        // "/tmp/a.pdf" opens "/tmp".
        const QFileInfo suggested(QDir(start), suggestedPath);
        dialog->setDirectory(suggested.absolutePath());
        dialog->selectFile(suggested.fileName());
    }
    // done is called once per dialog, with nullopt on cancel or an empty selection; using the
    // dialog as context ends the connection with it.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, kind, done = std::move(done)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        if (result == QDialog::Accepted && !chosen.isEmpty()) {
            rememberFolder(kind, chosen.first());
            done(chosen.first());
        } else {
            done(std::nullopt);
        }
    });
    // open() returns at once; the answer comes through finished.
    dialog->open();
}

void DialogFileChooser::openFile(QWidget* parent, const QString& title, const QStringList& nameFilters, Chosen done)
{
    openFileDialog(parent, QString::fromLatin1(dialogName), QFileDialog::AcceptOpen, title, {}, nameFilters,
                   std::move(done));
}

void DialogFileChooser::saveFile(QWidget* parent, const QString& title, const QString& suggestedPath,
                                 const QStringList& nameFilters, Chosen done)
{
    openFileDialog(parent, QString::fromLatin1(dialogName), QFileDialog::AcceptSave, title, suggestedPath, nameFilters,
                   std::move(done));
}

QString registerFileChooserModule(platform::Registrar* registrar, PluginObjects& owned)
{
    return handOver(registrar, std::make_unique<DialogFileChooser>(), owned);
}

} // namespace orlix::host
