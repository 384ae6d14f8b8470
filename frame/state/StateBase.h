#pragma once

#include "core/Ownership.h"
#include "frame/presets/Base.h"
#include "frame/state/Screen.h"

namespace Kelo::Audio
{
class ParamList;
class ProcessorBase;
} // namespace Kelo::Audio

namespace Kelo::Audio::Plugin
{
/** The root of a plug-in's state: a preset object that also carries the editor's screen state
    and, through getParamList, the plug-in's parameter list. Both go into every reflection of
    the state, between the header and the state's own tree: "Screen" only in host-state and
    undo passes (scope 1), "Params" in every pass.

    The product state derives from State<Params, StateBase> and adds its own tree in reflect;
    parts that preset files must not carry (the MIDI-file player, the current pattern) it
    reflects only when the context's scope is 1.

    Built and destroyed with its processor; used on the message thread afterwards. */
class StateBase : public Presets::Base
{
public:
    StateBase();
    ~StateBase() override;

    void reflectBase (Reflector& r) override;

    /** The plug-in's parameter list; none here. */
    virtual ParamList* getParamList() { return nullptr; }

    /** A plain Screen at first; the product state puts its own kind here. */
    OwningPointer<Presets::Screen> screen;

    /** The processor that owns this state; set by the processor after construction. */
    ProcessorBase* processor = nullptr;
};

} // namespace Kelo::Audio::Plugin
