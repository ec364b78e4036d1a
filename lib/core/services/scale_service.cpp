/*
 * Reads one weight from a serial scale and reports it through the weighed or failed signal,
 * emitting settling while the scale is still moving. read opens the port and picks the protocol:
 * the one set, the one detected earlier on the same port, or else each entry of probeOrder in turn
 * until one gives a readable line. Incoming bytes are split into lines and read by the current
 * protocol. A polled protocol is asked again after pollGap or when an answer is late, and the
 * deadline ends the wait. Every outcome, cancel included, goes through finish, which stops the
 * three timers and closes the port.
 */
#include "services/scale_service.h"

#include "base/i18n.h"

#include <QSerialPortInfo>

#include <algorithm>
#include <array>

namespace orlix {

namespace {

// The order automatic detection tries: a streaming scale is heard without asking, and
// a scale that does not know a request stays silent or answers with an error line.
constexpr std::array probeOrder {ScaleProtocol::continuous, ScaleProtocol::mtSics, ScaleProtocol::andStandard,
                                 ScaleProtocol::ohaus, ScaleProtocol::sma};

// Three unreadable answers in a row: the port speaks, but not a scale's language we know.
constexpr int garbageLimit = 3;

// Only the exact lowercase names "even" and "odd" choose a parity; anything else, "Even" included,
// means none.
QSerialPort::Parity parityOf(const QString& name)
{
    if (name == QLatin1String("even"))
        return QSerialPort::EvenParity;
    if (name == QLatin1String("odd"))
        return QSerialPort::OddParity;
    return QSerialPort::NoParity;
}

} // namespace

QString scaleErrorText(std::string_view language, ScaleError error, const QString& detail)
{
    const char* key = "scaleError";
    switch (error) {
    case ScaleError::permission: key = "scalePermission"; break;
    case ScaleError::notFound: key = "scaleNotFound"; break;
    case ScaleError::cannotOpen: key = "scaleCannotOpen"; break;
    case ScaleError::gone: key = "scaleGone"; break;
    case ScaleError::noAnswer: key = "scaleNoAnswer"; break;
    case ScaleError::unsteady: key = "scaleUnsteady"; break;
    case ScaleError::overload: key = "scaleOverload"; break;
    case ScaleError::underload: key = "scaleUnderload"; break;
    case ScaleError::scaleError: key = "scaleError"; break;
    case ScaleError::garbage: key = "scaleGarbage"; break;
    case ScaleError::unknownUnit: key = "scaleUnknownUnit"; break;
    }
    // The one detail is passed under all three placeholder names, so whichever one the chosen
    // message uses is filled.
    const std::string value = detail.toStdString();
    return QString::fromStdString(tr(language, key, {{"port", value}, {"reason", value}, {"unit", value}}));
}

QString scaleReadingText(std::string_view language, const ScaleReading& reading)
{
    // An unsteady reading gets the unsteady note after its unit, e.g. "12.5 g" followed by that
    // text.
    std::string text = reading.weight + " " + reading.unit;
    if (reading.status != ScaleStatus::stable)
        text += " " + tr(language, "setupScaleUnsteady");
    return QString::fromStdString(tr(language, "setupScaleShows", {{"weight", text}}));
}

// The numbers come in as doubles and are narrowed: a baud of 9600.7 becomes 9600, and data bits
// below 8 become 7 (5 gives 7). Stop bits above 1 become 2 (1.5 gives 2), and the wait is at least
// one second (0.2 s gives 1000 ms, 2.5 s gives 2500 ms). An unknown protocol name means automatic
// detection.
ScaleSettings scaleSettingsOf(const std::string& port, const std::string& protocol, double baud, double dataBits,
                              const std::string& parity, double stopBits, double waitSeconds)
{
    ScaleSettings settings;
    settings.port = QString::fromStdString(port).trimmed();
    settings.protocol = scaleProtocolFromName(protocol).value_or(ScaleProtocol::automatic);
    settings.baudRate = static_cast<qint32>(baud);
    settings.dataBits = dataBits < 8 ? 7 : 8;
    settings.parity = QString::fromStdString(parity);
    settings.stopBits = stopBits > 1 ? 2 : 1;
    settings.wait = std::chrono::milliseconds(static_cast<long long>(std::max(1.0, waitSeconds) * 1000));
    return settings;
}

ScaleService::ScaleService(QObject* parent)
    : QObject(parent)
{
    // All three timers fire once; each is restarted wherever the next wait begins, and finish
    // stops them all.
    for (QTimer* timer : {&_answerTimer, &_pollTimer, &_deadline})
        timer->setSingleShot(true);
    connect(&_answerTimer, &QTimer::timeout, this, &ScaleService::onAnswerTimeout);
    connect(&_pollTimer, &QTimer::timeout, this, &ScaleService::sendRequest);
    connect(&_deadline, &QTimer::timeout, this, &ScaleService::onDeadline);
    connect(&_port, &QSerialPort::readyRead, this, &ScaleService::onReadyRead);
    connect(&_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // A pulled cable arrives as a read error with the port still open.
        if (_busy && _port.isOpen() && (error == QSerialPort::ReadError || error == QSerialPort::ResourceError))
            fail(ScaleError::gone, _port.portName());
    });
}

ScaleService::~ScaleService()
{
    cancel();
}

QStringList ScaleService::availablePorts()
{
    QStringList ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports << info.systemLocation();
    ports.sort();
    return ports;
}

void ScaleService::read(const ScaleSettings& settings, bool steady)
{
    // A call while a read is under way is dropped without any signal; the caller hears only the
    // outcome of the first read.
    if (_busy)
        return;
    _settings = settings;
    _steady = steady;
    _busy = true;
    _answered = false;
    _sawGarbage = false;
    _garbageInRow = 0;
    _splitter.clear();

    _port.setPortName(settings.port);
    _port.setBaudRate(settings.baudRate);
    _port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBits));
    _port.setParity(parityOf(settings.parity));
    _port.setStopBits(settings.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    _port.setFlowControl(QSerialPort::NoFlowControl);
    if (!_port.open(QIODevice::ReadWrite)) {
        // The error and its text are taken before clearError, which resets them.
        const QSerialPort::SerialPortError error = _port.error();
        const QString reason = _port.errorString();
        _port.clearError();
        if (error == QSerialPort::PermissionError)
            fail(ScaleError::permission, settings.port);
        else if (error == QSerialPort::DeviceNotFoundError)
            fail(ScaleError::notFound, settings.port);
        else
            fail(ScaleError::cannotOpen, reason);
        return;
    }
    // What a streaming scale sent before we listened is old news.
    _port.clear(QSerialPort::Input);

    // A protocol detected on another port says nothing about this one, so detection starts over.
    if (_detectedPort != settings.port)
        _detected.reset();
    if (settings.protocol != ScaleProtocol::automatic) {
        _protocol = settings.protocol;
        startReading();
    } else if (_detected) {
        _protocol = *_detected;
        startReading();
    } else {
        _probing = true;
        // Starts at -1 so that the increment in nextProbe lands on the first entry of probeOrder.
        _probe = -1;
        nextProbe();
    }
}

void ScaleService::cancel()
{
    if (_busy)
        finish();
}

void ScaleService::startReading()
{
    _probing = false;
    // The deadline bounds the reading from here on. While probing none runs, so detection ends
    // only when every protocol has had its probeTime.
    _deadline.start(_settings.wait);
    sendRequest();
}

void ScaleService::nextProbe()
{
    ++_probe;
    _splitter.clear();
    // Past the last protocol, with none giving a readable line, the read fails as noAnswer.
    if (_probe >= static_cast<int>(probeOrder.size())) {
        fail(ScaleError::noAnswer);
        return;
    }
    _protocol = probeOrder[static_cast<std::size_t>(_probe)];
    const std::string_view request = scaleRequest(_protocol);
    // A streaming protocol has no request and is only listened to.
    if (!request.empty())
        _port.write(request.data(), static_cast<qint64>(request.size()));
    _answerTimer.start(probeTime);
}

void ScaleService::sendRequest()
{
    if (!_busy)
        return;
    const std::string_view request = scaleRequest(_protocol);
    if (!request.empty())
        _port.write(request.data(), static_cast<qint64>(request.size()));
    _answerTimer.start(answerTime);
}

void ScaleService::onReadyRead()
{
    // The bytes are taken even when no read is under way, so stale input does not wait for the
    // next read.
    const QByteArray bytes = _port.readAll();
    if (!_busy)
        return;
    for (const ScaleLineSplitter::Line& line :
         _splitter.feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
        onLine(line);
        // A line that ended the read leaves the rest of this chunk unread.
        if (!_busy)
            return;
    }
}

void ScaleService::onLine(const ScaleLineSplitter::Line& line)
{
    const ScaleReading reading = line.overlong ? ScaleReading {} : readScaleLine(_protocol, line.text);
    if (_probing) {
        // A protocol that does not fit moves detection on at once, without waiting.
        if (reading.status == ScaleStatus::garbage) {
            _answerTimer.stop();
            nextProbe();
            return;
        }
        // A readable line settles detection: the protocol is remembered for this port, and the
        // deadline starts only now.
        _answerTimer.stop();
        _detected = _protocol;
        _detectedPort = _settings.port;
        _probing = false;
        _deadline.start(_settings.wait);
    }
    _answerTimer.stop();
    if (reading.status != ScaleStatus::garbage)
        _answered = true;
    else
        _sawGarbage = true;
    // A polled protocol needs one request per answer; a streaming scale sends again by itself, so
    // no poll timer is started for it.
    const bool polled = !scaleRequest(_protocol).empty();
    switch (reading.status) {
    case ScaleStatus::stable:
        // A stable weight in a unit the program cannot place fails instead of being reported.
        if (!fieldWeight(reading)) {
            fail(ScaleError::unknownUnit, QString::fromStdString(reading.unit));
            return;
        }
        {
            const ScaleReading done = reading;
            finish();
            // finish runs before the signal, so a handler can start a new read at once; read would
            // otherwise ignore it while still busy.
            emit weighed(done);
        }
        return;
    case ScaleStatus::unstable:
        // With steady false, the first moving weight is accepted. With steady true, it is waited
        // out like a busy answer.
        if (!_steady) {
            finish();
            emit weighed(reading);
            return;
        }
        [[fallthrough]];
    case ScaleStatus::busy:
        // A readable answer breaks a run of unreadable ones, so only garbageLimit unreadable lines
        // in a row end the read.
        _garbageInRow = 0;
        emit settling();
        if (polled)
            _pollTimer.start(pollGap);
        return;
    case ScaleStatus::overload: fail(ScaleError::overload); return;
    case ScaleStatus::underload: fail(ScaleError::underload); return;
    case ScaleStatus::error: fail(ScaleError::scaleError); return;
    case ScaleStatus::garbage:
        if (++_garbageInRow >= garbageLimit) {
            fail(ScaleError::garbage);
            return;
        }
        if (polled)
            _pollTimer.start(pollGap);
        return;
    }
}

void ScaleService::onAnswerTimeout()
{
    if (_probing) {
        nextProbe();
        return;
    }
    // A request lost on the way is asked again; the deadline ends the waiting.
    sendRequest();
}

void ScaleService::onDeadline()
{
    // Only unreadable lines give garbage, no line at all gives noAnswer, and readable answers that
    // never settled give unsteady.
    if (!_answered && _sawGarbage) {
        fail(ScaleError::garbage);
        return;
    }
    if (!_answered) {
        // A detected protocol that stopped answering is looked for again next time.
        if (_settings.protocol == ScaleProtocol::automatic)
            _detected.reset();
        fail(ScaleError::noAnswer);
        return;
    }
    fail(ScaleError::unsteady);
}

void ScaleService::finish()
{
    _answerTimer.stop();
    _pollTimer.stop();
    _deadline.stop();
    _probing = false;
    _busy = false;
    if (_port.isOpen())
        _port.close();
    // The error is cleared so that a failed open or a pulled cable does not carry over into the
    // next read.
    _port.clearError();
}

void ScaleService::fail(ScaleError error, const QString& detail)
{
    finish();
    // The same order as for a weight: the service is idle before the signal, so the handler may
    // call read again.
    emit failed(error, detail);
}

} // namespace orlix
