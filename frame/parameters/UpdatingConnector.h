#pragma once

#include "frame/parameters/Connector.h"

namespace Kelo::Parameters
{
/** A connector that runs an update function after every write made through it, and after
    any entry of its menu is chosen. A plain connector copied from it keeps only the
    target. Message thread. */
class UpdatingConnector : public Connector
{
public:
    UpdatingConnector (const Connector& connector, const CallbackFunc& updateFunction);

    void setValue (float normalised) override;
    void setIndex (int32_t index) override;
    void setBool (bool value) override;
    void setPlainValue (float plain) override;
    void setValueNotifyingHost (float normalised) override;
    /** Also the way a stored value is loaded. */
    void setFromText (const juce::String& text) override;
    MenuItems::Item getMenuChoices() override;

    CallbackFunc update;
};

} // namespace Kelo::Parameters
