#pragma once
// The setup view: every setting of the calculator as drafts the person edits, put in force
// and saved on Exit (or Escape); there is no cancel. The view's texts are in the draft
// language, so choosing a language switches them at once, the calculator's only after Exit.
// The template buttons save the drafts as one of the templates A to D (and put them in force
// at once) or load one back into the drafts. What each press does is the workflow's; the view
// shows the drafts and what the workflow reports.

#include "controllers/setup_workflow.h"

#include <QDateTime>
#include <QFrame>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QBoxLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QScrollArea;

namespace orlix {

class CalculatorController;
class ChipRow;
class GrowingTextEdit;
class InvoiceDestinationSection;
class ScaleService;

class SetupView : public QFrame {
    Q_OBJECT
public:
    using Alert = std::function<void(const QString& message)>;
    // Created shown, with drafts from the settings in force; template A's description and
    // label are read at once. onClose closes the view (the calculator clears its flag, which
    // removes the view); alert shows a message over everything, with an "OK" button. The parent is the layer the
    // view is centred on; its passing notices are shown near that layer's bottom.
    SetupView(CalculatorController& controller, std::function<void()> onClose, Alert alert, QWidget* parent);
    ~SetupView() override;

    QSize sizeHint() const override { return {500, 700}; }

    const SetupDrafts& drafts() const { return _drafts; }
    // Puts the drafts in force, saves them and closes the view.
    void handleExit();
    // Saves the drafts as template name and puts them in force; the view stays open.
    void handleSaveTemplate(const std::string& name);
    // Loads template name into the drafts; nothing is put in force before Exit.
    void handleLoadTemplate(const std::string& name);
    // The passing notice shown now, empty when none.
    QString toast() const;
    // Where finished documents go, with the shop pairing.
    InvoiceDestinationSection* invoiceSection() const { return _invoiceSection; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The text of key in the draft language.
    QString t(const char* key) const;
    // label, whose text from now on is key's in the draft language.
    QLabel* keyed(QLabel* label, const char* key);
    // A label whose text follows the draft language.
    QLabel* keyedLabel(QWidget* parent, const char* key);
    // Shows the draft's text in edit and hands every edit back into the draft.
    void bind(QLineEdit* edit, std::string& draft);
    void bindText(GrowingTextEdit* edit, std::string& draft);
    // A factor row whose field, named name, edits draft, added to column; returns its label.
    QLabel* addFactorRow(QWidget* content, QBoxLayout* column, const QString& label, const QString& name,
                         std::string& draft);
    // Sets every text of the view in the draft language.
    void retranslate();
    void showBusinessType();
    // Shows every draft again after the drafts changed as a whole (a template loaded).
    void showDrafts();
    void showTemplateLabel();
    void showToast(const QString& message);

    // The parts, top to bottom, each created in its final parent.
    void buildHeader(QBoxLayout* column);
    void buildTemplateRows(QWidget* content, QBoxLayout* column);
    void buildCompany(QWidget* content, QBoxLayout* column);
    void buildChoices(QWidget* content, QBoxLayout* column);
    void buildTemplateDoc(QWidget* content, QBoxLayout* column);
    void buildPercentages(QWidget* content, QBoxLayout* column);
    void buildPayFactors(QWidget* content, QBoxLayout* column);
    void buildGoldDiscounts(QWidget* content, QBoxLayout* column);
    // How long the journal keeps documents, and the removal of older ones: counted first,
    // removed on the second press.
    void buildRetention(QWidget* content, QBoxLayout* column);
    void removeOldDocuments();
    void buildPrices(QWidget* content, QBoxLayout* column);
    void buildScale(QWidget* content, QBoxLayout* column); // setup_scale.cpp

    CalculatorController& _controller;
    std::function<void()> _onClose;
    Alert _alert;
    SetupWorkflow _workflow;
    SetupDrafts& _drafts; // the workflow's, which the fields edit in place

    std::vector<std::function<void()>> _texts;  // set the keyed texts in the draft language
    std::vector<std::function<void()>> _refill; // show the drafts in the fields
    QScrollArea* _scroll = nullptr;
    QWidget* _content = nullptr;
    QPushButton* _removeOld = nullptr;
    QLabel* _removeStatus = nullptr;
    std::optional<QDateTime> _removeBefore; // counted, waiting for the second press
    QLabel* _templateLabel = nullptr;
    ChipRow* _currencyChips = nullptr;
    ChipRow* _languageChips = nullptr;
    ChipRow* _businessChips = nullptr;
    QWidget* _pawnRow = nullptr;
    InvoiceDestinationSection* _invoiceSection = nullptr;
    QLabel* _toast = nullptr;
    ScaleService* _scaleTest = nullptr; // the scale section's test
};

} // namespace orlix
