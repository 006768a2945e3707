#pragma once

#include <algorithm>
#include <vector>

// The latest samples of one channel, readable as one contiguous run: every
// sample is written twice, `length` apart, so the newest `length` samples
// always lie side by side before latest().
class ChannelHistory
{
public:
    // Allocates; silence before the first sample.
    void prepare (int newLength)
    {
        length = std::max (1, newLength);
        samples.assign (static_cast<size_t> (2 * length), 0.0);
        position = 0;
    }

    void clear() { std::fill (samples.begin(), samples.end(), 0.0); }

    void append (const double* input, int count)
    {
        for (int k = 0; k < count; ++k)
        {
            samples[static_cast<size_t> (position)] = input[k];
            samples[static_cast<size_t> (position + length)] = input[k];
            position = position + 1 == length ? 0 : position + 1;
        }
    }

    // Puts another channel's latest `length` samples in place of these;
    // `latest` points one past the newest.
    void replace (const double* latest)
    {
        position = 0;
        std::copy (latest - length, latest, samples.begin());
        std::copy (latest - length, latest, samples.begin() + length);
    }

    // One past the newest sample; the `length` samples before it are the history.
    const double* latest() const { return samples.data() + position + length; }

    int size() const { return length; }

private:
    std::vector<double> samples;
    int length = 1;
    int position = 0;
};
