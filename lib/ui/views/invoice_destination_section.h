#pragma once
// The setup view's section on where finished documents go: the destination chips, the
// pairing with the shop's website (pair with site and code, or unpair), the owner's address
// and who gets the e-mail. The invoice settings are read each time the view opens and saved
// on Exit and after a pairing; the pairing itself is kept by the shop client.

#include "services/invoice_settings.h"
#include "shop/orlix_shop_client.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace orlix {

class ChipRow;

class InvoiceDestinationSection : public QWidget {
    Q_OBJECT
public:
    using Message = std::function<void(const QString& message)>;
    // shop is what the section's shop client is made with (its preferences are the view's
    // too); language gives the view's language; alert and toast show a message over the
    // view. Starts reading the stored settings and pairing at once.
    InvoiceDestinationSection(QWidget* parent, ShopClientConfig shop, std::function<std::string()> language,
                              Message alert, Message toast);
    ~InvoiceDestinationSection() override;

    void retranslate();
    void loadInvoiceSettings();
    // Saves the draft with the typed owner address; done gets an empty text on success.
    void saveInvoiceSettings(std::function<void(const QString& error)> done);
    void pairShop();
    void unpairShop();

    const InvoiceSettings& invoiceSettings() const { return _invoiceSettings; }
    const std::optional<ShopPairing>& pairing() const { return _pairing; }
    bool pairBusy() const { return _pairBusy; }
    // Whether the stored settings and pairing have been read since the view opened.
    bool loaded() const { return _loaded; }

private:
    OrlixShopClient& shop();
    QString t(const char* key) const;
    void refresh();
    void setBusy(bool busy);

    ShopClientConfig _config;
    std::function<std::string()> _language;
    Message _alert;
    Message _toast;
    InvoiceSettings _invoiceSettings;
    std::optional<ShopPairing> _pairing;
    bool _pairBusy = false;
    bool _loaded = false;
    QPointer<OrlixShopClient> _shopClient;

    QLabel* _sendTo = nullptr;
    ChipRow* _destinations = nullptr;
    QLabel* _hint = nullptr;
    QWidget* _pairedRow = nullptr;
    QLabel* _pairedLabel = nullptr;
    QPushButton* _unpair = nullptr;
    QWidget* _unpairedRow = nullptr;
    QLabel* _notPaired = nullptr;
    QLineEdit* _shopSiteCtrl = nullptr;
    QLineEdit* _shopCodeCtrl = nullptr;
    QPushButton* _pair = nullptr;
    QLabel* _ownEmailLabel = nullptr;
    QLineEdit* _ownEmailCtrl = nullptr;
    QLabel* _recipientsLabel = nullptr;
    ChipRow* _recipients = nullptr;
};

} // namespace orlix
