// The keyboard's text rules, as tables.
#include <gtest/gtest.h>

#include "toolkit/KeyboardRules.h"

// Feeds literal texts to the plain functions behind the keyboard and compares what they return,
// with no widget involved. The first test covers the digit filter and the padding of decimals, the
// second runs a table of the texts a field opens with.
TEST(KeyboardRules, DigitsAndZeros)
{
    EXPECT_EQ(SomenteNumeros(""), "");
    EXPECT_EQ(SomenteNumeros("  "), "");
    EXPECT_EQ(SomenteNumeros("12,5-a3 "), "1253");
    EXPECT_EQ(SomenteNumeros(QString::fromUtf8("١٢3")), "3");  // only the digits 0-9 count

    // The result is exactly as long as the count asked for: short input gains zeros on the right,
    // long input loses its tail, and a count of zero or less gives an empty text.
    EXPECT_EQ(CompletaZeros("5", 2), "50");
    EXPECT_EQ(CompletaZeros("345", 2), "34");  // cut, not rounded
    EXPECT_EQ(CompletaZeros("", 3), "000");
    EXPECT_EQ(CompletaZeros("12", 0), "");
    EXPECT_EQ(CompletaZeros("12", -1), "");
}

TEST(KeyboardRules, FloatValueAtOpening)
{
    struct Case {
        TTecTypeFormat format;
        const char* text;
        int decimals;
        const char* separator;
        const char* shown;
    };
    const Case cases[] = {
        {ttFloat, "12", 2, ",", "12,00"},
        {ttFloat, "12,5", 2, ",", "12,50"},
        {ttFloat, "12,345", 2, ",", "12,34"},
        {ttFloat, "", 2, ",", ""},
        {ttFloat, "   ", 2, ",", "   "},
        {ttFloat, "12.5", 2, ".", "12.50"},
        {ttFloat, "12.5", 2, ",", "12.5,00"},  // only the locale's separator counts
        {ttFloat, "7", 3, ",", "7,000"},
        {ttInteger, "12,5", 2, ",", "12,5"},  // other formats open with the text unchanged
        {ttTexto, "abc", 2, ",", "abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextoAoAbrir(c.format, c.text, c.decimals, c.separator), c.shown)
            << "\"" << c.text << "\" with " << c.decimals << " decimals";
}
