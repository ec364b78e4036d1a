// Reference for start-up: about 150 widgets in group boxes under one application style
// sheet (set before the widgets exist), ended right after the first frame.
#include "first_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Set on the application before any widget below is created, so every widget falls under this
    // one sheet from the start.
    app.setStyleSheet(QStringLiteral(
        "QWidget { font-size: 14px; } QGroupBox { background: white; border: 1px solid #ccc; border-radius: 8px;"
        " margin-top: 18px; } QGroupBox::title { color: #E0C068; background: #1A1A2E; padding: 4px 8px; }"
        " QPushButton { background: #1A73E8; color: white; border-radius: 6px; padding: 6px 12px; }"
        " QLineEdit { border: 1px solid #bbb; border-radius: 4px; padding: 4px; }"
        " QComboBox { border: 1px solid #bbb; border-radius: 6px; padding: 3px; }"));
    QWidget window;
    auto* outer = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    // Lets the page follow the scroll area's viewport instead of keeping its own size.
    scroll->setWidgetResizable(true);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    int count = 0;
    // Counts 7 groups of 5 rows with 4 widgets each, plus the 7 boxes: 140 + 7 = 147 widgets.
    for (int group = 0; group < 7; ++group) {
        auto* box = new QGroupBox(QStringLiteral("Section %1").arg(group + 1));
        auto* grid = new QGridLayout(box);
        for (int row = 0; row < 5; ++row) {
            grid->addWidget(new QLabel(QStringLiteral("Label %1").arg(row)), row, 0);
            grid->addWidget(new QLineEdit, row, 1);
            auto* combo = new QComboBox;
            combo->addItems({QStringLiteral("ozt"), QStringLiteral("dwt"), QStringLiteral("grams")});
            grid->addWidget(combo, row, 2);
            grid->addWidget(new QPushButton(QStringLiteral("Go")), row, 3);
            count += 4;
        }
        column->addWidget(box);
        ++count;
    }
    scroll->setWidget(page);
    outer->addWidget(scroll);
    window.resize(1280, 720);
    // Made before show(), while the window has not yet had its first frame.
    QuitAfterFirstPaint quit(&window);
    window.show();
    // count is always 147 here, so the event loop always runs; the 1 is reached only if the loops
    // add nothing.
    return count > 0 ? app.exec() : 1;
}
