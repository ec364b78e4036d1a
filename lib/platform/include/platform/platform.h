#pragma once
// The seven services the application takes from the desktop: the host program supplies
// the real ones, tests supply recording ones. The application reaches the operating
// system only through a Platform instance handed to it; it owns none of the plug-ins.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QWidget;

namespace orlix::platform {

// Empty text means success; otherwise a message fit to show the user.
using Done = std::function<void(const QString& error)>;

class Plugin {
public:
    virtual ~Plugin() = default;
    // The registrar name this plug-in belongs to (one of the kind names below).
    virtual const char* kind() const = 0;
};

namespace kinds {
inline constexpr const char* fileChooser = "file_chooser";
inline constexpr const char* secretStore = "secret_store";
inline constexpr const char* permissions = "permissions";
inline constexpr const char* printing = "printing";
inline constexpr const char* share = "share";
inline constexpr const char* launcher = "url_launcher";
inline constexpr const char* camera = "camera";
} // namespace kinds

class FileChooser : public Plugin {
public:
    const char* kind() const override { return kinds::fileChooser; }
    // Calls done with the chosen path, or nothing when the user cancelled.
    using Chosen = std::function<void(const std::optional<QString>& path)>;
    virtual void openFile(QWidget* parent, const QString& title, const QStringList& nameFilters, Chosen done) = 0;
    virtual void saveFile(QWidget* parent, const QString& title, const QString& suggestedPath,
                          const QStringList& nameFilters, Chosen done) = 0;
};

// The operating system's protected store. Never falls back to plain text.
class SecretStore : public Plugin {
public:
    const char* kind() const override { return kinds::secretStore; }
    virtual void write(const QString& key, const QByteArray& secret, Done done) = 0;
    // A key that holds nothing gives no secret and no error.
    using Read = std::function<void(const std::optional<QByteArray>& secret, const QString& error)>;
    virtual void read(const QString& key, Read done) = 0;
    // Removing a key that holds nothing succeeds.
    virtual void remove(const QString& key, Done done) = 0;
};

class Permissions : public Plugin {
public:
    const char* kind() const override { return kinds::permissions; }
    enum class Permission { Camera, Photos, Storage };
    virtual void request(Permission permission, std::function<void(bool granted)> done) = 0;
};

// Shows a finished PDF in a print preview; what is printed is the PDF as given.
class PrintPreview : public Plugin {
public:
    const char* kind() const override { return kinds::printing; }
    // done runs when the user has closed the preview (printed or not).
    virtual void showPdf(QWidget* parent, const QByteArray& pdf, const QString& jobName, Done done) = 0;
};

// The desktop form of sharing a file: the user picks where a copy of it goes.
class Share : public Plugin {
public:
    const char* kind() const override { return kinds::share; }
    // done gets an error text when the copy failed; a cancelled choice counts as an error
    // ("Sharing was cancelled.") so that the caller can offer another way. On success copy is
    // where the copy was saved, when the desktop's form of sharing saved one (else empty).
    using Shared = std::function<void(const QString& error, const QString& copy)>;
    virtual void shareFile(QWidget* parent, const QString& path, const QString& mimeType, const QString& subject,
                           const QString& text, Shared done) = 0;
};

struct EmailDraft {
    QString subject;
    QStringList recipients;
    QString body;           // plain text
    QString attachmentPath; // one attachment, or empty
};

class Launcher : public Plugin {
public:
    const char* kind() const override { return kinds::launcher; }
    virtual void openUrl(const QUrl& url, Done done) = 0;
    virtual void composeEmail(const EmailDraft& draft, Done done) = 0;
};

struct CameraDevice {
    QString id;   // what open() takes
    QString name; // as the system names it, for the user
    bool rear = false;
};

// One camera switched on: live pictures for a view and still pictures on request. Deleting
// the session switches the camera off; no callback runs after that.
class CameraSession {
public:
    virtual ~CameraSession() = default;
    using Frame = std::function<void(const QImage& frame)>;
    // frames gets every live picture on the GUI thread; failed runs once if the camera stops
    // on its own (unplugged, taken by another program, refused).
    virtual void start(Frame frames, Done failed) = 0;
    // One still picture: done gets it, or a null image and the reason, once.
    using Still = std::function<void(const QImage& picture, const QString& error)>;
    virtual void capture(Still done) = 0;
};

class Camera : public Plugin {
public:
    const char* kind() const override { return kinds::camera; }
    // The cameras attached now, the system's default first. Empty with an empty error when
    // none is attached; empty with the reason when the computer's cameras cannot be used.
    virtual QList<CameraDevice> cameras(QString& error) = 0;
    // Null with the reason in error when that camera cannot be opened.
    virtual std::unique_ptr<CameraSession> open(const QString& id, QString& error) = 0;
};

// Hands one plug-in to the application. The host asks the engine for the registrar of
// each kind and passes it to the module that provides that kind.
class Registrar {
public:
    virtual ~Registrar() = default;
    virtual const char* name() const = 0;
    // False when the plug-in is not of this registrar's kind.
    virtual bool registerPlugin(Plugin* plugin) = 0;
};

// The plug-ins in force; any of them may be missing when its module failed to start.
struct Platform {
    FileChooser* fileChooser = nullptr;
    SecretStore* secretStore = nullptr;
    Permissions* permissions = nullptr;
    PrintPreview* printPreview = nullptr;
    Share* share = nullptr;
    Launcher* launcher = nullptr;
    Camera* camera = nullptr;

    // Stores the plug-in in the slot of its kind; false for an unknown kind.
    bool install(Plugin* plugin);
};

} // namespace orlix::platform
