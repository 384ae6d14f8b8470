#pragma once

#include <atomic>

namespace Kelo
{
/** A value read and written atomically (sequentially consistent). */
template <typename T>
struct Atomic
{
    Atomic() = default;
    Atomic (T v) : value (v) {} // NOLINT: implicit on purpose

    Atomic (const Atomic&) = delete;
    Atomic& operator= (const Atomic&) = delete;

    T load() const noexcept { return value.load(); }
    void store (T v) noexcept { value.store (v); }
    T exchange (T v) noexcept { return value.exchange (v); }
    operator T() const noexcept { return load(); } // NOLINT
    Atomic& operator= (T v) noexcept
    {
        store (v);
        return *this;
    }

    std::atomic<T> value {};
};

/** An atomic value that can also be copied and assigned (the copy reads the source once). */
template <typename T>
struct CopyableAtomic : Atomic<T>
{
    CopyableAtomic() = default;
    CopyableAtomic (T v) : Atomic<T> (v) {} // NOLINT
    CopyableAtomic (const CopyableAtomic& other) : Atomic<T> (other.load()) {}
    CopyableAtomic& operator= (const CopyableAtomic& other) noexcept
    {
        this->store (other.load());
        return *this;
    }
    CopyableAtomic& operator= (T v) noexcept
    {
        this->store (v);
        return *this;
    }
};

} // namespace Kelo
