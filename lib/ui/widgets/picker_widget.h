#pragma once
// A labelled drop-down: caption above, a white bordered box holding the choices.

#include <QComboBox>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

namespace orlix {

class PickerCombo;

class PickerWidget : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(const std::optional<QString>& picked)>;

    explicit PickerWidget(QWidget* parent = nullptr);

    // Shows value when it is one of items, otherwise the first item, nothing when empty.
    // Setting the same description again changes nothing and fires nothing.
    void setDescription(const QString& label, const QStringList& items, const QString& value);
    void setOnChanged(OnChanged onChanged) { _onChanged = std::move(onChanged); }
    // The closed box shows the selection in a smaller font on up to two lines.
    void setTwoLine(bool twoLine);

    QString label() const;
    QStringList items() const { return _items; }
    QString shownValue() const; // what the closed box shows; empty when there are no items
    QComboBox* comboBox() const;

private:
    void picked(int index);

    QLabel* _caption;
    PickerCombo* _combo;
    QStringList _items;
    OnChanged _onChanged;
    bool _syncing = false;
};

} // namespace orlix
