#include "parameters/DecimalText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

// The state blob and the renderer's options read a decimal point whatever
// the process's locale, here one whose decimal point is a comma.
TEST (DecimalText, ReadsTheDecimalPointUnderAnyLocale)
{
    const std::string saved = std::setlocale (LC_NUMERIC, nullptr);
    ASSERT_NE (std::setlocale (LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale: ./setup.sh generates it";

    const std::pair<const char*, std::optional<double>> whole[] = {
        { "0.5", 0.5 }, { "1e-3", 0.001 }, { "-0.25", -0.25 }, { "7", 7.0 },
        { "0,5", std::nullopt }, { "", std::nullopt }, { "0.5 ", std::nullopt }, { "nan", std::nullopt },
        { "inf", std::nullopt }, { "-inf", std::nullopt }, { "half", std::nullopt },
    };
    for (const auto& [text, expected] : whole)
        EXPECT_EQ (wholeFiniteDecimal (text), expected) << '"' << text << '"';

    const char* const field = "0.25,0.5";
    const char* end = nullptr;
    EXPECT_EQ (readDecimal (field, &end), 0.25);
    EXPECT_EQ (end, field + 4);
    EXPECT_EQ (readDecimal ("x"), 0.0);

    std::setlocale (LC_NUMERIC, saved.c_str());
}
