#pragma once
// The shop's counter scale on a serial or USB-serial port: opens the port with the
// settings, asks the scale in its protocol (or finds the protocol by trying each in turn)
// and reads one weight, a steady one for a weight field or whatever it shows for a test.
// Nothing blocks: the port's signals and timers drive every step, and a read can be
// cancelled at any moment. The port is open only while a read runs, so a scale unplugged
// between reads is simply found again.

#include "models/scale_reading.h"

#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orlix {

struct ScaleSettings {
    QString port; // "/dev/ttyUSB0", or any path typed (a pseudo-terminal is not listed)
    ScaleProtocol protocol = ScaleProtocol::automatic;
    qint32 baudRate = 9600;
    int dataBits = 8;
    QString parity = QStringLiteral("none"); // "none", "even", "odd"
    int stopBits = 1;
    std::chrono::milliseconds wait {5000}; // how long a weight may take to settle

    bool configured() const { return !port.isEmpty(); }
};

// Why a read gave no weight; the window says it in words.
enum class ScaleError {
    permission,  // the port exists, this user may not open it (not in the "dialout" group)
    notFound,    // no such port
    cannotOpen,  // any other reason the port did not open (detail: the system's words)
    gone,        // the port failed while open: cable pulled, scale switched off
    noAnswer,    // nothing came back in time (or no protocol answered)
    unsteady,    // the weight did not settle within the wait
    overload,    // more than the scale can weigh
    underload,   // below the scale's zero
    scaleError,  // the scale answered with an error of its own
    garbage,     // the scale answers, but not in a form that can be read
    unknownUnit, // a unit the calculator cannot hold (detail: its name)
};

// The failure in words of language, as the window shows it (detail: the port, the system's
// reason or the unit's name).
QString scaleErrorText(std::string_view language, ScaleError error, const QString& detail);
// A reading as the setup's test shows it: "12.345 g", and a note when it is not steady.
QString scaleReadingText(std::string_view language, const ScaleReading& reading);

// The settings as the settings map holds them ("scalePort", "scaleProtocol", ...): an unknown
// protocol name counts as automatic, the wait is in seconds.
ScaleSettings scaleSettingsOf(const std::string& port, const std::string& protocol, double baud, double dataBits,
                              const std::string& parity, double stopBits, double waitSeconds);

class ScaleService : public QObject {
    Q_OBJECT
public:
    explicit ScaleService(QObject* parent = nullptr);
    ~ScaleService() override;

    // The ports the system lists (a typed path is always accepted besides).
    static QStringList availablePorts();

    // Reads one weight: a steady one when steady is set, otherwise the first reading the scale
    // gives (stable or not), as the setup's test shows it. Ends with weighed() or failed();
    // ignored while a read runs.
    void read(const ScaleSettings& settings, bool steady = true);
    // Ends the running read without a signal.
    void cancel();
    bool busy() const { return _busy; }
    // The protocol automatic detection found on the port last read, if any.
    std::optional<ScaleProtocol> detected() const { return _detected; }

    // How long one request may go unanswered before it is sent again, how long each protocol
    // is given when detecting, and the gap between requests while the weight settles.
    std::chrono::milliseconds answerTime {1000};
    std::chrono::milliseconds probeTime {700};
    std::chrono::milliseconds pollGap {150};

signals:
    void weighed(const orlix::ScaleReading& reading);
    void failed(orlix::ScaleError error, const QString& detail);
    // The scale answered but the weight has not settled yet.
    void settling();

private:
    void startReading();
    void nextProbe();
    void sendRequest();
    void onReadyRead();
    void onLine(const ScaleLineSplitter::Line& line);
    void onAnswerTimeout();
    void onDeadline();
    void finish();
    void fail(ScaleError error, const QString& detail = QString());

    QSerialPort _port;
    ScaleLineSplitter _splitter;
    QTimer _answerTimer;
    QTimer _pollTimer;
    QTimer _deadline;
    ScaleSettings _settings;
    bool _steady = true;
    bool _busy = false;
    ScaleProtocol _protocol = ScaleProtocol::mtSics; // the one spoken in this read
    bool _probing = false;
    int _probe = 0;
    std::optional<ScaleProtocol> _detected;
    QString _detectedPort;
    bool _answered = false; // a reading came, steady or not
    bool _sawGarbage = false;
    int _garbageInRow = 0;
};

} // namespace orlix
