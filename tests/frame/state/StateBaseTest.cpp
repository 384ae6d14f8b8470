/*
 * Tests that a plug-in state writes its parameter list, its own reflected tree and an editor
 * Screen to JSON and reads them back, and that the ReflectorContext passed to toJson and
 * loadFromJson decides whether the Screen travels. A small TestState with one gain parameter and a
 * Steps property is saved and loaded under three contexts: a preset file, host state and an undo
 * snapshot. Further cases check which stored sizes a load accepts, that a missing Screen is made
 * on load, and the Screen preset's default size, minimum size and pixel-scale notification rules.
 */
#include "frame/parameters/ParamHolder.h"
#include "frame/state/State.h"
#include "frame/undo/Undo.h"

#include <gtest/gtest.h>

using namespace Kelo;

namespace
{
// A one-parameter list, so "Params" holds only Gain, whose default 0.25 is written as the text
// "0.25".
struct TestParams : Audio::ParamList
{
    TestParams() { add (gain); }
    Audio::ParamHolder<juce::AudioParameterFloat> gain { "Gain", "Gain", 0.0f, 1.0f, 0.25f };
};

/** A plug-in state as the product builds one: its parameter list and a tree of its own. */
struct TestState : Audio::Plugin::State<TestParams>
{
    void reflect (Reflector& r) override { r.addProperty ("Steps", steps); }
    int steps = 16;
};

// A Screen whose default size is set per case, so that getMinimumSize can be checked against
// several defaults.
struct WideScreen : Presets::Screen
{
    explicit WideScreen (Dimensions<int> d) : size (d) {}
    Dimensions<int> getDefaultSize() const override { return size; }
    Dimensions<int> size;
};

// As the tests below show, presetFile leaves the Screen out of both writing and reading, while
// hostState and undoSnapshot carry it.
const ReflectorContext presetFile { 0, 0 };
const ReflectorContext hostState { 1, 2 };
const ReflectorContext undoSnapshot { 1, 3 };
} // namespace

TEST (StateBase, ScreenTravelsInHostStateAndUndoButNeverInPresetFiles)
{
    TestState state;
    state.screen->dimensions = { 640, 480 };

    const auto host = state.toJson (hostState);
    EXPECT_EQ (host["Screen"], (nlohmann::json { { "Dimensions", { { "height", 480 }, { "width", 640 } } } }));
    EXPECT_EQ (host["Params"]["Gain"], "0.25");
    EXPECT_EQ (host["Steps"], 16);

    const auto file = state.toJson (presetFile);
    EXPECT_FALSE (file.contains ("Screen"));
    EXPECT_TRUE (file.contains ("Params"));

    // A preset that carries a "Screen" anyway does not resize the editor.
    auto stored = host;
    // A different size and a different Steps let each part's load be seen: under presetFile, Steps
    // becomes 8 while the size stays 640 x 480, and the same JSON under hostState resizes to 900 x
    // 900.
    stored["Screen"]["Dimensions"] = { { "height", 900 }, { "width", 900 } };
    stored["Steps"] = 8;
    state.loadFromJson (stored, presetFile);
    EXPECT_EQ (state.steps, 8);
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { 640, 480 }));

    state.loadFromJson (stored, hostState);
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { 900, 900 }));
}

TEST (StateBase, HostStateWithoutScreenKeepsTheSize)
{
    TestState state;
    state.screen->dimensions = { 700, 500 };
    // The stored JSON has no "Screen" key at all, so the load keeps 700 x 500 rather than going
    // back to the -1 x -1 default.
    state.loadFromJson ({ { "version", "1.0.3" }, { "Steps", 4 } }, hostState);
    EXPECT_EQ (state.steps, 4);
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { 700, 500 }));
}

TEST (StateBase, UndoAndRedoRestoreTheEditorSize)
{
    TestState state;
    Undo::Manager undo (state); // "Init" holds -1 x -1

    // The size must be set before endTransaction so that the "Resize" snapshot records 600 x 600.
    // The later 1000 x 1000 is never recorded, so undo returns to Init's -1 x -1 and redo to 600 x
    // 600.
    state.screen->dimensions = { 600, 600 };
    undo.beginTransaction();
    undo.setChanged();
    undo.endTransaction ("Resize");

    state.screen->dimensions = { 1000, 1000 };
    undo.undo();
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { -1, -1 }));
    undo.redo();
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { 600, 600 }));
}

TEST (StateBase, StoredSizesThatAreNoEditorSizeAreRefused)
{
    struct Case
    {
        nlohmann::json dimensions;
        Dimensions<int> expected;
    };

    // Each case starts from 640 x 480 and loads only a Screen. A zero side, a negative side other
    // than -1, an oversized side such as 20000 or 1e12, or a value that is no object leaves both
    // sides as they were. -1 x -1 is taken as stored, "820" and 600.9 read as 820 and 600, and a
    // missing height keeps 480.
    const Dimensions<int> kept { 640, 480 };
    const Case cases[] = {
        { { { "width", 800 }, { "height", 700 } }, { 800, 700 } },
        { { { "width", -1 }, { "height", -1 } }, { -1, -1 } },
        { { { "width", "820" }, { "height", 600.9 } }, { 820, 600 } }, // the reflector's tolerant reads
        { { { "width", 0 }, { "height", 700 } }, kept },
        { { { "width", -5 }, { "height", 700 } }, kept },
        { { { "width", 800 }, { "height", 1.0e12 } }, kept },
        { { { "width", 800 }, { "height", 20000 } }, kept },
        { { { "width", 800 } }, { 800, 480 } }, // a missing side stays
        { "800x700", kept },
    };

    for (const auto& c : cases)
    {
        TestState state;
        state.screen->dimensions = kept;
        state.loadFromJson ({ { "version", "1.0.3" }, { "Screen", { { "Dimensions", c.dimensions } } } }, undoSnapshot);
        // The dump names the failing case in the test output.
        EXPECT_EQ (state.screen->dimensions, c.expected) << c.dimensions.dump();
    }
}

TEST (StateBase, ScreenIsMadeWhenAStoredOneArrivesWithoutIt)
{
    TestState state;
    // With the screen removed, host state holds no size under "Screen", and loading a stored
    // Screen must create one before it can take 300 x 200.
    state.screen.reset();
    EXPECT_TRUE (state.toJson (hostState)["Screen"].is_null());

    state.loadFromJson ({ { "version", "1.0.3" }, { "Screen", { { "Dimensions", { { "width", 300 }, { "height", 200 } } } } } },
                        hostState);
    ASSERT_NE (state.screen, nullptr);
    EXPECT_EQ (state.screen->dimensions, (Dimensions<int> { 300, 200 }));
}

TEST (StateBase, ParamsKeyComesFromTheListAlone)
{
    // A bare StateBase has no parameter list, so it writes no "Params" key. A State over an empty
    // ParamList still writes the key, with null as its value.
    Audio::Plugin::StateBase bare;
    EXPECT_FALSE (bare.toJson (hostState).contains ("Params"));
    EXPECT_EQ (bare.getParamList(), nullptr);

    struct EmptyState : Audio::Plugin::State<Audio::ParamList> {};
    EmptyState empty;
    const auto json = empty.toJson (presetFile);
    ASSERT_TRUE (json.contains ("Params"));
    EXPECT_TRUE (json["Params"].is_null());

    TestState state;
    EXPECT_EQ (state.getParamList(), &state.params);
    // Only the gain is stored, as the text "0.75", and a preset-file load sets the parameter from
    // it.
    state.loadFromJson ({ { "version", "1.0.3" }, { "product", "Orvex-arp" }, { "Params", { { "Gain", "0.75" } } } }, presetFile);
    EXPECT_FLOAT_EQ (state.params.gain.get().get(), 0.75f);
}

TEST (Screen, SizesAndResizeRules)
{
    struct Case
    {
        Dimensions<int> defaultSize;
        Dimensions<int> minimum;
    };

    // In each case the minimum is half the default, rounded down: 801 x 601 gives 400 x 300, and 1
    // x 3 gives 0 x 1.
    const Case cases[] = {
        { { 800, 600 }, { 400, 300 } },
        { { 801, 601 }, { 400, 300 } },
        { { 500, 500 }, { 250, 250 } },
        { { 1, 3 }, { 0, 1 } },
    };

    for (const auto& c : cases)
    {
        const WideScreen screen (c.defaultSize);
        EXPECT_EQ (screen.getMinimumSize(), c.minimum) << c.defaultSize.width << " x " << c.defaultSize.height;
    }

    // A Screen with no override has a default of 800 x 600, a maximum of 0 x 0 and dimensions of
    // -1 x -1, with all four resize flags on.
    const Presets::Screen plain;
    EXPECT_EQ (plain.getDefaultSize(), (Dimensions<int> { 800, 600 }));
    EXPECT_EQ (plain.getMaximumSize(), (Dimensions<int> { 0, 0 }));
    EXPECT_EQ (plain.dimensions, (Dimensions<int> { -1, -1 }));
    EXPECT_TRUE (plain.isResizable() && plain.keepsAspectRatio() && plain.hasResizeLimits() && plain.usesDefaultCorner());
}

TEST (Screen, PixelScaleNotifiesOnlyWhenItChanges)
{
    Presets::Screen screen;
    int notified = 0;
    Events::Listener listener;
    listener.callback = CallbackFunc ([&notified] { ++notified; });
    screen.broadcaster.add (listener);

    // Setting the scale it already holds sends nothing. The first 2.0 notifies once, and repeating
    // 2.0 does not notify again.
    screen.setPixelScale (1.0f);
    EXPECT_EQ (notified, 0);
    screen.setPixelScale (2.0f);
    screen.setPixelScale (2.0f);
    EXPECT_EQ (notified, 1);
    EXPECT_FLOAT_EQ (screen.getPixelScale(), 2.0f);
}
