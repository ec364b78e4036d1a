#pragma once
// "How We Got There": the explanation of the last melt-value calculation. It shows the
// record it is given and computes nothing.

#include "models/math_details.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <string>

namespace orlix {

class MathModal : public QFrame {
    Q_OBJECT
public:
    MathModal(bool open, const std::optional<MathDetails>& details, const std::string& language,
              std::function<void()> onClose, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> _onClose;
};

} // namespace orlix
