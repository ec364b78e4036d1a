#pragma once
// Collectible gold coins: a coin type with its dates and book values, the reading rules
// for catalogue data, the one-pass reader of a catalogue text, and a section's coin
// selection (NumSel) with its default grade, date labels and book value.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orlix {

// Catalogue objects decoded as a whole keep their member order: the order of a value
// map decides a default grade.
using CatalogueJson = nlohmann::ordered_json;
// Grade code -> book value in US dollars, in the order of the catalogue text; every value
// is above 0.
using GradeValues = std::vector<std::pair<std::string, double>>;
using GradeLabels = std::map<std::string, std::string, std::less<>>;

// The value of grade in values; null when it has none.
const double* valueOf(const GradeValues& values, std::string_view grade);

struct NumismaticDate {
    std::string date; // date and mint as shown, "1924-S"
    std::string desig = "MS";
    std::string denom; // face value of this date
    std::string variety;
    std::string mintage; // as shown, "4,323,500"; may be empty
    GradeValues values;

    static NumismaticDate fromJson(const CatalogueJson& object);
    // Date, variety (cut after 22 characters when longer than 24), the denomination when
    // asked for, and a designation other than MS, joined by single spaces.
    std::string labelFor(bool showDenomination) const;

    bool operator==(const NumismaticDate&) const = default;
};

struct NumismaticType {
    std::string key;
    std::string name;
    std::string country;
    std::string series;
    std::string years;
    std::string denomination;
    double agwOz = 0;                                 // actual gold weight of one coin, troy ounces
    std::vector<std::string> grades;                  // grade codes in display order
    GradeValues typeValues;                           // "any common date"
    std::optional<std::vector<NumismaticDate>> dates; // absent until known

    // Reads a type; "grades" that is present but no array throws CatalogueFormatError.
    static NumismaticType fromJson(const CatalogueJson& object);
    // country – name (years)
    std::string label() const;

    bool operator==(const NumismaticType&) const = default;
};

using NumismaticTypes = std::vector<std::shared_ptr<NumismaticType>>;

// Catalogue data of a shape that cannot be read (a list that is no list, an entry that is
// no object).
class CatalogueFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading rules shared by every field.
// A value's text: a text as itself, a number in its decimal form, "" for null or absent.
std::string catalogueText(const CatalogueJson* value);
// A number as it is; anything else read from its text as a decimal number, 0 when that fails.
double catalogueNumber(const CatalogueJson* value);
// The members of an object whose values (by catalogueNumber) are above 0, in member order; else empty.
GradeValues gradeValuesOf(const CatalogueJson* value);
// An object's members as texts; anything else gives an empty map.
GradeLabels gradeLabelsOf(const CatalogueJson* value);

// United States first, then by country name (character codes), then in the given order.
NumismaticTypes sortedTypes(NumismaticTypes types);

// The title of the coin picker and of the alerts about the catalogue: the name of the metal
// choice whose items are coins at book value.
std::string numismaticTitle();

// The picker's search: query is the trimmed, lower-cased search text; "" matches all.
std::string searchQuery(std::string_view typed);
bool matchesSearch(const NumismaticType& type, std::string_view query);
// Positions in types of the matching types, in catalogue order.
std::vector<std::size_t> filterTypes(const NumismaticTypes& types, std::string_view query);

// ---- One-pass reading of a catalogue text -------------------------------------------

// Which members a text is read for: the shipped catalogue ("generated", "grade_labels",
// "coins"), or one of the three server answers ("items"; "numismatic"; "dates").
enum class CatalogueShape { Bundle, Items, Meta, Dates };

struct CatalogueRead {
    bool object = false;                // the text is one JSON object (false: unreadable)
    std::optional<std::string> error;   // text of a non-null "error" member
    std::optional<std::string> problem; // the first member of a shape that cannot be read
    std::string generated;              // top level (Bundle) or under "numismatic" (Meta)
    GradeLabels gradeLabels;
    std::vector<NumismaticType> types; // "coins" or "items", in their order
    std::vector<NumismaticDate> dates; // "dates"
};

// Reads text straight into the models, without building a JSON tree: the same rules as
// fromJson, at a fraction of the time and memory. Never throws.
CatalogueRead readCatalogue(std::string_view text, CatalogueShape shape);

// ---- A section's coin selection ------------------------------------------------------

struct NumSel {
    std::shared_ptr<NumismaticType> type; // the catalogue's own object
    std::vector<NumismaticDate> dates;
    int dateIndex = -1; // -1: the type value ("any common date")
    std::optional<std::string> grade;
    bool loadingDates = false;

    static std::optional<std::string> defaultGrade(const GradeValues& values, const std::vector<std::string>& grades);

    const NumismaticDate* currentDate() const;
    const GradeValues& currentValues() const;
    std::optional<double> bookValue() const;
    // The type's listed grades that have a value, then the other valued grades.
    std::vector<std::string> availableGrades() const;
    // One label per date; repeated labels numbered " (2)", " (3)", ...
    std::vector<std::string> dateLabels() const;
    bool hasTypeValues() const { return type && !type->typeValues.empty(); }
};

} // namespace orlix
