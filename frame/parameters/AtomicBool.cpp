/*
 * Shows the shared flag as 0 or 1, and any write above 0.5 sets it.
 */
#include "frame/parameters/AtomicBool.h"

namespace Kelo::Parameters
{
float AtomicBool::getValue() { return value->load() ? 1.0f : 0.0f; }
void AtomicBool::setValueNotifyingHost (float normalised) { value->exchange (normalised > 0.5f); }
} // namespace Kelo::Parameters
