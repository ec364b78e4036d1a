// The counter scale on the calculator: F2 reads a steady weight into the focused weight
// field, and while the scale settles a dialog says so and offers to stop waiting (Escape
// or Cancel). The window keeps working meanwhile: the read runs on the port's signals.
#include "screens/calculator_screen.h"

#include "theme.h"
#include "widgets/view_layer.h"

#include <QApplication>
#include <QShortcut>

namespace orlix {

void CalculatorScreen::wireScale()
{
    auto* readKey = new QShortcut(QKeySequence(Qt::Key_F2), this);
    readKey->setObjectName(QStringLiteral("scale-shortcut"));
    readKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(readKey, &QShortcut::activated, this, [this] {
        const QWidget* focused = QApplication::focusWidget();
        if (!focused || !_controller->scaleConfigured())
            return;
        const QString name = focused->objectName();
        if (name == QLatin1String("mv-weight"))
            _controller->readScale(CalculatorField::MvWeight);
        else if (name == QLatin1String("cc-weight"))
            _controller->readScale(CalculatorField::CcWeight);
        else if (name == QLatin1String("uc-value"))
            _controller->readScale(CalculatorField::UcValue);
    });

    connect(_controller, &CalculatorController::scaleWaitingChanged, this, [this](bool waiting) {
        if (!waiting) {
            // The read is over: the dialog goes, and its Cancel has nothing left to stop.
            if (_scaleWait)
                _scaleWait->press(0);
            return;
        }
        auto* dialog = new DialogLayer(
            this, uiText("scaleTitle"), uiText("scaleWaiting"),
            {{uiText("cancel"), theme::grey, [this] { _controller->cancelScale(); }, QStringLiteral("scale-cancel")}},
            0, 0);
        dialog->setObjectName(QStringLiteral("scale-waiting"));
        _scaleWait = dialog;
        _viewStack->showDialog(dialog);
    });
}

} // namespace orlix
