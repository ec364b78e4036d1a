/*
 * Builds the settings section for where invoices go and to whom, the folder for documents kept on
 * this device, the owner's e-mail and pairing with a shop's website. Its shared state is the draft
 * _invoiceSettings, the optional _pairing and the _pairBusy flag: chip clicks and async callbacks
 * change them and then call refresh, which pushes them into the chips, rows and buttons.
 * retranslate fills every text from the language callback, so it can run again when the language
 * changes. Settings load asynchronously after construction, and saving first copies the e-mail and
 * folder fields into the draft. Pairing runs pair, then hello, then a save, holding the busy flag
 * until the last one answers.
 */
#include "views/invoice_destination_section.h"

#include "base/i18n.h"
#include "qt_text.h"
#include "theme.h"
#include "views/setup_rows.h"
#include "widgets/buttons.h"
#include "widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace orlix {

namespace {

// Shown only as the placeholder of the owner e-mail field.
const char* const ownerEmailHint = "owner@mygoldshop.com";

// Pairs a chip's value, which the chip row reports and setCurrent selects by, with the translation
// key of its label.
struct ChipText {
    const char* value;
    const char* key;
};
// The order in each table is the order of the chips on screen.
const ChipText destinationChips[] = {{"orlixshop", "destShop"}, {"email", "destEmail"}, {"device", "destDevice"}};
const ChipText recipientChips[] = {{"customer", "recipCustomer"}, {"owner", "recipOwner"}, {"both", "recipBoth"}};

} // namespace

// Widgets are made with empty texts; retranslate fills them, refresh sets the visible state, and
// loadInvoiceSettings starts the load. Until the load answers, the draft keeps its default values.
InvoiceDestinationSection::InvoiceDestinationSection(QWidget* parent, ShopClientConfig shop,
                                                     std::function<std::string()> language, Message alert,
                                                     Message toast)
    : QWidget(parent)
    , _config(std::move(shop))
    , _language(std::move(language))
    , _alert(std::move(alert))
    , _toast(std::move(toast))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    addSeparator(this, column);

    _sendTo = setupLabel(this, QString());
    column->addWidget(_sendTo);
    std::vector<ChipRow::Chip> destinations;
    // Chips start unlabelled; retranslate gives them labels by looking them up by value.
    for (const ChipText& chip : destinationChips)
        destinations.emplace_back(QString(), chip.value);
    _destinations =
        new ChipRow(this, QStringLiteral("setup-destination"), destinations, [this](const std::string& value) {
            // Only the destination changes in the draft; nothing is stored until
            // saveInvoiceSettings.
            _invoiceSettings = _invoiceSettings.copyWith(destinationFromValue(value));
            refresh();
        });
    column->addWidget(_destinations);
    _hint = setupHint(this, QString());
    _hint->setObjectName(QStringLiteral("setup-destination-hint"));
    column->addWidget(_hint);

    // Where documents kept on this device are saved; left empty, the default folder shown
    // as the hint.
    _folderLabel = setupLabel(this, QString());
    column->addWidget(_folderLabel);
    _folderCtrl = setupInput(this, defaultKeepFolder());
    _folderCtrl->setObjectName(QStringLiteral("setup-keep-folder"));
    _folderLabel->setBuddy(_folderCtrl); // names the field for a screen reader
    _folderCtrl->setInputMethodHints(Qt::ImhNoAutoUppercase | Qt::ImhNoPredictiveText);
    column->addWidget(_folderCtrl);

    _pairedRow = new QWidget(this);
    _pairedRow->setObjectName(QStringLiteral("setup-shop-paired-row"));
    auto* paired = new QVBoxLayout(_pairedRow);
    paired->setContentsMargins(0, 4, 0, 4);
    _pairedLabel = plainLabel(_pairedRow);
    _pairedLabel->setTextFormat(Qt::PlainText); // the shop's name comes from its website
    _pairedLabel->setObjectName(QStringLiteral("setup-shop-paired"));
    _pairedLabel->setWordWrap(true);
    paired->addWidget(_pairedLabel);
    _unpair = smallButton(_pairedRow, QString(), theme::red);
    _unpair->setObjectName(QStringLiteral("setup-unpair"));
    connect(_unpair, &QPushButton::clicked, this, &InvoiceDestinationSection::unpairShop);
    paired->addWidget(_unpair, 0, Qt::AlignLeft);
    column->addWidget(_pairedRow);

    _unpairedRow = new QWidget(this);
    _unpairedRow->setObjectName(QStringLiteral("setup-shop-unpaired-row"));
    auto* unpaired = new QVBoxLayout(_unpairedRow);
    unpaired->setContentsMargins(0, 4, 0, 4);
    unpaired->setSpacing(4);
    _notPaired = setupHint(_unpairedRow, QString());
    _notPaired->setObjectName(QStringLiteral("setup-shop-not-paired"));
    unpaired->addWidget(_notPaired);
    _shopSiteCtrl = setupInput(_unpairedRow, QString());
    _shopSiteCtrl->setObjectName(QStringLiteral("setup-shop-site"));
    _shopSiteCtrl->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    unpaired->addWidget(_shopSiteCtrl);
    _shopCodeCtrl = setupInput(_unpairedRow, QString());
    _shopCodeCtrl->setObjectName(QStringLiteral("setup-shop-code"));
    _shopCodeCtrl->setInputMethodHints(Qt::ImhDigitsOnly);
    unpaired->addWidget(_shopCodeCtrl);
    _pair = smallButton(_unpairedRow, QString(), theme::blue);
    _pair->setObjectName(QStringLiteral("setup-pair"));
    connect(_pair, &QPushButton::clicked, this, &InvoiceDestinationSection::pairShop);
    unpaired->addWidget(_pair, 0, Qt::AlignLeft);
    column->addWidget(_unpairedRow);

    _ownEmailLabel = setupLabel(this, QString());
    column->addWidget(_ownEmailLabel);
    _ownEmailCtrl = setupInput(this, QString::fromLatin1(ownerEmailHint));
    _ownEmailCtrl->setObjectName(QStringLiteral("setup-owner-email"));
    _ownEmailLabel->setBuddy(_ownEmailCtrl);
    _ownEmailCtrl->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    column->addWidget(_ownEmailCtrl);

    _recipientsLabel = setupLabel(this, QString());
    column->addWidget(_recipientsLabel);
    std::vector<ChipRow::Chip> recipients;
    for (const ChipText& chip : recipientChips)
        recipients.emplace_back(QString(), chip.value);
    _recipients = new ChipRow(this, QStringLiteral("setup-recipients"), recipients, [this](const std::string& value) {
        // The two nullopts leave the destination and the owner e-mail as they are; only the
        // recipients change.
        _invoiceSettings = _invoiceSettings.copyWith(std::nullopt, std::nullopt, recipientsFromValue(value));
        refresh();
    });
    column->addWidget(_recipients);

    retranslate();
    refresh();
    loadInvoiceSettings();
}

InvoiceDestinationSection::~InvoiceDestinationSection() = default;

OrlixShopClient& InvoiceDestinationSection::shop()
{
    // Made on first use and parented to the section, so Qt deletes it with the section; later
    // calls reuse the same client.
    if (!_shopClient)
        _shopClient = new OrlixShopClient(_config, this);
    return *_shopClient;
}

QString InvoiceDestinationSection::t(const char* key) const
{
    return qtText(orlix::tr(_language(), key));
}

void InvoiceDestinationSection::retranslate()
{
    setTextIfChanged(_sendTo, t("setupSendTo"));
    for (const ChipText& chip : destinationChips)
        _destinations->chip(chip.value)->setText(t(chip.key));
    setTextIfChanged(_hint, t("destDefaultHint"));
    setTextIfChanged(_folderLabel, t("setupKeepFolder"));
    _unpair->setText(t("setupUnpair"));
    setTextIfChanged(_notPaired, t("setupShopNotPaired"));
    _shopSiteCtrl->setPlaceholderText(t("setupShopSite"));
    _shopCodeCtrl->setPlaceholderText(t("setupShopCode"));
    // These two have no label: their hints name them.
    _shopSiteCtrl->setAccessibleName(t("setupShopSite"));
    _shopCodeCtrl->setAccessibleName(t("setupShopCode"));
    _pair->setText(t("setupPair"));
    setTextIfChanged(_ownEmailLabel, t("setupOwnEmail"));
    setTextIfChanged(_recipientsLabel, t("setupRecipients"));
    for (const ChipText& chip : recipientChips)
        _recipients->chip(chip.value)->setText(t(chip.key));
    // Also rewrites the paired label, whose text is translated inside refresh.
    refresh();
}

// Brings every part in line with the draft, the pairing and the busy flag.
void InvoiceDestinationSection::refresh()
{
    // With no explicit choice the highlight follows the pairing: chosen empty and a pairing
    // present highlights the shop chip; chosen empty and no pairing highlights e-mail.
    const InvoiceDestination highlighted =
        _invoiceSettings.chosen.value_or(_pairing ? InvoiceDestination::orlixShop : InvoiceDestination::email);
    _destinations->setCurrent(destinationValue(highlighted));
    _recipients->setCurrent(recipientsValue(_invoiceSettings.recipients));
    // Exactly one of the paired and unpaired rows is visible at a time.
    _pairedRow->setVisible(_pairing.has_value());
    _unpairedRow->setVisible(!_pairing.has_value());
    if (_pairing) {
        setTextIfChanged(_pairedLabel,
                         qtText(orlix::tr(_language(), "setupShopPaired",
                                          {{"shop", _pairing->shopName}, {"site", _pairing->site}})));
    }
    // Both buttons are disabled while busy; pairShop and unpairShop also check the flag, so a
    // second start is ignored.
    _pair->setEnabled(!_pairBusy);
    _unpair->setEnabled(!_pairBusy);
}

void InvoiceDestinationSection::setBusy(bool busy)
{
    _pairBusy = busy;
    refresh();
}

void InvoiceDestinationSection::loadInvoiceSettings()
{
    // The callback checks a QPointer, because the section may be gone when the load answers.
    InvoiceSettings::load(_config.preferences,
                          [self = QPointer<InvoiceDestinationSection>(this)](const InvoiceSettings& settings) {
                              if (!self)
                                  return;
                              self->_loaded = true;
                              self->_invoiceSettings = settings;
                              // The pairing is read through the client only once the settings are
                              // in, so the refresh below sees both.
                              self->_pairing = self->shop().loadPairing();
                              self->_ownEmailCtrl->setText(qtText(settings.ownerEmail));
                              self->_folderCtrl->setText(qtText(settings.folder));
                              // When paired, the site field is filled with the paired site, and
                              // unpairing leaves it there for the next pairing.
                              if (self->_pairing)
                                  self->_shopSiteCtrl->setText(qtText(self->_pairing->site));
                              self->refresh();
                          });
}

void InvoiceDestinationSection::saveInvoiceSettings(std::function<void(const QString& error)> done)
{
    _invoiceSettings = _invoiceSettings.copyWith(std::nullopt, _ownEmailCtrl->text().trimmed().toStdString(),
                                                 std::nullopt, _folderCtrl->text().trimmed().toStdString());
    _invoiceSettings.save(_config.preferences, [done = std::move(done)](const QString& error) {
        // done may be empty; then the save result is dropped.
        if (done)
            done(error);
    });
}

void InvoiceDestinationSection::pairShop()
{
    if (_pairBusy)
        return;
    setBusy(true);
    QPointer<InvoiceDestinationSection> self(this);
    // Shared by a pairing error and a save error: it shows the alert with the translated prefix
    // and releases the busy flag.
    const auto failed = [self](const std::string& message) {
        if (!self)
            return;
        self->_alert(self->t("setupPairFailed") + QStringLiteral(": ") + qtText(message));
        self->setBusy(false);
    };
    shop().pair(
        _shopSiteCtrl->text().toStdString(), _shopCodeCtrl->text().toStdString(),
        [self, failed](const ShopOutcome<ShopPairing>& outcome) {
            if (!self)
                return;
            // The outcome holds either the pairing or the client's exception.
            if (const auto* error = std::get_if<OrlixShopException>(&outcome)) {
                failed(error->text());
                return;
            }
            const ShopPairing paired = std::get<ShopPairing>(outcome);
            // The shop's current name, when it gives one; a failure here leaves the
            // pairing as it is.
            self->shop().hello([self, failed, paired](const ShopOutcome<std::optional<ShopPairing>>& hello) {
                if (!self)
                    return;
                ShopPairing pairing = paired;
                // When hello fails or returns no pairing, the pairing from pair is kept, and no
                // alert is shown.
                if (const auto* refreshed = std::get_if<std::optional<ShopPairing>>(&hello); refreshed && *refreshed)
                    pairing = **refreshed;
                self->_pairing = pairing;
                // The code field is cleared once paired; the site field stays.
                self->_shopCodeCtrl->clear();
                self->refresh();
                // The busy flag is held until the save answers; a save error goes through failed,
                // and the pairing just made stays in place.
                self->saveInvoiceSettings([self, failed, pairing](const QString& error) {
                    if (!self)
                        return;
                    if (!error.isEmpty()) {
                        failed(error.toStdString());
                        return;
                    }
                    self->_toast(qtText(orlix::tr(self->_language(), "setupPairOk", {{"shop", pairing.shopName}})));
                    self->setBusy(false);
                });
            });
        });
}

void InvoiceDestinationSection::unpairShop()
{
    if (_pairBusy)
        return;
    setBusy(true);
    // The callback gets no outcome, so the local pairing is dropped whenever it runs; setBusy then
    // refreshes and shows the unpaired row.
    shop().unpair([self = QPointer<InvoiceDestinationSection>(this)] {
        if (!self)
            return;
        self->_pairing.reset();
        self->setBusy(false);
    });
}

} // namespace orlix
