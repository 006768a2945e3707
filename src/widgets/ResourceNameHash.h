#pragma once

#include <cstdint>

// The key under which an embedded resource is found: h = h * 31 + c over the
// name's bytes, each taken as a signed char, in 32-bit unsigned arithmetic.
constexpr uint32_t resourceNameHash (const char* name)
{
    uint32_t h = 0;
    for (; name != nullptr && *name != '\0'; ++name)
        h = h * 31u + (uint32_t) (int32_t) (signed char) *name;
    return h;
}
