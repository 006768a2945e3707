/*
 * Joins items into a list as a sentence writes it, and splits a text at a separator.
 */
#include "ListText.h"

std::string listText (const std::vector<std::string>& items, const std::string& lastJoin)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? lastJoin : ", ") + items[i];
    return text;
}

std::vector<std::string> splitText (const std::string& text, char separator)
{
    std::vector<std::string> parts (1);
    for (const char c : text)
        if (c == separator)
            parts.emplace_back();
        else
            parts.back() += c;
    return parts;
}
