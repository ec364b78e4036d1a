#pragma once
// The parts of the trends view below its range chips: a summary box, the card with the
// date of a high or low over a dimmed band, and the table of recent prices.

#include "models/trend_stats.h"

#include <QFrame>

#include <array>
#include <functional>
#include <string>

class QLabel;

namespace orlix {

class StatBox : public QFrame {
    Q_OBJECT
public:
    explicit StatBox(const QString& objectName, QWidget* parent = nullptr);
    // tone names the value's colour in the theme ("up", "down", a metal's key), or none.
    void set(const QString& label, const QString& value, const QString& tone, bool tappable);
    QString label() const;
    QString value() const;
    bool tappable() const { return _tappable; }

Q_SIGNALS:
    void tapped();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* _label;
    QLabel* _value;
    bool _tappable = false;
};

// A dimmed band holding the card of a high or low: taps on the band (not on the card) and
// the card's OK call onDismiss.
class DetailBand : public QFrame {
    Q_OBJECT
public:
    DetailBand(std::function<void()> onDismiss, QWidget* parent = nullptr);
    void setDetail(const std::string& label, double price, const std::string& date);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> _onDismiss;
    QLabel* _label;
    QLabel* _price;
    QLabel* _date;
};

// The last records in range, newest first, with each row's change against the row below.
class RecentTable : public QWidget {
    Q_OBJECT
public:
    explicit RecentTable(QWidget* parent = nullptr);
    // metalTone: the metal's tone in the theme, for the prices.
    void setRows(const TrendsStats& stats, const QString& metalTone);

private:
    struct Row {
        QLabel* date;
        QLabel* price;
        QLabel* change;
    };
    std::array<Row, recentRowCount> _rows {};
};

} // namespace orlix
