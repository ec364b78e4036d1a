#pragma once
// The text of an editable field, held apart from the field that shows it, so that a
// model can own it and several widgets (or none) can show it.

#include <QObject>
#include <QString>

namespace orlix {

class TextController : public QObject {
    Q_OBJECT
public:
    explicit TextController(const QString& text = QString(), QObject* parent = nullptr)
        : QObject(parent)
        , _text(text)
    {
    }

    const QString& text() const { return _text; }
    void setText(const QString& text)
    {
        if (text == _text)
            return;
        _text = text;
        Q_EMIT textChanged(_text);
    }

Q_SIGNALS:
    void textChanged(const QString& text);

private:
    QString _text;
};

} // namespace orlix
