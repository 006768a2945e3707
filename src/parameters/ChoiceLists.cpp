/*
 * Refills each choice list from the table's choice rows, so each entry's position is its index; a
 * list that two rows share keeps only the later row's texts.
 */
#include "ChoiceLists.h"

#include "ParameterTable.h"

void ChoiceLists::fillChoiceLists()
{
    for (const auto& row : parameterTable)
    {
        if (row.kind != ParameterKind::Choice)
            continue;
        clearChoices (row.choiceList);
        for (int i = 0; i < row.choices.count; ++i)
            addChoice (row.choiceList, row.choices.texts[i]);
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
