#pragma once

#include "frame/parameters/Parameter.h"

namespace Kelo::Parameters
{
/** A host parameter that names and groups its values in a way of its own: a connector made
    over it uses the forwarder it creates instead of the generic one. Message thread. */
class ForwarderSource
{
public:
    virtual ~ForwarderSource() = default;

    /** A new forwarder over this parameter; the connector owns it. */
    virtual Parameter* createForwarder() = 0;
};

} // namespace Kelo::Parameters
