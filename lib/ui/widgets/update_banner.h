#pragma once
// The note on the calculator screen, between its header and its content, that a newer
// build is out: "Update" opens its download in the browser, "Not now" puts this build's
// offer away. It takes no space while there is nothing to offer; it keeps no state of
// its own and follows the update checker.

#include <QFrame>

class QLabel;

namespace orlix {

class AppUpdateService;

class AppUpdateBanner : public QFrame {
    Q_OBJECT
public:
    AppUpdateBanner(AppUpdateService& service, QWidget* parent);

private:
    void refresh();

    AppUpdateService& _service;
    QLabel* _text;
};

} // namespace orlix
