/*
 * Reflects the screen state only in scope-1 passes, making a missing screen before a load, then
 * the parameter list as "Params" when the state has one.
 */
#include "frame/state/StateBase.h"

#include "frame/parameters/ParamList.h"

namespace Kelo::Audio::Plugin
{
StateBase::StateBase() : screen (std::make_unique<Presets::Screen>()) {}

StateBase::~StateBase() = default;

void StateBase::reflectBase (Reflector& r)
{
    if (r.context.scope == 1)
    {
        if (auto* c = r.child ("Screen"))
        {
            if (r.isLoading() && screen == nullptr)
                screen = std::make_unique<Presets::Screen>();

            if (screen != nullptr)
                screen->reflect (*c);
        }
    }

    if (auto* list = getParamList())
        r.addChild ("Params", *list);
}

} // namespace Kelo::Audio::Plugin
