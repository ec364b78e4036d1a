// What this device stored for the shop and the setup view: the invoice settings and the shop
// pairing read from their stored texts, and the setup view's drafts (one typed line per field)
// turned into the settings map a template is saved as.

#include "fuzz_support.h"

#include "base/answer_json.h"
#include "base/constants.h"
#include "services/invoice_settings.h"
#include "services/settings_service.h"
#include "shop/shop_protocol.h"
#include "state/setup_drafts.h"

#include <QString>

#include <cmath>
#include <vector>

using namespace orlix;

namespace {

void checkInvoiceSettings(std::string_view bytes)
{
    const std::optional<AnswerJson> json = readJsonText<AnswerJson>(bytes);
    const InvoiceSettings settings = InvoiceSettings::fromJson(json ? *json : AnswerJson());
    // Stored as it is written and read again, the same settings.
    const InvoiceSettings again = InvoiceSettings::fromJson(settings.toJson());
    ORLIX_FUZZ_CHECK(again.chosen == settings.chosen && again.ownerEmail == settings.ownerEmail &&
                         again.recipients == settings.recipients,
                     "invoice settings read back the same: " + fuzz::excerpt(bytes));
}

void checkPairing(std::string_view bytes)
{
    const std::optional<ShopPairing> pairing = ShopPairing::fromText(bytes);
    if (!pairing)
        return;
    ORLIX_FUZZ_CHECK(isKeyId(pairing->keyId) && !pairing->root.empty(), "a usable pairing: " + fuzz::excerpt(bytes));
    ORLIX_FUZZ_CHECK(QString::fromStdString(pairing->shopName).toStdU32String().size() <= maxShopNameChars,
                     "a bounded shop name");
    ORLIX_FUZZ_CHECK(ShopPairing::fromText(pairing->toJson().dump()) == pairing, "a pairing reads back the same");
}

void checkNumber(const SettingsMap& map, const char* key, double least, double most)
{
    const auto value = map.find(key);
    ORLIX_FUZZ_CHECK(value != map.end() && value->is_number(), std::string(key) + " is a number");
    const double number = value->get<double>();
    ORLIX_FUZZ_CHECK(std::isfinite(number) && number >= least && number <= most,
                     std::string(key) + " in its range: " + value->dump());
}

void checkDrafts(std::string_view bytes)
{
    // Typed text is always whole characters: what a field holds, one line each.
    std::vector<std::string> lines;
    for (const QString& line :
         QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())).split(QLatin1Char('\n')))
        lines.push_back(line.toStdString());
    std::size_t next = 0;
    const auto take = [&]() -> std::string { return next < lines.size() ? lines[next++] : std::string(); };
    SetupDrafts drafts;
    for (std::string* field : {&drafts.company, &drafts.address, &drafts.state, &drafts.disclaimer, &drafts.desc,
                               &drafts.premium, &drafts.numismatic, &drafts.watch, &drafts.weighted, &drafts.flatware,
                               &drafts.knife, &drafts.pad, &drafts.retail, &drafts.pawnExt, &drafts.currency,
                               &drafts.language, &drafts.businessType, &drafts.templateDoc})
        *field = take();
    for (const std::string& choice : metalChoices())
        drafts.factorCtrls.push_back(DraftField {choice, take()});
    for (const auto& [karat, fallback] : defaultGoldDiscounts())
        drafts.gdfCtrls.push_back(DraftField {karat, take()});

    const SettingsMap map = drafts.buildData();
    ORLIX_FUZZ_CHECK(map.is_object(), "the drafts make a settings map");
    checkNumber(map, "auctionPremium", 0, 500);
    checkNumber(map, "numismaticPct", 0, 200);
    checkNumber(map, "watchPct", 0, 200);
    checkNumber(map, "weightedPct", 0, 200);
    checkNumber(map, "pad", 0, 500);
    checkNumber(map, "retailDiscount", 1, 200);
    for (const auto& [karat, fallback] : defaultGoldDiscounts())
        checkNumber(map["goldDiscountFactors"], karat.c_str(), 0, 200);
    // Saved as a template and read again, the same map.
    const std::optional<SettingsMap> again = parseSettingsText(QString::fromStdString(map.dump()));
    ORLIX_FUZZ_CHECK(again && *again == map, "a template reads back the same: " + fuzz::excerpt(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkInvoiceSettings(bytes);
    checkPairing(bytes);
    checkDrafts(bytes);
    return 0;
}
