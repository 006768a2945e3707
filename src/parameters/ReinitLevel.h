#pragma once

// How deeply the next parameter application re-initialises the voices.
enum class ReinitLevel : int
{
    Initial = 0,
    Retune = 1,
    Full = 2
};
