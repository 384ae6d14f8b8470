#pragma once

#include "product/State.h"

// The product state as the editor names it.

namespace Kelo::GUI::Plugins::OrvexArp
{
using State = Audio::Plugins::OrvexArp::State;
using UIState = Audio::Plugins::OrvexArp::UIState;
} // namespace Kelo::GUI::Plugins::OrvexArp
