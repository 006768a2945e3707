#include "ChoiceLists.h"

#include "ParameterTable.h"

void ChoiceLists::fillChoiceLists()
{
    for (const auto& spec : parameterTable)
    {
        if (spec.kind != ParameterKind::Choice)
            continue;
        clearChoices (spec.choiceList);
        for (int i = 0; i < spec.choices.count; ++i)
            addChoice (spec.choiceList, spec.choices.texts[i]);
    }
}

void ChoiceLists::addChoice (int list, const char* text)
{
    auto& entries = lists[list];
    entries.push_back ({ text, (int) entries.size() });
}

void ChoiceLists::clearChoices (int list)
{
    lists[list].clear();
}
