#pragma once

#include "frame/parameters/ParamList.h"
#include "frame/state/StateBase.h"

namespace Kelo::Audio::Plugin
{
/** A plug-in state with its parameter list as a member. Params is a ParamList. */
template <typename Params, typename Base = StateBase>
class State : public Base
{
public:
    ParamList* getParamList() override { return &params; }

    Params params;
};

} // namespace Kelo::Audio::Plugin
