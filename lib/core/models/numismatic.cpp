/*
 * Reads coin catalogue JSON into NumismaticType and NumismaticDate, then serves the coin picker's
 * search and a section's coin selection. Every field goes through catalogueText or
 * catalogueNumber, so a member that is absent, null or of an unexpected kind becomes "" or 0
 * rather than an error; an entry that is no object, or a "grades" that is no array, throws
 * CatalogueFormatError instead. Grade values keep the catalogue's member order, which defaultGrade
 * relies on for its last fallback. NumSel reads the chosen date's values, or the type's
 * common-date values when dateIndex is -1 or out of range, and bookValue and availableGrades both
 * go through currentValues.
 */
#include "models/numismatic.h"

#include "models/catalogue_text.h"

#include "base/constants.h"
#include "base/conversions.h"

#include <QString>

#include <algorithm>
#include <cmath>

namespace orlix {

using namespace std::string_view_literals;

namespace catalogue {

std::string integerText(std::int64_t value)
{
    return std::to_string(value);
}

std::string unsignedText(std::uint64_t value)
{
    return std::to_string(value);
}

std::string floatText(double value)
{
    // Formats through the JSON library, so a float gets the same decimal text it would have in a
    // dumped catalogue.
    return CatalogueJson(value).dump();
}

double numberFromText(std::string_view text)
{
    // A text that parseNumber refuses reads as 0, which keptValue then drops.
    return parseNumber(text).value_or(0.0);
}

bool keptValue(double value)
{
    // Zero, negatives, NaN and infinity all fail, which is how every GradeValues entry stays above
    // 0.
    return value > 0 && std::isfinite(value);
}

} // namespace catalogue

namespace {

using namespace catalogue;

const CatalogueJson* member(const CatalogueJson& object, const char* name)
{
    const auto found = object.find(name);
    // Null for an absent member, so callers can hand the result straight to catalogueText, which
    // turns null into "".
    return found == object.end() ? nullptr : &*found;
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

} // namespace

const double* valueOf(const GradeValues& values, std::string_view grade)
{
    // Linear scan returning the first entry with that code; the lists are short per coin.
    for (const auto& [code, value] : values) {
        if (code == grade)
            return &value;
    }
    return nullptr;
}

// ---- Reading rules ---------------------------------------------------------------------

std::string catalogueText(const CatalogueJson* value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return value->get<std::string>();
    // Unsigned is tested before integer because the JSON library also reports an unsigned number
    // as an integer.
    if (value->is_number_unsigned())
        return unsignedText(value->get<std::uint64_t>());
    if (value->is_number_integer())
        return integerText(value->get<std::int64_t>());
    if (value->is_number_float())
        return floatText(value->get<double>());
    // Booleans, arrays and objects fall through to compact JSON text; invalid UTF-8 is replaced
    // rather than making dump throw.
    return value->dump(-1, ' ', false, CatalogueJson::error_handler_t::replace);
}

double catalogueNumber(const CatalogueJson* value)
{
    if (value && value->is_number())
        return value->get<double>();
    // A quoted number such as "12.5" still reads through its text.
    return numberFromText(catalogueText(value));
}

GradeValues gradeValuesOf(const CatalogueJson* value)
{
    GradeValues values;
    if (!value || !value->is_object())
        return values;
    // Member order survives because CatalogueJson is ordered; {"VF": 500, "XF": 0, "AU": -1} gives
    // just [("VF", 500)].
    for (const auto& [grade, amount] : value->items()) {
        const double d = catalogueNumber(&amount);
        if (keptValue(d))
            values.emplace_back(grade, d);
    }
    return values;
}

GradeLabels gradeLabelsOf(const CatalogueJson* value)
{
    GradeLabels labels;
    if (!value || !value->is_object())
        return labels;
    // Every member is kept, even one whose text is empty; the map orders labels by code, not by
    // member order.
    for (const auto& [code, label] : value->items())
        labels[code] = catalogueText(&label);
    return labels;
}

NumismaticDate NumismaticDate::fromJson(const CatalogueJson& object)
{
    if (!object.is_object())
        throw CatalogueFormatError("a date is not an object");
    NumismaticDate date;
    date.date = catalogueText(member(object, "date"));
    const CatalogueJson* desig = member(object, "desig");
    // Absent or null defaults to "MS", but an explicit "" stays ""; labelFor leaves out both
    // alike.
    date.desig = desig && !desig->is_null() ? catalogueText(desig) : std::string("MS");
    date.denom = catalogueText(member(object, "denom"));
    date.variety = catalogueText(member(object, "variety"));
    date.mintage = catalogueText(member(object, "mintage"));
    date.values = gradeValuesOf(member(object, "values"));
    return date;
}

NumismaticType NumismaticType::fromJson(const CatalogueJson& object)
{
    if (!object.is_object())
        throw CatalogueFormatError("a type is not an object");
    NumismaticType type;
    type.key = catalogueText(member(object, "key"));
    type.name = catalogueText(member(object, "name"));
    type.country = catalogueText(member(object, "country"));
    type.series = catalogueText(member(object, "series"));
    type.years = catalogueText(member(object, "years"));
    type.denomination = catalogueText(member(object, "denomination"));
    type.agwOz = catalogueNumber(member(object, "agw_oz"));
    // An absent or null "grades" leaves the list empty instead of throwing.
    if (const CatalogueJson* grades = member(object, "grades"); grades && !grades->is_null()) {
        if (!grades->is_array())
            throw CatalogueFormatError("\"grades\" is not an array");
        for (const CatalogueJson& grade : *grades)
            type.grades.push_back(catalogueText(&grade));
    }
    type.typeValues = gradeValuesOf(member(object, "type_values"));
    // dates stays absent unless the member is an array of objects only: one stray entry leaves the
    // whole list absent rather than partial, and keeps NumismaticDate::fromJson from throwing. An
    // empty array gives a present, empty list.
    if (const CatalogueJson* dates = member(object, "dates"); dates && dates->is_array()) {
        const bool allObjects = std::all_of(dates->begin(), dates->end(), [](const auto& d) { return d.is_object(); });
        if (allObjects) {
            std::vector<NumismaticDate> list;
            list.reserve(dates->size());
            for (const CatalogueJson& date : *dates)
                list.push_back(NumismaticDate::fromJson(date));
            type.dates = std::move(list);
        }
    }
    return type;
}

std::string NumismaticType::label() const
{
    return country + " – " + name + " (" + years + ")";
}

std::string NumismaticDate::labelFor(bool showDenomination) const
{
    std::string label = date;
    if (!variety.empty()) {
        // Lengths count as the user interface counts them (UTF-16 units).
        QString shown = QString::fromStdString(variety);
        if (shown.size() > 24) {
            shown.truncate(22);
            while (!shown.isEmpty() && isBlank(shown.back()))
                shown.chop(1);
            shown += QStringLiteral("…");
        }
        label += ' ' + shown.toStdString();
    }
    if (showDenomination && !denom.empty())
        label += ' ' + denom;
    // Example: date "1924-S", denom "$20", desig "PR", showDenomination true gives "1924-S $20
    // PR".
    if (!desig.empty() && desig != "MS")
        label += ' ' + desig;
    return label;
}

NumismaticTypes sortedTypes(NumismaticTypes types)
{
    // stable_sort keeps the catalogue's order among types of the same country.
    std::stable_sort(types.begin(), types.end(), [](const auto& a, const auto& b) {
        const bool aFirst = a->country == "United States";
        const bool bFirst = b->country == "United States";
        if (aFirst != bFirst)
            return aFirst;
        return a->country < b->country; // byte order of UTF-8 is the order of character codes
    });
    return types;
}

// ---- Search ------------------------------------------------------------------------------

namespace {

// Lower case as the user interface knows it; plain ASCII without a detour.
std::string lowered(std::string_view text)
{
    // ASCII letters are folded by hand; any other byte sends the whole text through Qt so
    // non-ASCII letters fold as searchQuery folds them.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii)
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())).toLower().toStdString();
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// query must already be lower case, as searchQuery makes it; only text is folded here.
bool containsLowered(std::string_view text, std::string_view query)
{
    // Most texts are ASCII: compare without building a lower-case copy.
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
    if (!ascii)
        return lowered(text).find(query) != std::string::npos;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Each text character is folded on the fly and compared with the query character.
    return std::search(text.begin(), text.end(), query.begin(), query.end(),
                       [&](char a, char b) { return lower(a) == b; }) != text.end();
}

} // namespace

std::string numismaticTitle()
{
    return std::string(metalRuleOf(RuleKind::Numismatic).choice);
}

std::string searchQuery(std::string_view typed)
{
    // Trimming and folding through Qt matches the folding lowered applies to non-ASCII catalogue
    // text.
    return QString::fromUtf8(typed.data(), static_cast<qsizetype>(typed.size())).trimmed().toLower().toStdString();
}

bool matchesSearch(const NumismaticType& type, std::string_view query)
{
    if (query.empty())
        return true;
    // years is searched as it stands, without case folding.
    return containsLowered(type.name, query) || containsLowered(type.country, query) ||
        containsLowered(type.series, query) || type.years.find(query) != std::string::npos;
}

// Positions rather than copies, so the caller keeps sharing the same type objects.
std::vector<std::size_t> filterTypes(const NumismaticTypes& types, std::string_view query)
{
    std::vector<std::size_t> matching;
    matching.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (matchesSearch(*types[i], query))
            matching.push_back(i);
    }
    return matching;
}

// ---- Selection ---------------------------------------------------------------------------

std::optional<std::string> NumSel::defaultGrade(const GradeValues& values, const std::vector<std::string>& grades)
{
    // XF wins when valued; else the first listed grade with a value; else the first catalogue
    // member. Example: values [("VF",…),("MS63",…)], grades ["MS63","VF"] gives "MS63".
    if (values.empty())
        return std::nullopt;
    if (valueOf(values, "XF"))
        return std::string("XF");
    for (const std::string& grade : grades) {
        if (valueOf(values, grade))
            return grade;
    }
    return values.front().first;
}

const NumismaticDate* NumSel::currentDate() const
{
    // A stale index left from an earlier date list falls back to the type's values instead of
    // reading out of range.
    if (dateIndex >= 0 && static_cast<std::size_t>(dateIndex) < dates.size())
        return &dates[static_cast<std::size_t>(dateIndex)];
    return nullptr;
}

const GradeValues& NumSel::currentValues() const
{
    // A static empty list lets a reference be returned when there is no type.
    static const GradeValues none;
    if (const NumismaticDate* date = currentDate())
        return date->values;
    return type ? type->typeValues : none;
}

std::optional<double> NumSel::bookValue() const
{
    if (!grade)
        return std::nullopt;
    // A grade with no value in the current list gives nothing rather than 0.
    const double* value = valueOf(currentValues(), *grade);
    if (value && *value > 0)
        return *value;
    return std::nullopt;
}

std::vector<std::string> NumSel::availableGrades() const
{
    std::vector<std::string> available;
    const GradeValues& values = currentValues();
    // Listed grades first, in display order, then at 367 the remaining valued grades in catalogue
    // order, each once.
    if (type) {
        for (const std::string& grade : type->grades) {
            if (valueOf(values, grade))
                available.push_back(grade);
        }
    }
    for (const auto& [grade, value] : values) {
        if (std::find(available.begin(), available.end(), grade) == available.end())
            available.push_back(grade);
    }
    return available;
}

std::vector<std::string> NumSel::dateLabels() const
{
    // The denomination is shown only when the dates carry more than one distinct denom; an empty
    // denom counts as one of them.
    std::vector<std::string> denominations;
    for (const NumismaticDate& date : dates) {
        if (std::find(denominations.begin(), denominations.end(), date.denom) == denominations.end())
            denominations.push_back(date.denom);
    }
    const bool showDenomination = denominations.size() > 1;
    std::vector<std::string> labels;
    labels.reserve(dates.size());
    std::unordered_map<std::string, int> seen;
    for (const NumismaticDate& date : dates) {
        std::string label = date.labelFor(showDenomination);
        // Two dates labelled "1924-S" become "1924-S" and "1924-S (2)".
        const int occurrence = ++seen[label];
        if (occurrence > 1)
            label += " (" + std::to_string(occurrence) + ")";
        labels.push_back(std::move(label));
    }
    return labels;
}

} // namespace orlix
