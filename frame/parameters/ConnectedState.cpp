/*
 * Presents one value of an integer parameter as a boolean: it reads as 1 while the target's index
 * equals onValue, and gestures and host status come from the target.
 */
#include "frame/parameters/ConnectedState.h"

namespace Kelo::Parameters
{
ConnectedState::ConnectedState (const Connector& integerTarget, int32_t on, int32_t off)
    : target (integerTarget), onValue (on), offValue (off)
{
}

float ConnectedState::getValue() { return target.getIndex() == onValue ? 1.0f : 0.0f; }
// A normalised 0.7 writes onValue; 0.5 itself writes offValue.
void ConnectedState::setValueNotifyingHost (float normalised) { target.setIndex (normalised > 0.5f ? onValue : offValue); }
bool ConnectedState::isHostParameter() { return target.isHostParameter(); }
bool ConnectedState::isGestureActive() { return target.isGestureActive(); }
void ConnectedState::beginChangeGesture() { target.beginChangeGesture(); }
void ConnectedState::endChangeGesture() { target.endChangeGesture(); }

} // namespace Kelo::Parameters
