/*
 * Formats through a default stream, so at most six significant digits are written.
 */
#include "NumberText.h"

#include <sstream>

std::string numberText (double value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}
