#pragma once

// A one-line bar on standard error, redrawn when the percentage changes;
// silent unless enabled (the caller enables it only for a terminal).
class ProgressBar
{
public:
    explicit ProgressBar (bool enabled) : enabled (enabled) {}
    ~ProgressBar();

    void update (double fraction);

private:
    bool enabled;
    int shownPercent = -1;
};

bool standardErrorIsTerminal();
