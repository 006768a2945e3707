#pragma once

// Where a voice takes its pitch ratio from.
enum class RatioMode : int
{
    Fixed = 0,
    Harmony = 1,
    KeyboardModu = 2,
    KeyboardForce = 3
};
