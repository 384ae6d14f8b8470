/*
 * Tests the Singleton helpers: get builds one instance per type on first use and registers it with
 * a ShutdownDeleter, getIfExists only looks, and deleting the deleter destroys the registered
 * instances. Each helper type logs its name into deaths() from its destructor, so the tests
 * compare the order of that log. All tests share one process, so the shutdown tests call shutDown
 * first and start with no live instances.
 */
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

using namespace Kelo::Singleton;

namespace
{
std::vector<std::string>& deaths()
{
    // The log is a function-local static, so it already exists when any destructor below writes to
    // it.
    static std::vector<std::string> log;
    return log;
}

struct A
{
    ~A() { deaths().push_back ("A"); }
};
struct B
{
    ~B() { deaths().push_back ("B"); }
};
struct C
{
    ~C() { deaths().push_back ("C"); }
};

// Its destructor reaches for A after A died; the fresh A dies in the second pass.
struct UsesADuringShutdown
{
    ~UsesADuringShutdown()
    {
        Kelo::Singleton::get<A>();
        deaths().push_back ("User");
    }
};

struct Counted
{
    Counted() { ++constructed; }
    // Atomic because eight threads may reach the constructor at once in the concurrent test.
    static inline std::atomic<int> constructed { 0 };
};

/** Runs the shutdown deleter as JUCE does at shutdown. */
void shutDown()
{
    delete ShutdownDeleter::getInstance();
}
} // namespace

TEST (Singleton, ConcurrentGettersShareOneInstance)
{
    std::vector<std::thread> threads;
    std::vector<Counted*> seen (8);
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back ([&seen, i] { seen[i] = get<Counted>(); });
    for (auto& t : threads)
        t.join();
    for (auto* p : seen)
        EXPECT_EQ (p, seen[0]);
    // A single construction shows that the eight getters did not each build an object.
    EXPECT_EQ (Counted::constructed.load(), 1);
}

TEST (Singleton, ShutdownDeletesInRegistrationOrderAndLaterUseRecreates)
{
    shutDown(); // start from no deleter
    deaths().clear();

    auto* a = get<A>();
    get<B>();
    get<C>();
    // A second get returns the instance it already has.
    EXPECT_EQ (get<A>(), a);
    auto* first = ShutdownDeleter::getInstance();
    ASSERT_NE (first, nullptr);

    shutDown();
    // Instances die in the order of their first get: A, then B, then C.
    EXPECT_EQ (deaths(), (std::vector<std::string> { "A", "B", "C" }));
    EXPECT_EQ (ShutdownDeleter::getInstance(), nullptr);
    EXPECT_EQ (getIfExists<A>(), nullptr);

    // After shutdown, get builds a fresh A and a fresh deleter to own it.
    get<A>(); // alive again, under a new deleter
    EXPECT_NE (getIfExists<A>(), nullptr);
    EXPECT_NE (ShutdownDeleter::getInstance(), nullptr);
    deaths().clear();
    shutDown();
    EXPECT_EQ (deaths(), (std::vector<std::string> { "A" }));
}

TEST (Singleton, ServiceUsedByADyingSingletonIsDeletedInTheSecondPass)
{
    shutDown();
    deaths().clear();
    get<A>();
    get<UsesADuringShutdown>();
    shutDown();
    // A dies in the first pass, then User's destructor builds a new A, and that A dies in a second
    // pass: A, User, A.
    EXPECT_EQ (deaths(), (std::vector<std::string> { "A", "User", "A" }));
    EXPECT_EQ (getIfExists<A>(), nullptr);
    EXPECT_EQ (ShutdownDeleter::getInstance(), nullptr);
}

namespace
{
struct WritesMarkerOnDeath
{
    ~WritesMarkerOnDeath()
    {
        // The result goes to a file because the parent process checks it after the child process
        // has exited.
        std::ofstream (path) << "deleted";
    }
    static inline std::string path;
};
} // namespace

TEST (Singleton, ExitHookDeletesWhatShutdownDidNotDelete)
{
    const auto marker = juce::File::createTempFile ("marker");
    WritesMarkerOnDeath::path = marker.getFullPathName().toStdString();

    // The body runs in a child process and leaves through std::exit without calling shutDown, so
    // only the exit hook can destroy the instance.
    EXPECT_EXIT (
        {
            get<WritesMarkerOnDeath>();
            std::exit (0);
        },
        testing::ExitedWithCode (0), "");

    // The parent reads the marker that the child's destructor wrote.
    EXPECT_EQ (marker.loadFileAsString(), "deleted");
    marker.deleteFile();
}
