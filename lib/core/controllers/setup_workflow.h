#pragma once
// What the setup view decides, without its widgets: the drafts it edits, what Exit puts in
// force and saves, what the template buttons store and load back, and the words of the
// notices and alerts that follow, in the draft language. The view shows the drafts, hands
// every edit and press in here and shows what comes back through the signals.

#include "base/i18n.h"
#include "state/setup_drafts.h"

#include <QObject>
#include <QString>

#include <string>

namespace orlix {

class CalculatorController;

class SetupWorkflow : public QObject {
    Q_OBJECT
public:
    // Drafts from the settings in force, with no description and no template.
    explicit SetupWorkflow(CalculatorController& controller, QObject* parent = nullptr);

    // The drafts the view's fields edit in place.
    SetupDrafts& drafts() { return _drafts; }
    const SetupDrafts& drafts() const { return _drafts; }

    // Reads template A's description and label, whichever settings are in force; the rest of
    // the template is not taken.
    void preloadTemplateA();
    // Puts the drafts in force and saves them with the label of the template in force. False,
    // with nothing done, once the view has been left (a second Escape while it closes).
    bool exit();
    // Stores the drafts as template name and, once stored, puts them in force at once; the
    // view stays open.
    void saveTemplate(const std::string& name);
    // Loads template name into the drafts; nothing is put in force before Exit.
    void loadTemplate(const std::string& name);

Q_SIGNALS:
    // The drafts changed as a whole (template A read, a template loaded): show every one again.
    void draftsReplaced();
    // Only the label of the template in force changed (a template stored).
    void templateLabelChanged();
    // A passing notice.
    void notice(const QString& message);
    // A message over everything, answered with "OK".
    void alert(const QString& message);

private:
    // key's text in the draft language.
    QString text(const char* key, const TextArgs& args = {}) const;
    // "title: message" about template name.
    QString alertText(const char* titleKey, const char* messageKey, const std::string& name) const;
    // The notice about template name, with its description when it has one.
    QString noticeText(const char* key, const char* noDescriptionKey, const std::string& name,
                       const std::string& description) const;

    CalculatorController& _controller;
    SetupDrafts _drafts;
    bool _exited = false;
};

} // namespace orlix
