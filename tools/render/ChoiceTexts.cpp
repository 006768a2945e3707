/*
 * Copies a choice parameter's texts out of the parameter table, and wraps a choice text in quotes
 * for messages.
 */
#include "ChoiceTexts.h"

#include "parameters/ParameterTable.h"

std::vector<std::string> choiceTextsOf (int parameterIndex)
{
    const auto& choices = parameterTable[(size_t) parameterIndex].choices;
    // The table's first `count` texts, kept in choice order.
    return std::vector<std::string> (choices.texts, choices.texts + choices.count);
}

std::string quotedChoice (const std::string& text)
{
    return "\"" + text + "\"";
}
