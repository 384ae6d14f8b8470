#pragma once

namespace Kelo::Parameters
{
/** Holds the object a forwarder passes its calls on to. The target is not owned: the host
    parameter tree (or a private processor) owns it and outlives the forwarder. */
template <typename Target>
class ForwarderBase
{
public:
    explicit ForwarderBase (Target& t) : target (&t) {}
    virtual ~ForwarderBase() = default;

    Target& getTarget() const noexcept { return *target; }

protected:
    Target* target;
};

} // namespace Kelo::Parameters
