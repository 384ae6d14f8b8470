/*
 * Wraps each write of Connector so the stored update function runs after the base write has
 * finished. The same function is threaded into every entry of the base menu.
 */
#include "frame/parameters/UpdatingConnector.h"

namespace Kelo::Parameters
{
UpdatingConnector::UpdatingConnector (const Connector& connector, const CallbackFunc& updateFunction)
    : Connector (connector), update (updateFunction)
{
}

void UpdatingConnector::setValue (float normalised)
{
    Connector::setValue (normalised);
    update();
}

void UpdatingConnector::setIndex (int32_t index)
{
    Connector::setIndex (index);
    update();
}

void UpdatingConnector::setBool (bool value)
{
    Connector::setBool (value);
    update();
}

void UpdatingConnector::setPlainValue (float plain)
{
    Connector::setPlainValue (plain);
    update();
}

void UpdatingConnector::setValueNotifyingHost (float normalised)
{
    Connector::setValueNotifyingHost (normalised);
    update();
}

void UpdatingConnector::setFromText (const juce::String& text)
{
    Connector::setFromText (text);
    update();
}

MenuItems::Item UpdatingConnector::getMenuChoices()
{
    auto menu = Connector::getMenuChoices();
    // Chained onto each entry, so choosing one runs the entry's own action first and update after
    // it.
    setRecursiveFunc (menu, update);
    return menu;
}

} // namespace Kelo::Parameters
