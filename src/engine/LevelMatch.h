#pragma once

#include <algorithm>
#include <cmath>

// Brings a processed signal to the level of the one it was made from: each
// signal's power, smoothed by two one-pole stages, gives a gain that follows
// the level over tens of milliseconds. Two stages keep the power's ripple at
// twice a low tone's frequency far below what would be heard as a side tone.
// While the processing itself changes, the gain follows within milliseconds
// instead: a steady tone is not being measured then. The gain is worked out
// afresh every few samples, far more often than it can move audibly; its
// square root and quotient would otherwise cost more than the rest.
class LevelMatch
{
public:
    void prepare (double sampleRate, double seconds, double changingSeconds)
    {
        steadyCoefficient = std::exp (-1.0 / (sampleRate * seconds));
        changingCoefficient = std::exp (-1.0 / (sampleRate * changingSeconds));
        clear();
    }

    void clear()
    {
        reference[0] = reference[1] = processed[0] = processed[1] = 0.0;
        gain = 1.0;
        untilGain = 0;
    }

    // `from`: the sample processed into `to`. Returns `to` brought to the
    // level.
    double match (double from, double to, bool changing)
    {
        const double coefficient = changing ? changingCoefficient : steadyCoefficient;
        smooth (reference, from * from, coefficient);
        smooth (processed, to * to, coefficient);
        if (--untilGain <= 0)
        {
            untilGain = samplesPerGain;
            gain = std::clamp (std::sqrt ((reference[1] + powerFloor) / (processed[1] + powerFloor)), lowestGain,
                               changing ? highestChangingGain : highestGain);
        }
        return to * gain;
    }

private:
    static void smooth (double* stages, double power, double coefficient)
    {
        stages[0] = power + coefficient * (stages[0] - power);
        stages[1] = stages[0] + coefficient * (stages[1] - stages[0]);
    }

    // Silence in both gives a gain of 1.
    static constexpr double powerFloor = 1e-12;
    static constexpr double lowestGain = 0.05;
    static constexpr double highestGain = 2.0;
    static constexpr double highestChangingGain = 16.0;
    static constexpr int samplesPerGain = 4;

    double steadyCoefficient = 0.0;
    double changingCoefficient = 0.0;
    double reference[2] {};
    double processed[2] {};
    double gain = 1.0;
    int untilGain = 0;
};
