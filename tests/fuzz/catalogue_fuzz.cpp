// The coin catalogue's one-pass reader (readCatalogue) against the same text decoded as a
// JSON tree and read by the models' own fromJson rules, for each of the four shapes: both
// must accept and refuse the same texts and, when they accept, read the same catalogue.

#include "fuzz_support.h"

#include "models/numismatic.h"

#include <cmath>
#include <set>
#include <string>

using namespace orlix;

namespace {

// The one-pass reader refuses texts nested deeper than this; the tree path gets the same limit.
constexpr std::size_t deepestAccepted = 64;

// The deepest nesting of arrays and objects in a text that is valid JSON. The JSON reader
// takes a NUL byte outside a string for the end of the text, and so does this.
std::size_t nesting(std::string_view text)
{
    std::size_t depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (const char c : text) {
        if (c == '\0' && !inString)
            break;
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

// True when some object of the text names a member twice. The tree keeps the first place
// and the last value of such a member; the one-pass reader reads every occurrence.
bool namesTwice(std::string_view text)
{
    struct Names : nlohmann::json_sax<CatalogueJson> {
        std::vector<std::set<std::string>> open;
        bool twice = false;
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return open.emplace_back(), true; }
        bool start_array(std::size_t) override { return open.emplace_back(), true; }
        bool end_object() override { return open.pop_back(), true; }
        bool end_array() override { return open.pop_back(), true; }
        bool key(string_t& name) override
        {
            twice = twice || !open.back().insert(name).second;
            return true;
        }
        bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
    } names;
    CatalogueJson::sax_parse(text.begin(), text.end(), &names);
    return names.twice;
}

const CatalogueJson* member(const CatalogueJson& object, const char* name)
{
    const auto found = object.find(name);
    return found == object.end() ? nullptr : &*found;
}

bool present(const CatalogueJson* value)
{
    return value && !value->is_null();
}

// The tree path: the whole text decoded, then every part read by the models' rules. A
// shape that cannot be read is noted (the first one) and the rest is read on.
CatalogueRead readTree(const CatalogueJson& root, CatalogueShape shape)
{
    CatalogueRead read;
    read.object = true;
    const auto note = [&read](const std::string& problem) {
        if (!read.problem)
            read.problem = problem;
    };
    if (shape != CatalogueShape::Bundle) {
        if (const CatalogueJson* error = member(root, "error"); present(error))
            read.error = catalogueText(error);
    }
    const auto readTypes = [&](const CatalogueJson* list, const std::string& name) {
        if (!present(list))
            return;
        if (!list->is_array())
            return note("\"" + name + "\" is not an array");
        for (const CatalogueJson& entry : *list) {
            if (!entry.is_object()) {
                note("an entry of \"" + name + "\" is not an object");
                continue;
            }
            try {
                read.types.push_back(NumismaticType::fromJson(entry));
            } catch (const CatalogueFormatError& error) {
                // The type is still read, without its grades.
                note(error.what());
                CatalogueJson withoutGrades = entry;
                withoutGrades.erase("grades");
                read.types.push_back(NumismaticType::fromJson(withoutGrades));
            }
        }
    };
    switch (shape) {
    case CatalogueShape::Bundle:
        read.generated = catalogueText(member(root, "generated"));
        read.gradeLabels = gradeLabelsOf(member(root, "grade_labels"));
        readTypes(member(root, "coins"), "coins");
        break;
    case CatalogueShape::Items: readTypes(member(root, "items"), "items"); break;
    case CatalogueShape::Meta:
        if (const CatalogueJson* meta = member(root, "numismatic"); present(meta)) {
            if (!meta->is_object()) {
                note("\"numismatic\" is not an object");
            } else {
                read.generated = catalogueText(member(*meta, "generated"));
                read.gradeLabels = gradeLabelsOf(member(*meta, "grade_labels"));
            }
        }
        break;
    case CatalogueShape::Dates:
        if (const CatalogueJson* dates = member(root, "dates"); present(dates)) {
            if (!dates->is_array()) {
                note("\"dates\" is not an array");
            } else {
                for (const CatalogueJson& entry : *dates) {
                    if (entry.is_object())
                        read.dates.push_back(NumismaticDate::fromJson(entry));
                    else
                        note("an entry of \"dates\" is not an object");
                }
            }
        }
        break;
    }
    return read;
}

const char* shapeName(CatalogueShape shape)
{
    switch (shape) {
    case CatalogueShape::Bundle: return "Bundle";
    case CatalogueShape::Items: return "Items";
    case CatalogueShape::Meta: return "Meta";
    case CatalogueShape::Dates: return "Dates";
    }
    return "?";
}

void checkValues(const GradeValues& values)
{
    std::set<std::string> grades;
    for (const auto& [grade, value] : values) {
        ORLIX_FUZZ_CHECK(value > 0 && std::isfinite(value), "book value above 0: " + grade);
        ORLIX_FUZZ_CHECK(grades.insert(grade).second, "grade listed twice: " + grade);
    }
}

void checkOnePass(const CatalogueRead& read)
{
    if (!read.object) {
        ORLIX_FUZZ_CHECK(!read.error && !read.problem && read.generated.empty() && read.gradeLabels.empty() &&
                             read.types.empty() && read.dates.empty(),
                         "an unreadable text reads as nothing");
        return;
    }
    for (const NumismaticType& type : read.types) {
        checkValues(type.typeValues);
        if (type.dates) {
            for (const NumismaticDate& date : *type.dates)
                checkValues(date.values);
        }
    }
    for (const NumismaticDate& date : read.dates)
        checkValues(date.values);
}

std::string describe(const CatalogueRead& read)
{
    std::string text = read.object ? "object" : "unreadable";
    text += ", error " + read.error.value_or("-") + ", problem " + read.problem.value_or("-");
    text += ", generated \"" + fuzz::excerpt(read.generated, 40) + "\", " + std::to_string(read.gradeLabels.size()) +
        " labels, " + std::to_string(read.types.size()) + " types, " + std::to_string(read.dates.size()) + " dates";
    return text;
}

std::string describe(const NumismaticType& type)
{
    std::string text = "key \"" + fuzz::excerpt(type.key, 40) + "\", name \"" + fuzz::excerpt(type.name, 40) +
        "\", agw_oz " + std::to_string(type.agwOz) + ", " + std::to_string(type.grades.size()) + " grades, " +
        std::to_string(type.typeValues.size()) + " type values, ";
    text += type.dates ? std::to_string(type.dates->size()) + " dates" : "dates unknown";
    return text;
}

void compare(const CatalogueRead& onePass, const CatalogueRead& tree, CatalogueShape shape, bool exactProblem,
             std::string_view text)
{
    const auto detail = [&] {
        return std::string(shapeName(shape)) + " of " + fuzz::excerpt(text) + "\n  one pass: " + describe(onePass) +
            "\n  tree:     " + describe(tree);
    };
    ORLIX_FUZZ_CHECK(onePass.object == tree.object, "both accept or both refuse: " + detail());
    if (!onePass.object)
        return;
    ORLIX_FUZZ_CHECK(onePass.error == tree.error, "same error: " + detail());
    ORLIX_FUZZ_CHECK(onePass.generated == tree.generated, "same edition text: " + detail());
    ORLIX_FUZZ_CHECK(onePass.gradeLabels == tree.gradeLabels, "same grade labels: " + detail());
    ORLIX_FUZZ_CHECK(onePass.types.size() == tree.types.size(), "same number of types: " + detail());
    for (std::size_t i = 0; i < onePass.types.size(); ++i)
        ORLIX_FUZZ_CHECK(onePass.types[i] == tree.types[i],
                         "same type " + std::to_string(i) + ": " + detail() + "\n  one pass: " +
                             describe(onePass.types[i]) + "\n  tree:     " + describe(tree.types[i]));
    ORLIX_FUZZ_CHECK(onePass.dates == tree.dates, "same dates: " + detail());
    if (exactProblem)
        ORLIX_FUZZ_CHECK(onePass.problem == tree.problem, "same problem: " + detail());
    else
        ORLIX_FUZZ_CHECK(onePass.problem.has_value() >= tree.problem.has_value(), "problem noted: " + detail());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<CatalogueJson> root;
    try {
        root = CatalogueJson::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception&) {
    }
    // A NUL byte is never valid JSON, though the tree reader stops at it.
    const bool accepted =
        root && root->is_object() && nesting(text) <= deepestAccepted && text.find('\0') == std::string_view::npos;
    // A member named twice was a shape problem at its first occurrence that a later one
    // may hide from the tree, which keeps only the last value.
    const bool exactProblem = accepted && !namesTwice(text);

    for (const CatalogueShape shape :
         {CatalogueShape::Bundle, CatalogueShape::Items, CatalogueShape::Meta, CatalogueShape::Dates}) {
        CatalogueRead onePass;
        try {
            onePass = readCatalogue(text, shape);
        } catch (const std::exception& error) {
            fuzz::broken("readCatalogue never throws", error.what());
        }
        checkOnePass(onePass);
        const CatalogueRead tree = accepted ? readTree(*root, shape) : CatalogueRead {};
        compare(onePass, tree, shape, exactProblem, text);
    }
    return 0;
}
