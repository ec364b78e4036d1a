#pragma once
// "How We Got There": the explanation of the last melt-value calculation. It shows the
// record it is given and computes nothing.

#include "state/math_details.h"

#include <QFrame>

#include <functional>
#include <optional>
#include <string>

namespace orlix {

class MathView : public QFrame {
    Q_OBJECT
public:
    MathView(bool open, const std::optional<MathDetails>& details, const std::string& language,
             std::function<void()> onClose, QWidget* parent = nullptr);

    // As tall as the explanation needs, up to 600; the layer gives less when the window
    // has less, and the explanation scrolls.
    QSize sizeHint() const override;
    // The height comes from sizeHint, not from the wrapped texts' height for the width.
    bool hasHeightForWidth() const override { return false; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> _onClose;
    QWidget* _header = nullptr;
    QWidget* _body = nullptr; // the empty-state text, or the scrolled explanation
    QWidget* _content = nullptr;
};

} // namespace orlix
