#pragma once

#include "core/Ownership.h"

#include <memory>

namespace Kelo
{
/** A polymorphic node that can copy itself. */
template <typename T>
class CloneableInterface
{
public:
    virtual ~CloneableInterface() = default;

    /** A new node of the same type; what a copy shares with its source is the type's to say. */
    virtual OwningPointer<T> clone() const = 0;
};

/** Supplies clone for Derived through its copy constructor. Derived derives from
    Cloneable<Interface, Derived>, which derives from Interface. */
template <typename Interface, typename Derived>
class Cloneable : public Interface
{
public:
    using Interface::Interface;

    OwningPointer<Interface> clone() const override
    {
        return std::make_unique<Derived> (static_cast<const Derived&> (*this));
    }
};

} // namespace Kelo
