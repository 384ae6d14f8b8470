#pragma once

#include <optional>

#include "core/Ownership.h"
#include "core/events/Broadcaster.h"
#include "core/events/SharedTimer.h"
#include "core/threads/Threads.h"
#include "frame/parameters/ParamList.h"
#include "frame/processor/SharedBase.h"
#include "frame/state/StateBase.h"

#include <memory>
#include <type_traits>

namespace Kelo::Audio::Plugin
{
/** The processor part that owns the plug-in state. Construction, in this order: the state
    (its parameters complete), the afterLoad listener, the host parameters from the state's
    list, the state's initialisation (folders, factory presets, default preset), the state's
    back-pointer. So the host's parameter list is complete, and the state holds the default
    preset, before any host call arrives; the host may then restore its own state.

    Every finished load into the state (preset, undo step, host restore) makes the host
    refresh everything it shows about the plug-in.

    Built on the thread on which the host creates the plug-in; the state is then the message
    thread's. StateType derives from StateBase and is default-constructible. */
template <typename StateType>
class Base : public SharedBase
{
    static_assert (std::is_base_of_v<StateBase, StateType>, "the state derives from StateBase");

public:
    explicit Base (const BusesProperties& buses = getDefaultBuses())
        : SharedBase (buses), ownedState (std::make_unique<StateType>()), typedState (ownedState.get())
    {
        stateListener.callback = CallbackFunc ([this] { stateReloaded(); });
        ownedState->afterLoad.add (stateListener);

        state = ownedState.get();

        if (auto* list = state->getParamList())
            list->addToProcessor (this);

        state->initialise();
        state->processor = this;
        rememberCurrentState();
        markParameterValuesKnown();

        // Registered last, when the parameter list no longer changes: the ticks read it on the
        // message thread while the host may still be building the plug-in on its own thread.
        hostAnnouncer.emplace();
        hostAnnouncer->callback = CallbackFunc ([this] { announceParameterChanges(); });
        Events::SharedTimer::get().broadcaster.add (*hostAnnouncer);
    }

    /** The listener goes before the state (member order), the state before the processor. */
    ~Base() override
    {
        stopHostAnnouncements();
        cancelPendingRestore();
    }

    /** Leaves the shared timer, waiting out a tick that is telling the host about this
        processor on the message thread; a host may delete the plug-in on another thread.
        Every destructor of the chain calls it first, before anything the tick reads goes. */
    void stopHostAnnouncements() { hostAnnouncer.reset(); }

    StateType& getTypedState() const noexcept { return *typedState; }

protected:
    OwningPointer<StateType> ownedState;
    StateType* typedState;

private:
    /** The thread that loaded, the message thread by convention. The host has the loaded
        values before it is asked to refresh; off the message thread the next tick sends them. */
    void stateReloaded()
    {
        applyRestoredFlatParams();
        if (Threads::isMessageThread())
            announceParameterChanges();

        updateHostDisplay (ChangeDetails()
                               .withLatencyChanged (true)
                               .withParameterInfoChanged (true)
                               .withProgramChanged (true)
                               .withNonParameterStateChanged (true));
    }

    Events::Listener stateListener;
    /** Every tick of the shared timer (message thread), values changed inside the plug-in
        reach the host: a learnt controller moves its parameter on the audio thread, where the
        host must not be called. Destroyed first, before the state it reads. */
    std::optional<Events::Listener> hostAnnouncer;
};

} // namespace Kelo::Audio::Plugin
