/*
 * Keeps an ordered list of parameter holders keyed by ID and an ordered list of named child lists,
 * both filled by add and addChild before use. reflect walks this tree to save or load parameter
 * texts, child lists before the list's own entries. addToProcessor walks it once more to give the
 * processor one forwarding parameter per entry, with child lists nested as groups whose IDs and
 * names carry the path of group names as a prefix. Forwarders made by addForwarding belong to the
 * list until registration hands them to the processor.
 */
#include "frame/parameters/ParamList.h"

#include "frame/processor/ProcessorBase.h"

namespace Kelo::Audio
{
namespace
{
// Only hosted parameters carry an ID; any other parameter, or none at all, gives the empty string.
juce::String parameterIdOf (ParamHolderBase& holder)
{
    if (auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (holder.getParameter()))
        return hosted->getParameterID();

    return {};
}
} // namespace

ParamList::ParamList() = default;
ParamList::~ParamList() = default;

void ParamList::addEntry (const juce::String& id, ParamHolderBase& holder)
{
    // A linear search: a repeated ID keeps its position and takes the new holder, so all holders
    // without an ID share the one empty-ID entry, and the latest one wins.
    for (auto& e : byId)
    {
        if (e.id == id)
        {
            e.holder = &holder;
            e.present = true;
            return;
        }
    }

    byId.push_back ({ id, &holder, true });
}

void ParamList::add (ParamHolderBase& holder)
{
    addEntry (parameterIdOf (holder), holder);
}

void ParamList::addChild (ParamList& child, const juce::String& name)
{
    if (name.isEmpty())
    {
        // The merge copies the child's entries as they are now; entries added to the child later
        // do not reach this list.
        for (auto& e : child.byId)
            if (e.present && e.holder != nullptr)
                addEntry (e.id, *e.holder);
        return;
    }

    for (auto& c : children)
    {
        if (c.name == name)
        {
            c.child = &child;
            c.present = true;
            return;
        }
    }

    children.push_back ({ name, &child, true });
}

void ParamList::addForwarding (ParamHolderBase& holder, const juce::String& id)
{
    auto forwarder = std::make_unique<ParamHolder<ForwardingParameter>> (id, holder);
    // An ID such as "cutoff-freq" gives the name "cutoff freq".
    forwarder->get().name = id.replaceCharacter ('-', ' ');
    forwarders.push_back (std::move (forwarder));
}

void ParamList::reflect (Reflector& r)
{
    const bool loading = r.isLoading();

    if (loading)
        for (auto& e : byId)
            if (e.present && e.holder->takesPart (r.context))
                if (auto* p = e.holder->getParameter())
                    p->setValue (p->getDefaultValue());

    for (auto& c : children)
        if (c.present)
            r.addChild (c.name.toStdString(), *c.child);

    for (auto& e : byId)
        if (e.present && e.holder->takesPart (r.context))
            if (auto* p = e.holder->getParameter())
                ParamHolderBase::reflectAsText (r, e.id.toStdString(), *p);
}

bool ParamList::addToProcessor (juce::AudioProcessor* target)
{
    // A second registration would hand the forwarders to a processor again, and two
    // owners would delete them twice.
    if (processor != nullptr)
        return false;

    if (target == nullptr)
    {
        // Without a given processor the registered parameters still need an owner, so the list
        // makes one and keeps it.
        privateProcessor = std::make_unique<ProcessorBase>();
        target = privateProcessor.get();
    }

    processor = target;

    // addParameter takes ownership, and processorOwns records that the processor now owns each
    // forwarder.
    for (auto& f : forwarders)
    {
        target->addParameter (f->getParameter());
        f->processorOwns = true;
    }

    for (auto& e : byId)
        if (e.present)
            registerEntry (e, {}, nullptr, *target);

    for (auto& c : children)
        if (c.present)
            registerGroup (*c.child, c.name, {}, nullptr, *target);

    return true;
}

void ParamList::registerEntry (const Entry& entry, const juce::String& prefix,
                               juce::AudioProcessorParameterGroup* group, juce::AudioProcessor& target)
{
    // Worked example: inside a top-level group "Filter Env" the prefix is "Filter-Env-", so an
    // entry "attack" registers as ID "Filter-Env-attack". Its name is "Filter Env " followed by
    // the inner parameter's name, cut to 50 characters.
    auto forwarder = std::make_unique<ForwardingParameter> (juce::ParameterID { prefix + entry.id, 1 }, *entry.holder);
    forwarder->name = prefix.replaceCharacter ('-', ' ') + forwarder->getInner().getName (50);

    if (group != nullptr)
        group->addChild (std::move (forwarder));
    else
        target.addParameter (forwarder.release());
}

void ParamList::registerGroup (ParamList& list, const juce::String& name, const juce::String& prefix,
                               juce::AudioProcessorParameterGroup* parent, juce::AudioProcessor& target)
{
    // Blanks become dashes in the ID; a group "Amp" nested in "Filter Env" gets the ID
    // "Filter-Env-Amp" and passes "Filter-Env-Amp-" down to its contents.
    const auto groupId = prefix + name.replaceCharacter (' ', '-');
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> (groupId, name, "-");
    const auto contentPrefix = groupId + "-";

    for (auto& e : list.byId)
        if (e.present)
            registerEntry (e, contentPrefix, group.get(), target);

    for (auto& c : list.children)
        if (c.present)
            registerGroup (*c.child, c.name, contentPrefix, group.get(), target);

    // The group is attached only after it is filled, because the move gives it away.
    if (parent != nullptr)
        parent->addChild (std::move (group));
    else
        target.addParameterGroup (std::move (group));
}

} // namespace Kelo::Audio
