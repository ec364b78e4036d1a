#pragma once
// A titled card: a dark-navy title bar with the title in gold and an optional small
// element at its right end, then the body.

#include <QFrame>

class QLabel;
class QHBoxLayout;

namespace orlix {

class SectionWidget : public QFrame {
    Q_OBJECT
public:
    SectionWidget(const QString& title, QWidget* body, QWidget* trailing = nullptr, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    QString title() const;
    QWidget* body() const { return _body; }

private:
    QLabel* _title;
    QWidget* _body;
};

} // namespace orlix
