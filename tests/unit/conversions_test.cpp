/*
 * Checks the conversion helpers against pinned cases: converting amounts between weight and money
 * units, the unit and purity lists and defaults for each metal choice, the gold discount and pay
 * factors with their fallbacks, money and decimal texts, and the strict reader for typed numbers.
 * Most tests build a local array of cases and run each through one call, printing the case when it
 * fails. The text and number tests compare exact strings and exact doubles. Every expected text is
 * the correctly rounded form of the stored binary value, and every parsed value must read back bit
 * for bit.
 */
#include "base/constants.h"
#include "base/conversions.h"

#include <clocale>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

using namespace orlix;

// EXPECT_DOUBLE_EQ allows a difference of a few units in the last place. Conversions that go
// through ozt on both sides can therefore land a hair off and still pass. The two toOzt checks at
// the end use EXPECT_EQ, so they pin the one-step result to the exact double.
TEST(Units, ConvertBetweenWeightUnits)
{
    struct Case {
        const char* from;
        const char* to;
        double amount;
        double expected;
    };
    // Rows run in both directions through each unit. For example, 0.7944444444444444 ozt must give
    // back 1 dollar. An each amount moves to ozt unchanged, and a same-unit conversion returns
    // even a negative amount as given.
    const Case cases[] = {
        {"grams", "ozt", 31.1035, 1.0},
        {"ozt", "dwt", 1, 20},
        {"dollars", "ozt", 1, 0.7944444444444444},
        {"each", "ozt", 5, 5},
        {"ozt", "grams", 1, 31.1035},
        {"dwt", "grams", 20, 31.1035},
        {"ozt", "dollars", 0.7944444444444444, 1},
        {"grams", "grams", -3.5, -3.5},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(convertUnits(c.from, c.to, c.amount), c.expected) << c.from << "->" << c.to;
    // Exact comparison, unlike the loop above: toOzt must produce these doubles bit for bit.
    EXPECT_EQ(toOzt("grams", 31.1035), 1.0);
    EXPECT_EQ(toOzt("dollars", 1), 0.7944444444444444);
}

// convertUnits throws UnknownUnit when either side has no conversion. The message is the fixed
// prefix followed by the code exactly as given, so an empty target ends the message after the
// colon. each works as a source unit above but is unknown as a target, and coin units such as $20
// cannot be converted.
TEST(Units, UnknownUnitsFailWithTheirCode)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"ozt", "each", "Unknown unit: each"},
        {"kg", "ozt", "Unknown unit: kg"},
        {"$20", "ozt", "Unknown unit: $20"},
        {"ozt", "", "Unknown unit: "},
    };
    for (const Case& c : cases) {
        try {
            convertUnits(c.from, c.to, 5);
            // Reached only when no exception was thrown. An exception of another type leaves the
            // loop and fails the test as an error.
            ADD_FAILURE() << c.from << "->" << c.to << " did not fail";
        } catch (const UnknownUnit& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

// Each choice has its own unit list in display order, and the expected lists must match that
// order. A choice with no purities gives an empty list rather than failing.
TEST(Tables, PickersOfferTheUnitsAndPuritiesOfEachChoice)
{
    using List = std::vector<std::string>;
    EXPECT_EQ(unitItemsForMetal("Gold - US Coin"), (List {"$20", "$10", "$5", "$3", "$2.5", "$1"}));
    EXPECT_EQ(unitItemsForMetal("Other"), (List {"ozt", "dwt", "grams", "dollars", "each"}));
    EXPECT_EQ(unitItemsForMetal("Gold - Numismatic"), (List {"each"}));
    EXPECT_EQ(unitItemsForMetal("Silver - Weighted"), (List {"ozt", "dwt", "grams"}));
    EXPECT_EQ(unitItemsForMetal("Platinum"), (List {"ozt", "dwt", "grams", "dollars"}));
    EXPECT_TRUE(purityLabels("Gold - Bullion +-").empty());
    EXPECT_EQ(purityLabels("Silver - Coinage"), (List {".400 purity (clad)", ".900 (US Coin)"}));
    // metalPerUnit returns a value only for a unit that has a metal amount listed under that
    // choice. 10ozt under the percentage bullion choice yields 9.99, while plain ozt there and $20
    // under Gold both yield nullopt.
    EXPECT_EQ(metalPerUnit("Silver - Bullion %", "10ozt"), 9.99);
    EXPECT_EQ(metalPerUnit("Silver - Bullion %", "ozt"), std::nullopt);
    EXPECT_EQ(metalPerUnit("Gold", "$20"), std::nullopt);
    // The picker offers 14 choices, so adding or removing one must change this count.
    EXPECT_EQ(metalChoices().size(), 14u);
    EXPECT_EQ(coinGrossOzt("Silver - Morgan/Peace"), 0.8593888147636118);
}

// The flag passed to defaultUnitFor changes the result only for Other, which gives ozt with false
// and each with true. Choices without purities default to an empty purity text.
TEST(Tables, DefaultPurityAndUnitWhenAChoiceIsPicked)
{
    struct Case {
        const char* choice;
        const char* purity;
        const char* meltUnit;
        const char* comboUnit;
    };
    const Case cases[] = {
        {"Gold", "24k", "ozt", "ozt"},
        {"Gold - Watch", "14k", "grams", "grams"},
        {"Silver - Weighted", ".925 (Sterling)", "grams", "grams"},
        {"Silver", ".999 (Fine)", "ozt", "ozt"},
        {"Gold - US Coin", ".900", "$20", "$20"},
        {"Silver - Bullion %", ".999", "1ozt", "1ozt"},
        {"Gold - Numismatic", "", "each", "each"},
        {"Gold - Bullion +-", "", "ozt", "ozt"},
        {"Other", "", "ozt", "each"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultPurityFor(c.choice), c.purity) << c.choice;
        EXPECT_EQ(defaultUnitFor(c.choice, false), c.meltUnit) << c.choice;
        EXPECT_EQ(defaultUnitFor(c.choice, true), c.comboUnit) << c.choice;
    }
}

// With no stored entry, getGoldDiscount takes the purity's built-in percentage and divides it by
// 100, so 24k must equal 99.9 / 100 exactly. A purity with no gold percentage, such as sterling,
// gives 1.0, and a stored 60 for 14k gives 0.6. getPayFactor likewise returns the stored
// percentage for the named metal over 100, so 91 gives 0.91, and it returns 1.0 when that metal
// has no entry.
TEST(Factors, GoldDiscountAndPayFactorFallBack)
{
    EXPECT_EQ(getGoldDiscount({}, "14k"), 58.33 / 100);
    EXPECT_EQ(getGoldDiscount({}, "24k"), 99.9 / 100); // the formula, not the literal 0.999
    EXPECT_EQ(getGoldDiscount({}, ".925 (Sterling)"), 1.0);
    EXPECT_EQ(getGoldDiscount({{"14k", 60.0}}, "14k"), 0.6);
    EXPECT_EQ(getPayFactor({}, "Gold"), 1.0);
    EXPECT_EQ(getPayFactor({{"Gold", 91.0}}, "Gold"), 0.91);
    EXPECT_EQ(getPayFactor({{"Gold", 91.0}}, "Silver"), 1.0);
}

// fixedDecimals rounds the exact binary value, not its shortest text. 1.005 is stored just below
// the tie and gives 1.00, while 0.125 is an exact tie and goes up to 0.13. A negative value that
// rounds to zero prints without a sign, as -0.001 shows. Huge values print every integer digit
// with no exponent, as the 1e300 row shows.
TEST(Money, FixedDecimalsRoundTheExactValueHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    const Case cases[] = {
        {0.125, 2, "0.13"}, // an exact tie goes away from zero
        {-0.125, 2, "-0.13"},
        {1.005, 2, "1.00"}, // 1.00499999999999989... in binary
        {214.49999999999997, 2, "214.50"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.5, 0, "1"},
        {0.58 * 100, 0, "58"},
        {375.07032970566013, 2, "375.07"},
        {9.995, 2, "9.99"}, // 9.99499999999999921...
        {9.9951, 2, "10.00"},
        {999.995, 2, "1000.00"}, // 999.995000000000004547...
        {1234.5, 2, "1234.50"},
        {20, 4, "20.0000"},
        {1e21, 2, "1000000000000000000000.00"},
        {0.0, 2, "0.00"},
        {-0.001, 2, "0.00"},
        {5e-324, 2, "0.00"},
        {0.00005, 4, "0.0001"}, // 0.0000500000000000000024...
        {0.375, 2, "0.38"},
        {-0.375, 2, "-0.38"},
        {0.0625, 3, "0.063"},
        {0.0625, 2, "0.06"},
        {1.5, 0, "2"},
        {4503599627370495.5, 0, "4503599627370496"},
        {1e300, 0,
         "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864"
         "0437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689"
         "53234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fixedDecimals(c.value, c.decimals), c.text) << c.value << " at " << c.decimals;
}

// Our shops' desktops write numbers with a decimal comma; the program's texts never do.
TEST(Money, TextsIgnoreTheDesktopsNumberFormat)
{
    // The current numeric locale is copied into a string, because the pointer setlocale returns
    // can be overwritten by later calls. It is restored after the loop so the following tests run
    // in the starting locale.
    const std::string before = std::setlocale(LC_NUMERIC, nullptr);
    for (const char* desktop : {"de_DE.UTF-8", "fr_FR.UTF-8", "es_ES.UTF-8"}) {
        // Each locale must be installed on the machine. A missing one stops the test instead of
        // letting it pass without checking anything.
        ASSERT_NE(std::setlocale(LC_NUMERIC, desktop), nullptr) << desktop << " is not installed";
        EXPECT_EQ(fixedDecimals(2650.4, 2), "2650.40") << desktop;
        EXPECT_EQ(fixedDecimals(0.125, 2), "0.13") << desktop;
        EXPECT_EQ(formatCurrency("€", 1234.5), "€1234.50") << desktop;
        EXPECT_EQ(shortestDecimal(92.5), "92.5") << desktop;
        // parseNumber takes only the point as the decimal separator in every locale, so 92,5 is no
        // number even where the locale itself writes a comma.
        EXPECT_EQ(parseNumber("92.5"), 92.5) << desktop;
        EXPECT_EQ(parseNumber("92,5"), std::nullopt) << desktop;
    }
    std::setlocale(LC_NUMERIC, before.c_str());
}

// The shortest digits that read back the same, never in exponent form.
TEST(Money, ShortestDecimalNeverUsesAnExponent)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {12, "12.0"},         {2.5, "2.5"},       {0.1 + 0.2, "0.30000000000000004"}, {-3, "-3.0"},
        {100000, "100000.0"}, {0.0001, "0.0001"}, {1e21, "1000000000000000000000.0"}, {-2.5e-7, "-0.00000025"},
        {0.0, "0.0"},         {-0.0, "0.0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shortestDecimal(c.value), c.text);
        // EXPECT_EQ compares with ==, so the -0.0 row passes even though its text 0.0 reads back
        // as positive zero.
        EXPECT_EQ(parseNumber(shortestDecimal(c.value)), c.value) << c.text;
    }
    // The smallest subnormal double is checked only for its round trip: its long plain text must
    // read back to the same value.
    EXPECT_EQ(parseNumber(shortestDecimal(5e-324)), 5e-324);
}

// formatCurrency puts the symbol directly before the number, with any minus sign after the symbol,
// two decimals and no grouping. currencySymbolFor falls back to the dollar sign for an unknown
// code. currencyFactorFor returns the loaded rate for a code and 1.0 when no rate is loaded for
// it. USD gives 1.0 even when a rate is listed.
TEST(Money, CurrencyTextsAndFactors)
{
    EXPECT_EQ(formatCurrency("$", 12.5), "$12.50");
    EXPECT_EQ(formatCurrency("$", 1234.5), "$1234.50");
    EXPECT_EQ(formatCurrency("$", -12.5), "$-12.50");
    EXPECT_EQ(formatCurrency("¥", 1000), "¥1000.00");
    // wtG(1) gives 31.10, the grams factor of the weight table rounded to two decimals.
    EXPECT_EQ(wtG(1), "31.10");
    EXPECT_EQ(currencySymbolFor("EUR"), "€");
    EXPECT_EQ(currencySymbolFor("XYZ"), "$");
    EXPECT_EQ(currencyFactorFor("EUR", {}), 1.0); // no rates loaded yet: € but unconverted
    EXPECT_EQ(currencyFactorFor("EUR", {{"EUR", 1.1}}), 1.1);
    EXPECT_EQ(currencyFactorFor("USD", {{"USD", 2.0}}), 1.0); // dollars have no rate
    EXPECT_EQ(currencyFactorFor("XYZ", {{"EUR", 1.1}}), 1.0);
}

// parseNumber trims blanks around the text and accepts an optional sign, a missing integer or
// fraction part, and a decimal exponent. Anything else gives nullopt, including grouping
// separators, hex floats, inf and nan. Overflow gives nullopt while underflow gives 0, as the
// 1e400 and 1e-400 rows show.
TEST(TypedNumbers, AreReadStrictly)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    const Case cases[] = {
        {"12.5", 12.5},
        {"  7 ", 7},
        {"\t-3\n", -3},
        {"+2", 2},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"1e-400", 0.0},
        {"0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,5", std::nullopt},
        {"1,000", std::nullopt},
        {"1 000", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1e400", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"--1", std::nullopt},
        {"1.2.3", std::nullopt},
        {"$5", std::nullopt},
        // No-break spaces around a number are blanks; inside it they are no number.
        {"\xC2\xA0"
         "12.5\xC2\xA0",
         12.5},
        {"\xE2\x80\xAF-3 \xC2\xA0\xE2\x80\xAF", -3},
        {"1\xC2\xA0"
         "000",
         std::nullopt},
        {"1\xE2\x80\xAF"
         "000",
         std::nullopt},
        {"\xC2\xA0", std::nullopt},
        {"\xC2", std::nullopt},
        {"5\xE2\x80", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';

    // A typed negative zero is zero, and shows as 0.0 again.
    for (const char* zero : {"-0", "-0.0", " -0e5 ", "-0.000"}) {
        const std::optional<double> value = parseNumber(zero);
        ASSERT_TRUE(value) << zero;
        // signbit tells -0.0 from 0.0, which == cannot. This check therefore shows that
        // parseNumber clears the sign of a typed zero.
        EXPECT_FALSE(std::signbit(*value)) << zero;
        EXPECT_EQ(shortestDecimal(*value), "0.0") << zero;
    }

    // Beyond a double's range, the place of the first significant digit decides between
    // zero and no number, however many zeros lead and however long the exponent is.
    const std::pair<std::string, std::optional<double>> farOut[] = {
        {"7e-999999999999999999998", 0.0},
        {"-7e-99999999999999999999999999", -0.0},
        {"7e999999999999999999998", std::nullopt},
        {"0." + std::string(400, '0') + "1", 0.0},
        {std::string(500, '0') + "1e-330", 0.0},
        {"1" + std::string(400, '0') + "e-50", std::nullopt},
        {"0." + std::string(400, '0') + "1e400", 0.1},
        {"0e999999999999999999999", 0.0},
    };
    // Only the first 40 characters are printed on failure, since some texts are hundreds of digits
    // long. As a worked case, the 0. + 400 zeros + 1e400 row has its first digit at 10^-401;
    // scaled by 10^400 that gives 0.1, so the row must read as 0.1 even though the digits alone
    // would underflow.
    for (const auto& [text, value] : farOut)
        EXPECT_EQ(parseNumber(text), value) << text.substr(0, 40);
}

// menuLabel appends the gold share rounded to a whole percent in parentheses after the style's
// name. There are 10 styles, running from the first at 58% to the last at 100%.
TEST(WatchStyles, MenuLabelShowsTheGoldShareAsAWholePercentage)
{
    EXPECT_EQ(watchStyles().front().menuLabel(), "Hunter pocket watch (58%)");
    EXPECT_EQ(watchStyles().back().menuLabel(), "Case only (100%)");
    EXPECT_EQ(watchStyles().size(), 10u);
}
