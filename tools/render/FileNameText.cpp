/*
 * Tells a file name from a setting's value by checking what follows its last dot.
 */
#include "FileNameText.h"

#include <algorithm>
#include <cctype>

bool looksLikeFileName (const std::string& text)
{
    const auto dot = text.rfind ('.');
    // A missing dot, a leading dot or a trailing dot leaves no extension.
    if (dot == std::string::npos || dot == 0 || dot + 1 == text.size())
        return false;
    const auto extension = text.substr (dot + 1);
    return std::isalpha ((unsigned char) extension[0])
           && std::all_of (extension.begin(), extension.end(), [] (char c) { return std::isalnum ((unsigned char) c); });
}
