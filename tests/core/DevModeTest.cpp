/*
 * Checks the developer switches that DevMode reads from a dev folder on the desktop. The fixture
 * points the desktop location at a fresh temporary folder for each test. On tear-down it restores
 * the location before deleting that folder, so no test sees the real desktop.
 */
#include "core/resources/DevMode.h"

#include "core/files/Files.h"

#include <gtest/gtest.h>

using namespace Kelo;

namespace
{
class DevModeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        desktop = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("desk", "", false);
        desktop.createDirectory();
        location = std::make_unique<Files::ScopedLocationOverride> (juce::File::userDesktopDirectory, desktop);
    }
    void TearDown() override
    {
        location.reset();
        desktop.deleteRecursively();
    }

    juce::File desktop;
    std::unique_ptr<Files::ScopedLocationOverride> location;
};
} // namespace

TEST_F (DevModeTest, WithoutTheFolderEverySwitchIsOff)
{
    EXPECT_EQ (DevMode::getFolder(), desktop.getChildFile ("BrinlodeDev"));
    EXPECT_FALSE (DevMode::getFolder().exists());
    EXPECT_FALSE (DevMode::fileExists ("Generic.txt"));
}

TEST_F (DevModeTest, FileExistsOnlyForFiles)
{
    auto dev = desktop.getChildFile ("BrinlodeDev");
    dev.getChildFile ("Generic.txt").create();
    dev.getChildFile ("Folder.txt").createDirectory();
    EXPECT_TRUE (DevMode::fileExists ("Generic.txt"));
    EXPECT_FALSE (DevMode::fileExists ("Folder.txt"));
    EXPECT_FALSE (DevMode::fileExists ("Missing.txt"));
}

// isMobile keeps its first answer for the whole process. A folder bearing the switch's name reads
// as off, and the file created afterwards is not noticed.
TEST_F (DevModeTest, MobileFlagIsTakenOnceAndAFolderDoesNotCount)
{
    auto dev = desktop.getChildFile ("BrinlodeDev");
    dev.getChildFile ("Mobile.txt").createDirectory();
    EXPECT_FALSE (DevMode::isMobile());

    dev.getChildFile ("Mobile.txt").deleteRecursively();
    dev.getChildFile ("Mobile.txt").create();
    EXPECT_FALSE (DevMode::isMobile()); // kept from the first call of the process
}
