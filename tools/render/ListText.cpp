#include "ListText.h"

std::string listText (const std::vector<std::string>& items, const std::string& lastJoin)
{
    std::string text;
    for (size_t i = 0; i < items.size(); ++i)
        text += (i == 0 ? "" : i + 1 == items.size() ? lastJoin : ", ") + items[i];
    return text;
}
