#pragma once
// One running copy per user. Two copies would share the preferences file and its document
// numbers, so a second start asks the running copy to bring its window forward and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace orlix::host {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // folder: where the lock and the socket live, a folder of the user's own (by default the
    // user's runtime folder).
    explicit SingleInstance(const QString& folder = defaultFolder(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other copy runs for this user: this one then holds the lock until it ends
    // (a copy that was killed leaves a lock that the next start takes over) and listens for
    // later starts.
    bool claim();
    // Asks the running copy to bring its window forward; true when it took the request.
    bool askRunningCopyToShow(int timeoutMs = 3000) const;

    static QString defaultFolder();

Q_SIGNALS:
    // Another start asked for the window.
    void showRequested();

private:
    void onConnection();

    QString _socketPath;
    QLockFile _lock;
    QLocalServer _server;
};

} // namespace orlix::host
