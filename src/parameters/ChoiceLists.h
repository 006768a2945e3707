#pragma once

#include <string>
#include <vector>

// The seven lists of texts that name the values of the choice parameters.
// List k serves the parameters whose choiceList is k.
class ChoiceLists
{
public:
    static constexpr int listCount = 7;

    struct Entry
    {
        std::string text;
        int position = 0;
    };

    ChoiceLists() { fillChoiceLists(); }

    void fillChoiceLists();
    void addChoice (int list, const char* text);
    void clearChoices (int list);

    int size (int list) const { return (int) lists[list].size(); }
    const std::string& text (int list, int index) const { return lists[list][(size_t) index].text; }
    const std::vector<Entry>& entries (int list) const { return lists[list]; }

private:
    std::vector<Entry> lists[listCount];
};
