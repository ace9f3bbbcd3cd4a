// Numbers of documents, settings and dialogs, read and written the same way
// whatever locale the process runs under.
#include "Number.h"
#include "pub_CONV.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

using namespace vandrel::number;

namespace {

// Runs each case under a locale that writes a decimal comma, as our users'
// do; the C library would then read "1.5" as nothing. Without such a locale
// installed the cases would prove nothing, so they are skipped.
class UnderUkrainianLocale : public ::testing::Test {
protected:
    // setlocale with nullptr only queries the current name. It is copied into a string because the
    // next setlocale call may overwrite the buffer it points to.
    void SetUp() override {
        m_saved = std::setlocale(LC_ALL, nullptr);
        // Tries the Ukrainian locale first and the Russian one second; either writes a decimal
        // comma.
        if (!std::setlocale(LC_ALL, "uk_UA.UTF-8") && !std::setlocale(LC_ALL, "ru_RU.UTF-8"))
            GTEST_SKIP() << "neither uk_UA.UTF-8 nor ru_RU.UTF-8 is installed; the cases need a decimal-comma locale";
    }
    void TearDown() override { std::setlocale(LC_ALL, m_saved.c_str()); }

private:
    // The locale in force before SetUp, which TearDown puts back.
    std::string m_saved;
};

}  // namespace

// Both parsers accept a point or a comma as the separator, surrounding blanks, a sign and an
// exponent. They return nothing for hex, inf, nan, blank-grouped digits, a second separator, a
// bare sign or exponent, and an out-of-range value such as 1e999.
TEST_F(UnderUkrainianLocale, ReadsEitherSeparatorAndNothingElse) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2,5", 2.5},     {"1.5", 1.5},    {" -1.25 ", -1.25}, {"+3", 3.0},    {"\t7\r\n", 7.0},
        {"0,001", 0.001}, {",5", 0.5},     {"5.", 5.0},        {"1e3", 1000.}, {"", std::nullopt},
        {"  ", std::nullopt}, {"12a", std::nullopt}, {"0x10", std::nullopt}, {"inf", std::nullopt},
        {"nan", std::nullopt}, {"1,2,3", std::nullopt}, {"1.2,3", std::nullopt}, {"-", std::nullopt},
        {"1 000", std::nullopt}, {"1e", std::nullopt}, {"1e999", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // ParseFloat must agree on which texts parse, and where they do, it must equal the double
        // cast to float.
        EXPECT_EQ(ParseDouble(c.text), c.value);
        const auto f = ParseFloat(c.text);
        ASSERT_EQ(f.has_value(), c.value.has_value());
        if (c.value) {
            EXPECT_EQ(*f, static_cast<float>(*c.value));
        }
    }
    // Straight to the nearest single, not through a double.
    EXPECT_EQ(ParseFloat("0,1"), 0.1f);
    // 16777217 is one above 2^24, the first whole number a float cannot hold exactly, so it must
    // come back as 16777216.
    EXPECT_EQ(ParseFloat("16777217"), 16777216.0f);
}

// ParseInteger takes only the whole text: a sign and blanks, but no fraction, no hex and nothing
// that overflows. CInt reads the longest leading number and gives 0 when there is none. It clamps
// to the int range, so 99999999999 gives 2147483647.
TEST_F(UnderUkrainianLocale, WholeNumbersAndTheCRules) {
    EXPECT_EQ(ParseInteger(" 42 "), 42);
    EXPECT_EQ(ParseInteger("-7"), -7);
    EXPECT_EQ(ParseInteger("+7"), 7);
    EXPECT_EQ(ParseInteger("4.0"), std::nullopt);
    EXPECT_EQ(ParseInteger("0x10"), std::nullopt);
    EXPECT_EQ(ParseInteger("99999999999999999999"), std::nullopt);
    EXPECT_EQ(CInt("12abc"), 12);
    EXPECT_EQ(CInt("  -7"), -7);
    EXPECT_EQ(CInt("abc"), 0);
    EXPECT_EQ(CInt("99999999999"), 2147483647);
    // CReal takes only a point as separator whatever the locale, so '2,5' stops at the comma and
    // reads 2.
    EXPECT_EQ(CReal("2,5"), 2.0);
    EXPECT_EQ(CReal(" 2.25x"), 2.25);
    EXPECT_EQ(CReal("1.5e2"), 150.0);
    // A lone point has no digits, so the result is 0.
    EXPECT_EQ(CReal("."), 0.0);
}

// Fixed, Decimal and Single write a comma unless another separator is passed. Fixed(2.25, 1) gives
// 2.2 because the exact tie rounds to even, while 2.35 is stored a little above and gives 2.4.
// Negative zero and -0.001 rounded to 0,00 lose their sign.
TEST_F(UnderUkrainianLocale, WritesTheDecimalCommaOrTheSeparatorAsked) {
    const struct {
        std::string got, want;
    } cases[] = {
        {Fixed(12.5, 1), "12,5"},         {Fixed(0, 2), "0,00"},           {Fixed(-0.001, 2), "0,00"},
        {Fixed(2.25, 1, '.'), "2.2"},     {Fixed(2.35, 1, '.'), "2.4"},    {Fixed(7, 0), "7"},
        {Decimal(2.5), "2,5"},            {Decimal(3.0), "3"},             {Decimal(-0.0), "0"},
        {Decimal(1.0 / 3, 3), "0,333"},   {Decimal(28.0), "28"},           {Decimal(1e20), "100000000000000000000"},
        {Single(27.21f), "27,21"},        {Single(380.f), "380"},          {Single(-0.5f), "-0,5"},
        {Single(0.1f), "0,1"},            {Single(1234567.f), "1234567"},  {Single(0.f), "0"},
        {Single(2.5f, 7, '.'), "2.5"},    {Integer(-12), "-12"},           {Integer(0), "0"},
        {pub_CONV::FormatDecimal(2.5), "2,5"},
    };
    // Decimal drops trailing zeros and writes 1e20 in full rather than with an exponent; Single
    // writes the shortest text of the float.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
    // ParseSingle reads an absent text as 0 but an empty text as nothing.
    EXPECT_EQ(pub_CONV::ParseSingle(std::nullopt), 0.0f);
    EXPECT_EQ(pub_CONV::ParseSingle(std::string("1.5")), 1.5f);
    EXPECT_EQ(pub_CONV::ParseSingle(std::string("")), std::nullopt);
}
