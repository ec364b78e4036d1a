// The coin models: reading rules (the one-pass reader and fromJson side by side), the
// shipped catalogue, the sort, labels, default grades and the picker's search.
#include "models/numismatic.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace orlix;

namespace {

// Reads a type through the tree: the whole text is parsed into a CatalogueJson and handed to
// NumismaticType::fromJson, the reader each case compares with readCatalogue. A field of the wrong
// shape makes it throw CatalogueFormatError.
NumismaticType fromText(const std::string& typeObject)
{
    return NumismaticType::fromJson(CatalogueJson::parse(typeObject));
}

// Sends the same type text through the one-pass reader as the single entry of an "items" array, so
// the type object sits at the third level of nesting: root object, array, entry.
CatalogueRead readItems(const std::string& typeObject)
{
    return readCatalogue("{\"items\":[" + typeObject + "]}", CatalogueShape::Items);
}

// The key is set to the name, so types built with distinct names also get distinct keys; every
// other field, years included, keeps its default.
NumismaticType type(std::string country, std::string name = "Coin")
{
    NumismaticType t;
    t.key = name;
    t.country = std::move(country);
    t.name = std::move(name);
    return t;
}

// The "$20" and "MS" defaults are what most label cases share, so a case spells out only the field
// it varies.
NumismaticDate date(std::string text, std::string denom = "$20", std::string variety = "", std::string desig = "MS")
{
    NumismaticDate d;
    d.date = std::move(text);
    d.denom = std::move(denom);
    d.variety = std::move(variety);
    d.desig = std::move(desig);
    return d;
}

// EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
// if the resource is absent, readAll on the unopened file gives empty text and the callers' own
// checks fail.
std::string shippedCatalogue()
{
    QFile file(QStringLiteral(":/assets/numismatic.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the catalogue is not among the application's resources";
    return file.readAll().toStdString();
}

} // namespace

// Each case goes through both readers and must give the same expected type. A number or object
// given where text is wanted becomes its JSON text (12 to "12", 20.0 to "20.0", {"a":1} to that
// text), and null becomes empty. A weight may be a number or a numeric string, while "abc" leaves
// 0. Fields the type does not read, such as melt_value, leave no trace.
TEST(NumismaticReading, FieldsFollowTheReadingRulesInBothReaders)
{
    struct Case {
        const char* name;
        std::string json;
        NumismaticType expected;
    };
    NumismaticType texts;
    texts.key = "12";
    texts.years = "1849";
    texts.denomination = "20.0";
    texts.series = "{\"a\":1}";
    texts.agwOz = 0.9675;
    texts.grades = {"VF20", "40", ""};

    // Only positive values survive: "1,250", 0, -5, null and [1] are each dropped, while the
    // string "1800" reads as 1800.
    NumismaticType values;
    values.typeValues = {{"MS60", 1800.0}, {"MS61", 1800.0}};
    // A repeated grade keeps the place of its first appearance and the value of its last, so MS60
    // comes first holding 7. PF's last value, 0, is dropped and takes the earlier 4 with it,
    // leaving no PF at all.
    NumismaticType repeated;
    repeated.typeValues = {{"MS60", 7.0}, {"AU50", 3.0}};

    // Dates follow the same rules: mintage 1000 becomes "1000", a missing desig becomes "MS", a
    // null denom is empty, and the string "2.5" reads as a value.
    NumismaticType withDates;
    withDates.dates = std::vector<NumismaticDate> {date("1924", "", "", "MS"), date("1925", "", "", "PF")};
    withDates.dates->at(0).mintage = "1000";
    withDates.dates->at(1).values = {{"PF65", 2.5}};
    // Dates left unset, not an empty list. Both a non-list and a list holding one non-object entry
    // give this, and neither counts as a problem.
    NumismaticType noDates;

    const Case cases[] = {
        {"texts", R"({"key":12,"name":null,"years":1849,"denomination":20.0,"series":{"a":1},
                     "agw_oz":"0.9675","grades":["VF20",40,null],"melt_value":1.5,"source_date":"x"})",
         texts},
        {"unreadable weight", R"({"agw_oz":"abc"})", NumismaticType {}},
        {"values",
         R"({"type_values":{"XF":"1,250","AU":0,"MS60":1800,"MS61":"1800","MS62":-5,"MS63":null,"MS64":[1]}})", values},
        {"values not an object", R"({"type_values":[1800]})", NumismaticType {}},
        {"repeated grade: first place, last value", R"({"type_values":{"MS60":5,"AU50":3,"MS60":7,"PF":4,"PF":0}})",
         repeated},
        {"dates", R"({"dates":[{"date":"1924","mintage":1000},{"date":"1925","desig":"PF","denom":null,
                      "values":{"PF65":"2.5"}}]})",
         withDates},
        {"dates not a list", R"({"dates":"none"})", noDates},
        {"dates holding a number", R"({"dates":[{"date":"1924"},5]})", noDates},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromText(c.json), c.expected) << c.name << " (fromJson)";
        const CatalogueRead read = readItems(c.json);
        // object must hold before the types can be indexed. The unset problem shows that none of
        // these texts, odd fields included, is a wrong shape to the reader.
        ASSERT_TRUE(read.object) << c.name;
        EXPECT_FALSE(read.problem) << c.name << ": " << read.problem.value_or("");
        ASSERT_EQ(read.types.size(), 1u) << c.name;
        EXPECT_EQ(read.types[0], c.expected) << c.name << " (reader)";
    }
    EXPECT_EQ(NumismaticDate::fromJson(CatalogueJson::parse(R"({"date":"1907"})")).desig, "MS");
}

// Each text is read in its shape and the three outcomes are checked apart. object is false for a
// root that is not an object, text cut short, text followed by more, a byte that is not UTF-8, and
// deep nesting. A field of the wrong shape keeps object true and names the field in problem. error
// is taken as is when a string and as JSON text when an object. It is absent when null and not
// read at all in the Bundle shape.
TEST(NumismaticReading, AnswersThatCannotBeReadSayWhy)
{
    struct Case {
        std::string text;
        CatalogueShape shape;
        bool object;
        std::optional<std::string> error;
        std::optional<std::string> problem;
    };
    // 100 brackets, far past the nesting limit the next test pins down.
    const std::string deep = std::string(100, '[') + std::string(100, ']');
    const Case cases[] = {
        {"[1,2]", CatalogueShape::Items, false, {}, {}},
        {"\"text\"", CatalogueShape::Items, false, {}, {}},
        {"{\"items\":[]", CatalogueShape::Items, false, {}, {}},
        {"{\"items\":[]} {}", CatalogueShape::Items, false, {}, {}},
        {"{\"items\":[{\"name\":\"\xff\"}]}", CatalogueShape::Items, false, {}, {}},
        {"{\"items\":[{\"series\":" + deep + "}]}", CatalogueShape::Items, false, {}, {}},
        {"{\"items\":[1]}", CatalogueShape::Items, true, {}, "an entry of \"items\" is not an object"},
        {"{\"items\":{}}", CatalogueShape::Items, true, {}, "\"items\" is not an array"},
        {"{\"items\":[{\"grades\":\"VF\"}]}", CatalogueShape::Items, true, {}, "\"grades\" is not an array"},
        {"{\"items\":null,\"error\":null}", CatalogueShape::Items, true, {}, {}},
        {"{\"items\":5,\"error\":\"down\"}", CatalogueShape::Items, true, "down", "\"items\" is not an array"},
        {"{\"error\":{\"code\":5}}", CatalogueShape::Meta, true, "{\"code\":5}", {}},
        {"{\"numismatic\":\"x\"}", CatalogueShape::Meta, true, {}, "\"numismatic\" is not an object"},
        {"{\"dates\":\"x\"}", CatalogueShape::Dates, true, {}, "\"dates\" is not an array"},
        {"{\"dates\":[[]]}", CatalogueShape::Dates, true, {}, "an entry of \"dates\" is not an object"},
        {"{\"dates\":null}", CatalogueShape::Dates, true, {}, {}},
        {"{\"coins\":\"x\"}", CatalogueShape::Bundle, true, {}, "\"coins\" is not an array"},
        {"{\"error\":\"ignored\",\"coins\":[]}", CatalogueShape::Bundle, true, {}, {}},
    };
    for (const Case& c : cases) {
        const CatalogueRead read = readCatalogue(c.text, c.shape);
        EXPECT_EQ(read.object, c.object) << c.text;
        EXPECT_EQ(read.error, c.error) << c.text;
        EXPECT_EQ(read.problem, c.problem) << c.text;
    }
    // Where the one-pass reader reports this as a problem, fromJson throws.
    EXPECT_THROW(fromText(R"({"grades":"VF"})"), CatalogueFormatError);
}

TEST(NumismaticReading, NestingAndRepeatedNamesReadAsTheDecodedText)
{
    // Three levels lead to a type's field; a text nested 64 deep in all is read, 65 is not.
    const auto nested = [](std::size_t levels) {
        return "{\"items\":[{\"series\":" + std::string(levels, '[') + std::string(levels, ']') + "}]}";
    };
    // 3 levels to the field plus 61 brackets make 64, the deepest text read; the brackets come
    // back unchanged as the series text.
    const CatalogueRead deepest = readCatalogue(nested(61), CatalogueShape::Items);
    ASSERT_TRUE(deepest.object);
    ASSERT_EQ(deepest.types.size(), 1u);
    EXPECT_EQ(deepest.types[0].series, std::string(61, '[') + std::string(61, ']'));
    // 62 brackets make 65 levels, and the whole answer then fails to read rather than losing only
    // the field.
    EXPECT_FALSE(readCatalogue(nested(62), CatalogueShape::Items).object);

    // A name given twice keeps its last value, as the decoded text does: a list is no weight.
    const CatalogueRead twice = readCatalogue(R"({"items":[{"agw_oz":1,"agw_oz":[]}]})", CatalogueShape::Items);
    ASSERT_EQ(twice.types.size(), 1u);
    // 0, not 1: the earlier value is not kept once a later one replaces it.
    EXPECT_EQ(twice.types[0].agwOz, 0.0);
}

TEST(NumismaticReading, MetaAndDatesAnswers)
{
    // In the Meta shape, the generated number 2026 and the label 7 both become text, as type
    // fields do.
    const CatalogueRead meta = readCatalogue(
        R"({"spot":{"price_usd_per_oz":2650},"numismatic":{"generated":2026,"grade_labels":{"MS65":"MS 65","X":7}}})",
        CatalogueShape::Meta);
    EXPECT_EQ(meta.generated, "2026");
    EXPECT_EQ(meta.gradeLabels, (GradeLabels {{"MS65", "MS 65"}, {"X", "7"}}));
    // gradeLabelsOf takes a null pointer and gives no labels.
    EXPECT_EQ(gradeLabelsOf(nullptr), GradeLabels {});

    const CatalogueRead dates =
        readCatalogue(R"({"dates":[{"date":"1907","values":{"MS62":"1,250","MS63":2100}}]})", CatalogueShape::Dates);
    ASSERT_EQ(dates.dates.size(), 1u);
    EXPECT_EQ(dates.dates[0].values, (GradeValues {{"MS63", 2100.0}}));
}

TEST(ShippedCatalogue, ReadsAlikeInBothReadersAndHoldsRealData)
{
    // Reads the shipped resource both ways and compares coin by coin, then pins its 59 types and
    // 1593 dates, so any change to the asset's size shows here.
    const std::string text = shippedCatalogue();
    const CatalogueRead read = readCatalogue(text, CatalogueShape::Bundle);
    ASSERT_TRUE(read.object);
    ASSERT_FALSE(read.problem);
    const CatalogueJson tree = CatalogueJson::parse(text);
    // The reader drops no entry: it yields as many types as the tree has under "coins".
    ASSERT_EQ(read.types.size(), tree["coins"].size());
    std::size_t dates = 0;
    for (std::size_t i = 0; i < read.types.size(); ++i) {
        const NumismaticType& coin = read.types[i];
        EXPECT_EQ(coin, NumismaticType::fromJson(tree["coins"][i])) << coin.key;
        EXPECT_FALSE(coin.key.empty());
        EXPECT_GT(coin.agwOz, 0) << coin.key;
        EXPECT_GE(coin.typeValues.size(), 5u) << coin.key;
        // Every shipped type carries a dates list, so the sum below counts them all.
        ASSERT_TRUE(coin.dates) << coin.key;
        dates += coin.dates->size();
    }
    EXPECT_EQ(read.types.size(), 59u);
    EXPECT_EQ(dates, 1593u);
    EXPECT_EQ(read.gradeLabels.at("MS65"), "MS 65");
    EXPECT_NE(read.generated.find("sample estimates"), std::string::npos) << read.generated;
}

TEST(NumismaticTypes, SortUnitedStatesFirstThenCountryByCharacterCode)
{
    // United States sorts first. The rest compare country names byte by byte: Austria, Canada and
    // Zambia come first, then lower-case bermuda, because lower-case ASCII follows upper-case. The
    // accented name comes last, since its leading byte 0xC3 is above every ASCII byte.
    NumismaticTypes types;
    for (const auto& [country, name] : std::vector<std::pair<std::string, std::string>> {{"Canada", "Maple A"},
                                                                                         {"United States", "Eagle"},
                                                                                         {"Austria", "Corona"},
                                                                                         {"Canada", "Maple B"},
                                                                                         {"\xc3\x85land", "Accented"},
                                                                                         {"bermuda", "Lower"},
                                                                                         {"Zambia", "Plain"}})
        types.push_back(std::make_shared<NumismaticType>(type(country, name)));
    std::vector<std::string> names;
    for (const auto& t : sortedTypes(types))
        names.push_back(t->name);
    EXPECT_EQ(names,
              (std::vector<std::string> {"Eagle", "Corona", "Maple A", "Maple B", "Plain", "Lower", "Accented"}));
    EXPECT_EQ(types.front()->name, "Maple A") << "the given list stays as it was";
    // The label joins country and name with an en dash and ends in parentheses, empty for a type
    // built with only a country and a name.
    EXPECT_EQ(type("Austria", "100 Corona").label(), "Austria – 100 Corona ()");
}

TEST(NumismaticSelection, DefaultGradeRules)
{
    struct Case {
        const char* name;
        GradeValues values;
        std::vector<std::string> grades;
        std::optional<std::string> expected;
    };
    // Rules in order: XF when it has a value, even if listed after AU; else the first listed grade
    // with a value (VF has none, so AU); else the first key of the values as given, MS65 ahead of
    // AU50; with no values, no grade.
    const Case cases[] = {
        {"XF wins", {{"AU", 200}, {"XF", 150}}, {"AU", "XF"}, "XF"},
        {"first listed grade with a value", {{"MS60", 300}, {"AU", 200}}, {"VF", "AU", "MS60"}, "AU"},
        {"no listed grade: first key", {{"MS65", 900}, {"AU50", 200}}, {"VF20"}, "MS65"},
        {"no values", {}, {"XF"}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NumSel::defaultGrade(c.values, c.grades), c.expected) << c.name;
}

TEST(NumismaticSelection, ValuesGradesAndBookValueFollowTheChosenDate)
{
    // currentValues comes from the chosen date's values when it has any, and from the type's
    // otherwise. availableGrades are the keys of those values in their order, so AU50, listed in
    // grades but without a type value, is left out, while the unlisted PF65 is in. bookValue needs
    // a grade that has a value in that set.
    auto coin = std::make_shared<NumismaticType>(type("United States", "Eagle"));
    coin->grades = {"AU50", "XF40", "MS60"};
    coin->typeValues = {{"MS60", 900}, {"XF40", 700}, {"PF65", 5000}};
    NumSel sel;
    EXPECT_TRUE(sel.currentValues().empty());
    EXPECT_FALSE(sel.bookValue());
    sel.type = coin;
    sel.dates = {date("1907"), date("1908")};
    sel.dates[1].values = {{"AU50", 650}};
    EXPECT_EQ(sel.availableGrades(), (std::vector<std::string> {"XF40", "MS60", "PF65"}));
    EXPECT_FALSE(sel.bookValue()) << "no grade";
    sel.grade = "MS60";
    EXPECT_EQ(sel.bookValue(), 900.0);
    // Date 1 has values of its own, and they replace the type's entirely rather than adding to
    // them.
    sel.dateIndex = 1;
    EXPECT_EQ(sel.currentDate(), &sel.dates[1]);
    EXPECT_FALSE(sel.bookValue()) << "the date has no MS60 value";
    EXPECT_EQ(sel.availableGrades(), (std::vector<std::string> {"AU50"}));
    // 7 is past both dates, so no date is chosen and the type's values apply again.
    sel.dateIndex = 7;
    EXPECT_EQ(sel.currentDate(), nullptr);
    EXPECT_EQ(sel.bookValue(), 900.0) << "an index out of range means the type value";
}

TEST(NumismaticSelection, DateLabels)
{
    struct Case {
        const char* name;
        std::vector<NumismaticDate> dates;
        std::vector<std::string> labels;
    };
    // A label starts with the date. A denomination is added only when the dates do not all share
    // one, and an empty one adds nothing. The variety follows, kept whole up to 24 characters
    // ("Twenty-four characters!!" is 24) and shortened beyond that. PF is shown and MS is not.
    // Labels repeating an earlier one get (2), (3).
    const Case cases[] = {
        {"repeats numbered", {date("1907"), date("1907"), date("1907")}, {"1907", "1907 (2)", "1907 (3)"}},
        {"two denominations shown", {date("1915", "$5"), date("1915", "$10")}, {"1915 $5", "1915 $10"}},
        {"an empty denomination counts", {date("1915", "$5"), date("1916", "")}, {"1915 $5", "1916"}},
        {"a long variety is cut",
         {date("1880-S", "$20", "Small Date Over Large Date Rev")},
         {"1880-S Small Date Over Large…"}},
        {"24 characters stay", {date("1880", "$20", "Twenty-four characters!!")}, {"1880 Twenty-four characters!!"}},
        {"MS hidden, PF shown",
         {date("1936", "$20", "", "MS"), date("1936", "$20", "Cameo", "PF")},
         {"1936", "1936 Cameo PF"}},
    };
    for (const Case& c : cases) {
        NumSel sel;
        sel.dates = c.dates;
        EXPECT_EQ(sel.dateLabels(), c.labels) << c.name;
    }
}

TEST(NumismaticSearch, FindsByNameCountrySeriesOrYearsInAnyCase)
{
    NumismaticTypes types;
    // The shipped catalogue, read as a bundle, is the search's data; filterTypes returns indexes
    // into types, which names turns into keys.
    for (NumismaticType& coin : readCatalogue(shippedCatalogue(), CatalogueShape::Bundle).types)
        types.push_back(std::make_shared<NumismaticType>(std::move(coin)));
    const auto names = [&](std::string_view typed) {
        std::vector<std::string> found;
        for (const std::size_t i : filterTypes(types, searchQuery(typed)))
            found.push_back(types[i]->key);
        return found;
    };
    // An empty or blank query matches every type.
    EXPECT_EQ(names("").size(), types.size());
    EXPECT_EQ(names("  \t").size(), types.size());
    EXPECT_EQ(names("SOVEREIGN"), names("sovereign"));
    EXPECT_EQ(names("Sovereign").size(), 7u);
    EXPECT_EQ(names(" austria ").size(), 7u) << "country, surrounding blanks ignored";
    EXPECT_EQ(names("saint-gaudens"),
              (std::vector<std::string> {"us-20-saint-gaudens-no-motto", "us-20-saint-gaudens-motto"}));
    const std::vector<std::string> year = names("1907");
    EXPECT_FALSE(year.empty());
    // Each type found for a year must hold it in its years text.
    for (const std::string& key : year) {
        const auto& coin = *std::find_if(types.begin(), types.end(), [&](const auto& t) { return t->key == key; });
        EXPECT_NE(coin->years.find("1907"), std::string::npos) << key << " " << coin->years;
    }
    EXPECT_TRUE(names("zzzz").empty());
    NumismaticType accented = type("\xc3\x96sterreich", "Dukat");
    EXPECT_TRUE(matchesSearch(accented, searchQuery("\xc3\x96STER"))) << "lower case beyond ASCII";
}
