#pragma once

#include "frame/parameters/Connector.h"

namespace Kelo::Parameters
{
/** A boolean view of one value of an integer parameter: on while the target holds onValue;
    switching on writes onValue, switching off writes offValue. With both values equal, a
    set of such states works as a radio group. Message thread. */
class ConnectedState : public Parameter
{
public:
    ConnectedState (const Connector& integerTarget, int32_t on, int32_t off);

    float getValue() override;
    void setValueNotifyingHost (float normalised) override;
    bool isHostParameter() override;
    bool isGestureActive() override;
    void beginChangeGesture() override;
    void endChangeGesture() override;

    Connector target;
    int32_t onValue;
    int32_t offValue;
};

} // namespace Kelo::Parameters
