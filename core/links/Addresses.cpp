/*
 * Keeps one process-wide Addresses value behind a mutex: getAddresses copies it and setAddresses
 * replaces it under the same lock, while ScopedAddresses swaps a value in and back.
 */
#include "core/links/Addresses.h"

#include <mutex>

namespace Kelo::Links
{
namespace
{
std::mutex addressLock;

Addresses& current()
{
    static Addresses addresses;
    return addresses;
}
} // namespace

Addresses getAddresses()
{
    const std::lock_guard<std::mutex> guard (addressLock);
    return current();
}

void setAddresses (const Addresses& addresses)
{
    const std::lock_guard<std::mutex> guard (addressLock);
    current() = addresses;
}

// previous is read before the new value is set, so nested scopes restore in reverse order.
ScopedAddresses::ScopedAddresses (const Addresses& addresses) : previous (getAddresses())
{
    setAddresses (addresses);
}

ScopedAddresses::~ScopedAddresses()
{
    setAddresses (previous);
}

} // namespace Kelo::Links
