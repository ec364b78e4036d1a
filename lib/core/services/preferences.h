#pragma once
// The local preferences store: text and whole numbers under text keys, kept by QSettings
// (organisation "Brackenlow", application "Orlix"). Every write replaces the stored file
// as a whole (written aside, then renamed), so a crash never leaves a torn file.

#include <QString>

#include <optional>

namespace orlix {

// True when the disk that holds folder has no room for needed more bytes (and a little
// more), so that a failed write can say "the disk is full" rather than the system's words.
bool diskFull(const QString& folder, qint64 needed);

class Preferences {
public:
    // The user's own store; a file path gives a store of its own (tests, tools).
    Preferences() = default;
    explicit Preferences(QString filePath);

    struct Text {
        std::optional<QString> value; // absent when the key holds nothing
        QString error;                // empty unless the store could not be read
    };
    Text readText(const QString& key) const;
    // Empty on success; otherwise why the store could not be written.
    QString writeText(const QString& key, const QString& value);

    struct Number {
        std::optional<qint64> value; // absent when the key holds nothing
        QString error;               // why the store or the value could not be read
    };
    Number readNumber(const QString& key) const;
    QString writeNumber(const QString& key, qint64 value);

    // Where the store lives (for messages and notes).
    QString location() const;

private:
    QString _filePath;
};

} // namespace orlix
