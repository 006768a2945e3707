/*
 * Draws a progress bar on standard error, redrawn in place with a carriage return.
 */
#include "ProgressBar.h"

#include <cstdio>
#include <string>
#include <unistd.h>

namespace
{
constexpr int barWidth = 40;
}

bool standardErrorIsTerminal()
{
    return isatty (STDERR_FILENO) != 0;
}

void ProgressBar::update (double fraction)
{
    // Truncated, so 0.999 shows 99 and only a full 1.0 shows 100.
    const int percent = (int) (fraction * 100.0);
    if (! enabled || percent == shownPercent)
        return;
    shownPercent = percent;
    // At 50 percent, 50 * 40 / 100 fills 20 of the 40 cells.
    const int filled = percent * barWidth / 100;
    const std::string bar = std::string ((size_t) filled, '#') + std::string ((size_t) (barWidth - filled), ' ');
    std::fprintf (stderr, "\r[%s] %3d%%", bar.c_str(), percent);
    std::fflush (stderr);
}

// Ends the bar's line, so that a message printed after it starts afresh.
ProgressBar::~ProgressBar()
{
    if (enabled && shownPercent >= 0)
        std::fprintf (stderr, "\n");
}
