#pragma once

#include "tests/plugin/support/HostedEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Kelo::Test
{
/** The opening steps every hosted editor test shares: the built plug-in of the test's format
    loaded, its editor opened in the host's window on the X display, and the product's layout
    to find the editor's parts. A failed step ends the test there. */
class HostedEditorFixture : public testing::TestWithParam<PluginFormat>
{
protected:
    void SetUp() override
    {
        plugin = std::make_unique<HostedPlugin> (GetParam());
        ASSERT_TRUE (plugin->loaded());
        openEditor();
    }

    void TearDown() override
    {
        // The editor goes before the plug-in it shows, as a host closes them.
        closeEditor();
        plugin.reset();
    }

    HostedPlugin& hosted() { return *plugin; }
    HostedEditor& editor() { return *view; }

    /** Opens the editor again, as a host does when the user reopens the plug-in's window. */
    void openEditor()
    {
        closeEditor();
        view = std::make_unique<HostedEditor> (*plugin);
        ASSERT_TRUE (view->opened());
    }

    void closeEditor() { view.reset(); }

    /** Deletes the plug-in, its editor first, and loads a fresh instance, as a host does when
        the user removes the plug-in and inserts it again (a host may unload the plug-in's
        library in between). */
    void replacePlugin()
    {
        closeEditor();
        plugin.reset();
        plugin = std::make_unique<HostedPlugin> (GetParam());
        ASSERT_TRUE (plugin->loaded());
    }

#ifdef ORVEX_TEST_ARTEFACTS
    /** Where a screenshot of this test's format is kept for people to look at. */
    juce::File artefact (const juce::String& name) const
    {
        return juce::File (ORVEX_TEST_ARTEFACTS).getChildFile (juce::String (toString (GetParam())) + "-" + name + ".png");
    }
#endif

    ProductLayout layout;

private:
    std::unique_ptr<HostedPlugin> plugin;
    std::unique_ptr<HostedEditor> view;
};

/** Both formats, for INSTANTIATE_TEST_SUITE_P, with test names that say the format. */
inline auto everyFormat()
{
    return testing::Values (PluginFormat::vst3, PluginFormat::vst2);
}

inline std::string formatName (const testing::TestParamInfo<PluginFormat>& info)
{
    return toString (info.param);
}

} // namespace Kelo::Test
