// Replaces the global allocation functions of this test binary. Everything is forwarded to
// glibc's own allocator; calls are only counted on a thread that armed a Scope.
//
// The address and thread sanitizers bring allocators of their own: memory from glibc's then
// reaches the sanitizer's free (a crash as soon as the tests are listed), and under the thread
// sanitizer a second malloc does not link. There the binary keeps the ordinary functions and
// every one of its tests skips itself.
#include "tests/frame/midi/alloc/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define ORVEX_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define ORVEX_SANITIZER_ALLOCATOR 1
 #endif
#endif

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#if ORVEX_SANITIZER_ALLOCATOR

 #include <gtest/gtest.h>

namespace
{
/** Skips every test of the binary: under the sanitizer no allocation could be seen. */
struct SkipUnderSanitizer : testing::Environment
{
    void SetUp() override { GTEST_SKIP() << "allocations are not counted under the address or thread sanitizer"; }
};

[[maybe_unused]] auto* const skipUnderSanitizer = testing::AddGlobalTestEnvironment (new SkipUnderSanitizer);
} // namespace

namespace Kelo::Test::Allocations
{
Scope::Scope() = default;
Scope::~Scope() = default;
int64_t Scope::allocations() const { return 0; }
int64_t Scope::deallocations() const { return 0; }
} // namespace Kelo::Test::Allocations

#else

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);
}

namespace
{
// Constant-initialised thread-local: reading it never allocates.
thread_local bool armed = false;
std::atomic<int64_t> allocationCount { 0 };
std::atomic<int64_t> deallocationCount { 0 };

void countAllocation() noexcept
{
    if (armed)
        allocationCount.fetch_add (1, std::memory_order_relaxed);
}

void countDeallocation (void* p) noexcept
{
    if (armed && p != nullptr)
        deallocationCount.fetch_add (1, std::memory_order_relaxed);
}

void* allocate (size_t size)
{
    countAllocation();
    if (auto* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* allocateAligned (size_t size, std::align_val_t alignment)
{
    countAllocation();
    if (auto* p = __libc_memalign ((size_t) alignment, size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void release (void* p) noexcept
{
    countDeallocation (p);
    __libc_free (p);
}
} // namespace

namespace Kelo::Test::Allocations
{
Scope::Scope()
{
    allocationCount = 0;
    deallocationCount = 0;
    armed = true;
}

Scope::~Scope()
{
    armed = false;
}

int64_t Scope::allocations() const { return allocationCount.load(); }
int64_t Scope::deallocations() const { return deallocationCount.load(); }
} // namespace Kelo::Test::Allocations

// C allocation functions (JUCE's HeapBlock and MidiMessage use these).
extern "C"
{
void* malloc (size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size) noexcept
{
    countAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size) noexcept
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size) noexcept
{
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;

    countAllocation();
    auto* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;

    *result = p;
    return 0;
}

void free (void* p) noexcept
{
    release (p);
}
}

// Every form of operator new and delete.
void* operator new (size_t size) { return allocate (size); }
void* operator new[] (size_t size) { return allocate (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}
void* operator new[] (size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    try { return allocateAligned (size, a); } catch (...) { return nullptr; }
}

void operator delete (void* p) noexcept { release (p); }
void operator delete[] (void* p) noexcept { release (p); }
void operator delete (void* p, size_t) noexcept { release (p); }
void operator delete[] (void* p, size_t) noexcept { release (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { release (p); }
void operator delete (void* p, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { release (p); }
void operator delete (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { release (p); }
#endif
