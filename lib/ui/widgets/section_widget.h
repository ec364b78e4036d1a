#pragma once
// A titled card: a dark-navy title bar with the title in gold and an optional small
// element at its right end, then the body. The section is made under its parent first and
// its content is built into body() and titleBar(), so nothing is re-parented (and styled
// again) later.

#include <QFrame>

class QLabel;
class QHBoxLayout;

namespace orlix {

class SectionWidget : public QFrame {
    Q_OBJECT
public:
    explicit SectionWidget(QWidget* parent, const QString& title = QString());

    void setTitle(const QString& title);
    QString title() const;
    // Where the section's content is built: give it a layout and its widgets as children.
    QWidget* body() const { return _body; }
    // The parent of the small element at the title bar's right end.
    QWidget* titleBar() const { return _bar; }
    // Places a child of titleBar() at the bar's right end.
    void setTrailing(QWidget* trailing);

private:
    QWidget* _bar;
    QHBoxLayout* _barLayout;
    QLabel* _title;
    QWidget* _body;
};

} // namespace orlix
