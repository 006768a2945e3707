#pragma once

#include <atomic>

// A double one thread writes and others read, copied by value along with
// whatever holds it.
class PublishedValue
{
public:
    PublishedValue() = default;
    PublishedValue (const PublishedValue& other) : value (other.load()) {}
    PublishedValue& operator= (const PublishedValue& other)
    {
        store (other.load());
        return *this;
    }

    void store (double v) { value.store (v, std::memory_order_relaxed); }
    double load() const { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<double> value { 0.0 };
};
