#pragma once

#include <memory>
#include <vector>

namespace Kelo
{
/** Unique ownership of one polymorphic node (modifier children, screens, opened sources). */
template <typename T>
using OwningPointer = std::unique_ptr<T>;

/** A vector that owns its elements. */
template <typename T>
using OwnedVector = std::vector<std::unique_ptr<T>>;

} // namespace Kelo
