// orvex-load-probe: loads a built plug-in in a fresh process as a host does, and prints what
// each step cost. The load benchmark runs it once per measurement, so that "the first instance
// in a process" is really the first.
//
//   orvex-load-probe describe <plug-in> <description.xml>
//       scans the plug-in (a ".vst3" bundle or a VST 2 library) and saves what the scan found,
//       as hosts keep their list of known plug-ins; scanning makes an instance, so it runs in a
//       process of its own.
//   orvex-load-probe run <description.xml> <instances>
//       creates the instances one after another (each prepared and given one block), then opens
//       and closes each one's editor in turn, then, after a pause of a few seconds, opens the
//       first one's editor again. Editors need an X display (run under xvfb-run); without one
//       only instances are made.
//
// Output, one line per step: "<step> <index> wall_ms=.. cpu_ms=.. rss_kb=..", where cpu_ms is
// the CPU time of the whole process (every thread) and rss_kb its resident memory after the
// step; "baseline" is the host alone, ready to load. An editor counts as open when the plug-in's
// window shows it painted.
#include "tools/host/PluginSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#undef KeyPress

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace juce
{
// JUCE's dispatch step of its Linux message loop; the tree's JUCE is built without modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int reopenPauseMs = 6000;
// Colour of the host's window around the editor: what shows until the plug-in paints.
const juce::Colour hostColour (0xff7f7f7f);

//==============================================================================
struct Reading
{
    double wallMs = 0.0;
    double cpuMs = 0.0;
};

double processCpuMs()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

long residentKb()
{
    long pages = 0, resident = 0;
    if (auto* f = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (f);
    }
    return resident * (sysconf (_SC_PAGESIZE) / 1024);
}

class Stopwatch
{
public:
    Reading read() const
    {
        return { std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - wallStart).count(),
                 processCpuMs() - cpuStart };
    }

private:
    std::chrono::steady_clock::time_point wallStart = std::chrono::steady_clock::now();
    double cpuStart = processCpuMs();
};

void report (const char* step, int index, const Reading& reading)
{
    std::printf ("%s %d wall_ms=%.2f cpu_ms=%.2f rss_kb=%ld\n", step, index, reading.wallMs, reading.cpuMs, residentKb());
    std::fflush (stdout);
}

/** Runs the host's message loop until condition holds; false after timeoutMs. */
bool runLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);

    while (! condition())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;

        if (! juce::dispatchNextMessageOnSystemQueue (true))
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    return true;
}

void runLoopFor (int milliseconds)
{
    runLoopUntil ([] { return false; }, milliseconds);
}

//==============================================================================
/** Xlib's default handler ends the process on any X error, and a JUCE plug-in or host outside a
    standalone application installs none: JUCE's windows ask a bare X server (Xvfb without a
    window manager) for properties it does not know. Hosts carry on; so does the probe. */
int ignoreXError (::Display*, XErrorEvent*)
{
    return 0;
}

/** Looks at the screen through a connection of its own, beside the host's and the plug-in's:
    whether an area shows more than one colour. Shared memory keeps a look well under a
    millisecond, so looking often hardly slows what is measured. */
class Screen
{
public:
    Screen() : display (XOpenDisplay (nullptr))
    {
        XSetErrorHandler (&ignoreXError);

        if (display == nullptr || ! XShmQueryExtension (display))
            return;

        const int screen = DefaultScreen (display);
        visual = DefaultVisual (display, screen);
        depth = (unsigned) DefaultDepth (display, screen);
        bounds = { DisplayWidth (display, screen), DisplayHeight (display, screen) };

        segment.shmid = shmget (IPC_PRIVATE, (size_t) bounds.getWidth() * (size_t) bounds.getHeight() * 4, IPC_CREAT | 0600);
        segment.shmaddr = (char*) shmat (segment.shmid, nullptr, 0);
        segment.readOnly = False;
        attached = segment.shmaddr != (char*) -1 && XShmAttach (display, &segment);
        shmctl (segment.shmid, IPC_RMID, nullptr);
    }

    ~Screen()
    {
        if (attached)
        {
            XShmDetach (display, &segment);
            shmdt (segment.shmaddr);
        }
        if (display != nullptr)
            XCloseDisplay (display);
    }

    bool usable() const noexcept { return attached; }

    /** Whether the area shows more than one colour (a plain fill does not count). */
    bool showsPicture (juce::Rectangle<int> area)
    {
        area = area.getIntersection (bounds);
        if (area.isEmpty())
            return false;

        auto* image = XShmCreateImage (display, visual, depth, ZPixmap, segment.shmaddr, &segment,
                                       (unsigned) area.getWidth(), (unsigned) area.getHeight());
        if (image == nullptr)
            return false;

        bool picture = false;
        if (XShmGetImage (display, DefaultRootWindow (display), image, area.getX(), area.getY(), AllPlanes))
        {
            const auto first = XGetPixel (image, 0, 0);
            for (int y = 0; y < area.getHeight() && ! picture; y += 2)
                for (int x = 0; x < area.getWidth() && ! picture; x += 2)
                    picture = XGetPixel (image, x, y) != first;
        }

        image->data = nullptr; // the segment's, not the image's
        XDestroyImage (image);
        return picture;
    }

private:
    ::Display* display;
    Visual* visual = nullptr;
    unsigned depth = 0;
    juce::Rectangle<int> bounds;
    XShmSegmentInfo segment {};
    bool attached = false;
};

/** The host's window: a plain fill, then the plug-in's editor as its only child. It starts larger
    than an editor, so that the editor's area is plain until the plug-in paints it. */
class HostWindow final : public juce::Component
{
public:
    HostWindow()
    {
        setOpaque (true);
        setSize (1000, 1000);
        setTopLeftPosition (40, 40);
        addToDesktop (0);
        setVisible (true);
    }

    ~HostWindow() override
    {
        // The plug-in's view goes while the window still exists, as hosts do it.
        editor.reset();
    }

    void paint (juce::Graphics& g) override { g.fillAll (hostColour); }

    void show (std::unique_ptr<juce::AudioProcessorEditor> e)
    {
        editor = std::move (e);
        addAndMakeVisible (*editor);
        setSize (editor->getWidth(), editor->getHeight());
    }

    void childBoundsChanged (juce::Component* child) override
    {
        if (child == editor.get())
            setSize (editor->getWidth(), editor->getHeight());
    }

    juce::Rectangle<int> editorArea() const { return editor != nullptr ? editor->getScreenBounds() : getScreenBounds(); }

private:
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

/** Opens a window, waits until it shows its plain fill, and returns it. */
std::unique_ptr<HostWindow> openPlainWindow (Screen& screen)
{
    auto window = std::make_unique<HostWindow>();
    // Shown: the host's fill covers the area (it is painted when the area is plain again after
    // whatever was there before).
    runLoopUntil ([&] { return window->getPeer() != nullptr && window->isShowing(); }, 5000);
    runLoopUntil ([&] { return ! screen.showsPicture (window->getScreenBounds()); }, 5000);
    return window;
}

/** Opens the editor of plugin in a host window and returns the time until it shows painted;
    closes it again. */
bool openEditor (juce::AudioPluginInstance& plugin, Screen& screen, Reading& reading)
{
    auto window = openPlainWindow (screen);

    const Stopwatch watch;
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin.createEditorIfNeeded());
    if (editor == nullptr)
        return false;

    window->show (std::move (editor));
    const bool painted = runLoopUntil ([&] { return screen.showsPicture (window->editorArea()); }, 20000);
    reading = watch.read();

    window.reset();
    // The plug-in closes its window on its side.
    runLoopFor (100);
    return painted;
}

//==============================================================================
int describe (const juce::File& plugin, const juce::File& output)
{
    juce::PluginDescription description;
    juce::String error;
    if (! Kelo::Host::PluginSession::describe (plugin, description, error))
    {
        std::cerr << error << std::endl;
        return 1;
    }

    if (! description.createXml()->writeTo (output))
    {
        std::cerr << "cannot write " << output.getFullPathName() << std::endl;
        return 1;
    }
    return 0;
}

int run (const juce::File& descriptionFile, int count)
{
    juce::PluginDescription description;
    const auto xml = juce::parseXML (descriptionFile);
    if (xml == nullptr || ! description.loadFromXml (*xml))
    {
        std::cerr << "cannot read a plug-in description from " << descriptionFile.getFullPathName() << std::endl;
        return 1;
    }

    Screen screen;
    if (! screen.usable())
        std::cerr << "no X display with shared memory: instances only" << std::endl;
    else
        openPlainWindow (screen); // the host's own windowing, warmed up before anything is measured

    report ("baseline", 0, {});

    std::vector<std::unique_ptr<Kelo::Host::PluginSession>> sessions;
    for (int i = 1; i <= count; ++i)
    {
        const Stopwatch watch;
        juce::String error;
        auto session = Kelo::Host::PluginSession::load (description, sampleRate, blockSize, error);
        if (session == nullptr)
        {
            std::cerr << error << std::endl;
            return 1;
        }
        session->process (blockSize);
        report ("create", i, watch.read());
        sessions.push_back (std::move (session));
    }

    if (! screen.usable())
        return 0;

    const auto open = [&] (const char* step, int index) {
        Reading reading;
        if (! openEditor (sessions[(size_t) index - 1]->plugin(), screen, reading))
        {
            std::cerr << "the editor of instance " << index << " was not shown painted" << std::endl;
            return false;
        }
        report (step, index, reading);
        return true;
    };

    for (int i = 1; i <= count; ++i)
        if (! open ("editor", i))
            return 1;

    // A user comes back to the editor after a while, longer than JUCE's image cache keeps
    // pictures nobody shows.
    runLoopFor (reopenPauseMs);
    return open ("reopen", 1) ? 0 : 1;
}

int usage()
{
    std::cerr << "usage: orvex-load-probe describe <plug-in> <description.xml>\n"
                 "       orvex-load-probe run <description.xml> <instances>"
              << std::endl;
    return 2;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI gui;

    const juce::StringArray args (argv + 1, argc - 1);
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args.size() == 3 && args[0] == "describe")
        return describe (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]));

    if (args.size() == 3 && args[0] == "run" && args[2].getIntValue() > 0)
        return run (cwd.getChildFile (args[1]), args[2].getIntValue());

    return usage();
}
