#include "ChoiceMatching.h"

#include <cctype>

std::string normaliseChoiceText (const std::string& text)
{
    std::string result;
    bool pendingBlank = false;
    for (const char c : text)
    {
        if (std::isspace ((unsigned char) c))
        {
            pendingBlank = ! result.empty();
            continue;
        }
        if (pendingBlank)
            result += ' ';
        pendingBlank = false;
        result += (char) std::tolower ((unsigned char) c);
    }
    return result;
}

namespace
{
std::optional<int> parseIndex (const std::string& given, int count)
{
    if (given.empty() || given.size() > 4)
        return std::nullopt;
    int index = 0;
    for (const char c : given)
    {
        if (! std::isdigit ((unsigned char) c))
            return std::nullopt;
        index = index * 10 + (c - '0');
    }
    if (index >= count)
        return std::nullopt;
    return index;
}
} // namespace

std::optional<int> matchChoice (const std::vector<std::string>& texts, const std::string& given)
{
    const std::string wanted = normaliseChoiceText (given);
    for (size_t i = 0; i < texts.size(); ++i)
        if (normaliseChoiceText (texts[i]) == wanted)
            return (int) i;
    return parseIndex (wanted, (int) texts.size());
}
