#pragma once
// What the host remembers for the user between starts, kept in the application's own
// preferences file (organization "Brackenlow", application "Orlix"): the window's place and
// the folders the file dialogs last opened in.

#include <QSettings>
#include <QString>

#include <memory>

namespace orlix::host {

// The user's preferences file, read afresh: the application writes to it as well.
std::unique_ptr<QSettings> openUserPreferences();

// The file holds the shop's business data: one made by the host is the user's alone (0600, in
// folders of 0700), as the application makes it; later writes keep the permissions they find.
// Call before the first write.
void makeOwnerOnly(const QSettings& store);

// The two kinds of file a dialog asks for: a picture is opened (a scanned ID), a document is
// saved (a PDF, a copy to pass on). Each kind remembers its own last folder.
enum class FolderKind { Pictures, Documents };

// Where a dialog of kind opens: the folder last used for it while it still exists, else the
// user's pictures or documents folder, else the home folder.
QString startFolder(FolderKind kind);
// Remembers the folder of chosenFile for the next dialog of kind.
void rememberFolder(FolderKind kind, const QString& chosenFile);

} // namespace orlix::host
