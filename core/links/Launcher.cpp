/*
 * Decides which addresses count as web links and hands them to a replaceable launcher, whose
 * default opens the system browser. On Linux the browser is started by a PATH lookup and a double
 * fork with no shell, so the address is never parsed as commands and the started program is not
 * left for the host to reap. The current launcher is a function-local static guarded by a mutex:
 * launch copies it under the lock and calls the copy outside it, and ScopedLauncher swaps another
 * in and restores the old one.
 */
#include "core/links/Launcher.h"

#include <mutex>
#include <string>
#include <vector>

#if JUCE_LINUX
 #include <cerrno>
 #include <fcntl.h>
 #include <sys/syscall.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace Kelo::Links
{
namespace
{
std::mutex launcherLock;

Launcher& currentLauncher()
{
    static Launcher launcher = openInSystemBrowser;
    return launcher;
}

#if JUCE_LINUX
juce::File findProgram (const juce::String& program)
{
    // A name containing a slash is used as a path as given and only checked to be an executable
    // file; PATH is not searched.
    if (program.containsChar ('/'))
    {
        const juce::File file (program);
        return file.existsAsFile() && access (file.getFullPathName().toRawUTF8(), X_OK) == 0 ? file : juce::File();
    }

    // With no PATH set, a usual set of system folders is searched instead.
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");

    for (const auto& folder : juce::StringArray::fromTokens (path, ":", ""))
    {
        // Relative PATH entries are skipped, so the result never depends on the current directory.
        if (! juce::File::isAbsolutePath (folder))
            continue;

        const auto candidate = juce::File (folder).getChildFile (program);
        if (candidate.existsAsFile() && access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate;
    }

    return {};
}
#endif
} // namespace

bool isWebLink (const juce::URL& url)
{
    const auto scheme = url.getScheme().toLowerCase();
    if ((scheme != "http" && scheme != "https") || url.getDomain().isEmpty())
        return false;

    const auto text = url.toString (true);
    // Any code point at or below space, or DEL, refuses the link; for example an address
    // containing "x y" fails on the blank.
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p <= ' ' || *p == 0x7f)
            return false;

    return true;
}

bool startDetached (const juce::String& program, const juce::StringArray& arguments)
{
#if JUCE_LINUX
    const auto executable = findProgram (program);
    if (executable == juce::File())
        return false;

    // Everything the children need is made before fork: after it, in a process that may
    // run other threads, only async-signal-safe calls are allowed.
    std::vector<std::string> texts;
    texts.push_back (executable.getFullPathName().toStdString());
    for (const auto& a : arguments)
        texts.push_back (a.toStdString());

    std::vector<char*> argv;
    for (auto& t : texts)
        argv.push_back (t.data());
    argv.push_back (nullptr);

    const long openMax = sysconf (_SC_OPEN_MAX);
    // Bounds the closing loop: an unknown limit (sysconf gives -1) becomes 1024, so descriptors 3
    // to 1023 are closed; a larger limit is capped at 65536.
    const int lastFd = (int) juce::jlimit (3L, 65536L, openMax > 0 ? openMax : 1024L) - 1;

    const pid_t child = fork();
    if (child < 0)
        return false;

    if (child == 0)
    {
        // The middle process leaves at once, so the program is adopted by init and never
        // becomes a zombie of the host.
        setsid();
        const pid_t grandChild = fork();
        if (grandChild != 0)
            _exit (grandChild < 0 ? 1 : 0);

        const int devNull = open ("/dev/null", O_RDWR);
        if (devNull >= 0)
        {
            dup2 (devNull, 0);
            dup2 (devNull, 1);
            dup2 (devNull, 2);
        }

       #ifdef SYS_close_range
        // Closes every descriptor from 3 upward in one call where the kernel offers it; only when
        // that fails does the loop close them one by one up to lastFd.
        if (syscall (SYS_close_range, 3U, ~0U, 0U) != 0)
       #endif
        {
            for (int fd = 3; fd <= lastFd; ++fd)
                close (fd);
        }

        execv (argv[0], argv.data());
        // Reached only if execv failed; 127 is the conventional exit code for a program that could
        // not be run.
        _exit (127);
    }

    int status = 0;
    while (waitpid (child, &status, 0) < 0)
    {
        // A host that ignores SIGCHLD has its children reaped for it: nothing to wait for.
        if (errno == ECHILD)
            return true;
        if (errno != EINTR)
            return false;
    }

    // True only when the middle process exited with 0, meaning its second fork succeeded; the
    // browser program itself is never waited for.
    return WIFEXITED (status) && WEXITSTATUS (status) == 0;
#else
    juce::ignoreUnused (program, arguments);
    return false;
#endif
}

bool openInSystemBrowser (const juce::URL& url)
{
    if (! isWebLink (url))
        return false;

#if JUCE_LINUX
    // JUCE's own launch goes through /bin/sh -c, where a crafted address could run commands.
    return startDetached ("xdg-open", { url.toString (true) });
#else
    return url.launchInDefaultBrowser();
#endif
}

bool launch (const juce::URL& url)
{
    if (! isWebLink (url))
        return false;

    Launcher launcher;
    {
        const std::lock_guard<std::mutex> guard (launcherLock);
        launcher = currentLauncher();
    }

    // An empty launcher refuses the link instead of throwing std::bad_function_call.
    return launcher != nullptr && launcher (url);
}

ScopedLauncher::ScopedLauncher (Launcher launcher)
{
    const std::lock_guard<std::mutex> guard (launcherLock);
    // std::exchange installs the new launcher and keeps the old one for the destructor in one
    // locked step.
    previous = std::exchange (currentLauncher(), std::move (launcher));
}

ScopedLauncher::~ScopedLauncher()
{
    const std::lock_guard<std::mutex> guard (launcherLock);
    currentLauncher() = std::move (previous);
}

} // namespace Kelo::Links
