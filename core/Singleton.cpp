#include "core/Singleton.h"

#include <mutex>

namespace Kelo::Singleton
{
namespace
{
std::atomic<ShutdownDeleter*> published { nullptr };
std::mutex creationLock;
} // namespace

ShutdownDeleter* ShutdownDeleter::getInstance()
{
    return published.load();
}

void ShutdownDeleter::add (const std::shared_ptr<DeleterObjectBase>& record)
{
    auto* deleter = published.load();

    if (deleter == nullptr)
    {
        const std::lock_guard<std::mutex> guard (creationLock);
        deleter = published.load();

        if (deleter == nullptr)
        {
            deleter = new ShutdownDeleter();
            published.exchange (deleter);
        }
    }

    const juce::ScopedLock sl (deleter->lock);
    deleter->deleters.push_back (record);
}

void ShutdownDeleter::releaseAll()
{
    // Release outside the list's storage: a dying singleton may register another one.
    std::vector<std::shared_ptr<DeleterObjectBase>> taken;
    {
        const juce::ScopedLock sl (lock);
        taken.swap (deleters);
    }

    for (auto& record : taken)
        record.reset(); // first registered dies first
}

ShutdownDeleter::~ShutdownDeleter()
{
    releaseAll();

    auto* self = this;
    published.compare_exchange_strong (self, nullptr);

    // Records added while the first pass ran (a destructor used another singleton).
    releaseAll();
}

} // namespace Kelo::Singleton
