// Reference for start-up: a minimal Qt Widgets window (three labels and a combo box),
// ended right after its first frame.
#include "first_frame.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(new QLabel(QStringLiteral("Gold")));
    layout->addWidget(new QLabel(QStringLiteral("Silver")));
    layout->addWidget(new QLabel(QStringLiteral("Platinum")));
    auto* combo = new QComboBox;
    combo->addItems({QStringLiteral("ozt"), QStringLiteral("dwt"), QStringLiteral("grams")});
    layout->addWidget(combo);
    window.resize(1280, 720);
    QuitAfterFirstPaint quit(&window);
    window.show();
    return app.exec();
}
