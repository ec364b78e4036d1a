#pragma once
// The updates section of the setup view: the installed build and the checker's status
// (red on error), "Check" (a busy indicator while a check runs), "Download" while a newer
// build is on offer, and the switch of the daily check at start. It keeps no state of
// its own and follows the update checker.

#include <QWidget>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace orlix {

class AppUpdateService;

class AppUpdateTile : public QWidget {
    Q_OBJECT
public:
    AppUpdateTile(AppUpdateService& service, QWidget* parent);
    // Puts a tile into the setup view's empty place for it; no checker, no tile.
    static void fillPlace(QWidget* place, AppUpdateService* service);

private:
    void refresh();

    AppUpdateService& _service;
    QLabel* _status;
    QPushButton* _check;
    QProgressBar* _busy;
    QPushButton* _download;
    QCheckBox* _auto;
};

} // namespace orlix
