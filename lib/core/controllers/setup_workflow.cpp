/*
 * Carries out the setup view's decisions against the calculator controller. The constructor seeds
 * the drafts from the controller's state. Exit and a successful template store both hand a
 * settings map, with the active template label, to handleSetupSave, while a template load only
 * replaces the drafts. Template reads and writes go through SettingsService with callbacks that
 * hold a QPointer to the workflow, so an answer arriving after the workflow is destroyed does
 * nothing. Alerts and notices are built from text keys in whatever language the drafts hold when
 * the answer arrives.
 */
#include "controllers/setup_workflow.h"

#include "base/qt_strings.h"
#include "controllers/calculator_controller.h"
#include "state/setup_templates.h"

#include <QPointer>

#include <optional>

namespace orlix {

SetupWorkflow::SetupWorkflow(CalculatorController& controller, QObject* parent)
    : QObject(parent)
    , _controller(controller)
{
    _drafts.initControllers(controller.state());
}

QString SetupWorkflow::text(const char* key, const TextArgs& args) const
{
    return qtText(orlix::tr(_drafts.language, key, args));
}

QString SetupWorkflow::alertText(const char* titleKey, const char* messageKey, const std::string& name) const
{
    // The key's text with "L" replaced by the template name; the save and load alerts append the
    // service's error right after it.
    return text(titleKey) + QStringLiteral(": ") + text(messageKey, {{"L", name}});
}

QString SetupWorkflow::noticeText(const char* key, const char* noDescriptionKey, const std::string& name,
                                  const std::string& description) const
{
    // An empty description picks the other key, which is filled with the name alone.
    return description.empty() ? text(noDescriptionKey, {{"L", name}}) : text(key, {{"L", name}, {"D", description}});
}

void SetupWorkflow::preloadTemplateA()
{
    // The label names template A, whichever settings are in force.
    SettingsService::loadTemplate(
        _controller.preferences(), "A",
        [self = QPointer<SetupWorkflow>(this)](const std::optional<SettingsMap>& map, const QString&) {
            if (!self)
                return;
            // A missing template A leaves an empty description, and the label is then built from
            // "A" and that empty text.
            self->_drafts.desc = map ? templateDescription(*map) : std::string();
            self->_drafts.templateLabel = templateLabel("A", self->_drafts.desc);
            Q_EMIT self->draftsReplaced();
        });
}

bool SetupWorkflow::exit()
{
    // Only the first call saves; any later call returns false, so exit reaches handleSetupSave at
    // most once per workflow.
    if (_exited)
        return false;
    _exited = true;
    SettingsMap map = _drafts.buildData();
    // The label travels inside the saved map, so the template label in force is stored with the
    // settings.
    map["activeTemplateLabel"] = _drafts.templateLabel;
    _controller.handleSetupSave(map);
    return true;
}

void SetupWorkflow::saveTemplate(const std::string& name)
{
    // The map is captured by value, so the callback describes and applies exactly what was stored,
    // even if the drafts are edited meanwhile.
    const SettingsMap map = templateToSave(_drafts);
    SettingsService::saveTemplate(
        _controller.preferences(), name, map, [self = QPointer<SetupWorkflow>(this), name, map](const QString& error) {
            if (!self)
                return;
            // In the draft language as it is when the answer comes.
            if (!error.isEmpty()) {
                Q_EMIT self->alert(self->alertText("setupSaveError", "setupSaveMsg", name) + error);
                return;
            }
            const std::string description = templateDescription(map);
            self->_drafts.templateLabel = templateLabel(name, description);
            Q_EMIT self->templateLabelChanged();
            Q_EMIT self->notice(self->noticeText("setupToastSaved", "setupToastSavedNoDesc", name, description));
            // Only this in-force copy gets activeTemplateLabel; the stored template itself does
            // not carry it.
            SettingsMap inForce = map;
            inForce["activeTemplateLabel"] = self->_drafts.templateLabel;
            self->_controller.handleSetupSave(inForce);
        });
}

void SetupWorkflow::loadTemplate(const std::string& name)
{
    SettingsService::loadTemplate(
        _controller.preferences(), name,
        [self = QPointer<SetupWorkflow>(this), name](const std::optional<SettingsMap>& map, const QString& error) {
            if (!self)
                return;
            if (!error.isEmpty()) {
                Q_EMIT self->alert(self->alertText("setupLoadError", "setupLoadMsg", name) + error);
                return;
            }
            // No error and no map means the template does not exist, which is reported apart from
            // a failed read.
            if (!map) {
                Q_EMIT self->alert(self->alertText("setupNotFound", "setupTemplateNotSaved", name));
                return;
            }
            applyTemplate(self->_drafts, name, *map);
            Q_EMIT self->draftsReplaced();
            // The notice is in the loaded template's language.
            Q_EMIT self->notice(
                self->noticeText("setupToastLoaded", "setupToastLoadedNoDesc", name, templateDescription(*map)));
        });
}

} // namespace orlix
