#pragma once
// The help view over the calculator: the help page (every setup field and the math of the
// special metal choices), the about page (the maker and its author) and the API log page
// (a copy of the log taken when the page opens, and Clear). Its texts come from the help
// texts' record of the language, which falls back to English.

#include "services/api_log.h"

#include <QFrame>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QScrollArea;
class QUrl;
class QVBoxLayout;

namespace orlix {

struct HelpLocale;

class HelpView : public QFrame {
    Q_OBJECT
public:
    // Opens on the help page. log outlives the view; openUrl opens the maker's website (and
    // says so when it cannot); onClose closes the view.
    HelpView(ApiLog& log, std::function<void(const QUrl&)> openUrl, const std::string& language,
             std::function<void()> onClose, QWidget* parent);
    ~HelpView() override;

    QSize sizeHint() const override { return {560, 700}; }

    bool showsAbout() const { return _showAbout; }
    bool showsLog() const { return _showLog; }
    // The about page, the log page (with a fresh copy of the log), back to the help page.
    void openAbout();
    void openLog();
    void openHelp();
    // Empties the API call log and the page.
    void handleClearLog();

private:
    void showPage();
    QWidget* newPage();
    void buildHelp(QWidget* page, QVBoxLayout* column);
    void buildAbout(QWidget* page, QVBoxLayout* column);
    void buildLog(QWidget* page, QVBoxLayout* column);

    ApiLog& _log;
    std::function<void(const QUrl&)> _openUrl;
    const HelpLocale& _locale;
    std::function<void()> _onClose;
    bool _showAbout = false;
    bool _showLog = false;
    std::vector<LogEntry> _logs;

    QLabel* _title;
    QPushButton* _back;
    QScrollArea* _scroll;
};

} // namespace orlix
