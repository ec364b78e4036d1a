#pragma once
// Small helpers for driving the real widgets in tests.

#include "support/qt_printers.h"
#include "widgets/picker_widget.h"

#include <QComboBox>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

namespace orlix::testing {

template <typename T = QWidget> T* find(const QObject* root, const char* objectName)
{
    T* found = root->findChild<T*>(QString::fromLatin1(objectName));
    EXPECT_NE(found, nullptr) << "no widget named " << objectName;
    return found;
}

inline QString textOf(const QObject* root, const char* objectName)
{
    const QLabel* label = find<QLabel>(root, objectName);
    return label ? label->text() : QString();
}

// Picks an item the way a user's choice in the open list does.
inline void pick(PickerWidget* picker, const QString& item)
{
    QComboBox* combo = picker->comboBox();
    const int index = combo->findText(item);
    ASSERT_GE(index, 0) << item.toStdString() << " is not offered";
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

} // namespace orlix::testing
