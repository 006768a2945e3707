#pragma once

// Replaces the global allocation functions with ones that behave like the
// defaults (malloc and free) but count the calling thread's allocations while
// it asks them to. Include it in exactly one file of a test program.

#include <cstdlib>
#include <new>

namespace countingallocator
{
inline thread_local bool counting = false;
inline thread_local int count = 0;

inline void* allocate (std::size_t size)
{
    if (counting)
        ++count;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// The number of allocations this thread makes while running work.
template <typename Work>
int allocationsDuring (Work&& work)
{
    count = 0;
    counting = true;
    work();
    counting = false;
    return count;
}
} // namespace countingallocator

void* operator new (std::size_t size) { return countingallocator::allocate (size); }
void* operator new[] (std::size_t size) { return countingallocator::allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
