// Start-up benchmark: measures, from outside the process, how long a program takes from
// exec to its first frame on the X server, and its peak resident memory; for the program
// and for a reference, interleaved, and prints both with the ratio program / reference.
//
// The first frame is the first damage (X DAMAGE extension) on a top-level window the
// program creates: its windows have no background, so nothing reaches them before the
// program draws. The window is then closed as a window manager would (WM_DELETE_WINDOW),
// and the peak resident set is what /usr/bin/time -v reports for the whole run.
//
// Usage: startupbench RUNS PROGRAM REFERENCE
// The reference is started with the program's window size as its argument (WIDTHxHEIGHT).

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// A watch on a window that is input-only or already gone fails; such a window shows nothing.
int IgnoreWatchErrors(Display *, XErrorEvent *error)
{
    if (error->error_code == BadMatch || error->error_code == BadWindow
        || error->error_code == BadDrawable)
        return 0;
    std::fprintf(stderr, "startupbench: X error %d\n", error->error_code);
    std::exit(EXIT_FAILURE);
}

// After the first frame the window is left this long with no new damage before it is
// closed, so that the peak memory includes the whole first paint.
constexpr auto QuietAfterFrame = std::chrono::milliseconds(300);
constexpr auto StartTimeout = std::chrono::seconds(30);

struct Sample
{
    double startMs = 0;
    long peakKiB = 0;
    int width = 0;
    int height = 0;
};

class Observer
{
public:
    Observer()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display)
            Fail("cannot open the display");
        int error = 0;
        if (!XDamageQueryExtension(m_display, &m_damageEvent, &error))
            Fail("the X server has no DAMAGE extension");
        XSetErrorHandler(IgnoreWatchErrors);
        m_root = DefaultRootWindow(m_display);
        XSelectInput(m_display, m_root, SubstructureNotifyMask);
        m_protocols = XInternAtom(m_display, "WM_PROTOCOLS", False);
        m_deleteWindow = XInternAtom(m_display, "WM_DELETE_WINDOW", False);
        XSync(m_display, False);
    }
    ~Observer() { XCloseDisplay(m_display); }
    Observer(const Observer &) = delete;
    Observer &operator=(const Observer &) = delete;

    Sample Run(const std::vector<std::string> &command)
    {
        std::string reportPath
                = (std::filesystem::temp_directory_path() / "startupbench-XXXXXX").string();
        const int reportFd = mkstemp(reportPath.data());
        if (reportFd < 0)
            Fail("cannot make a temporary file");
        close(reportFd);

        std::vector<std::string> argvText{ "/usr/bin/time", "-v", "-o", reportPath };
        argvText.insert(argvText.end(), command.begin(), command.end());
        std::vector<char *> argv;
        for (std::string &text : argvText)
            argv.push_back(text.data());
        argv.push_back(nullptr);

        XSync(m_display, True); // forget what happened before this run
        const Clock::time_point start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execv(argv[0], argv.data());
            _exit(127);
        }
        if (child < 0)
            Fail("cannot start the program");

        Sample sample;
        std::vector<std::pair<Window, Damage>> watched;
        Window shown = 0;
        Clock::time_point lastDamage;
        for (;;) {
            const auto now = Clock::now();
            if (!shown && now - start > StartTimeout)
                Fail("no frame within the time-out");
            if (shown && now - lastDamage > QuietAfterFrame)
                break;
            if (!WaitForEvent(std::chrono::milliseconds(20)))
                continue;
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (event.type == CreateNotify && event.xcreatewindow.parent == m_root
                    && !event.xcreatewindow.override_redirect) {
                    // Watched from its creation, so no drawing can come before the watch.
                    const Window window = event.xcreatewindow.window;
                    watched.emplace_back(window,
                                         XDamageCreate(m_display, window, XDamageReportNonEmpty));
                } else if (event.type == m_damageEvent + XDamageNotify) {
                    const auto &damage = reinterpret_cast<const XDamageNotifyEvent &>(event);
                    XDamageSubtract(m_display, damage.damage, None, None);
                    lastDamage = Clock::now();
                    if (!shown) {
                        shown = damage.drawable;
                        sample.startMs
                                = std::chrono::duration<double, std::milli>(lastDamage - start)
                                          .count();
                        sample.width = damage.geometry.width;
                        sample.height = damage.geometry.height;
                    }
                }
            }
        }

        // Closed as a window manager closes a window; the program then ends on its own.
        XEvent close{};
        close.xclient.type = ClientMessage;
        close.xclient.window = shown;
        close.xclient.message_type = m_protocols;
        close.xclient.format = 32;
        close.xclient.data.l[0] = static_cast<long>(m_deleteWindow);
        close.xclient.data.l[1] = CurrentTime;
        XSendEvent(m_display, shown, False, NoEventMask, &close);
        XFlush(m_display);

        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            Fail("the program did not end normally after its window was closed");

        std::ifstream report(reportPath);
        const std::string key = "Maximum resident set size (kbytes): ";
        for (std::string line; std::getline(report, line);) {
            const auto at = line.find(key);
            if (at != std::string::npos)
                sample.peakKiB = std::atol(line.c_str() + at + key.size());
        }
        unlink(reportPath.c_str());
        if (sample.peakKiB <= 0)
            Fail("no peak memory in the report of /usr/bin/time");
        XSync(m_display, True);
        return sample;
    }

private:
    [[noreturn]] static void Fail(const char *what)
    {
        std::fprintf(stderr, "startupbench: %s\n", what);
        std::exit(EXIT_FAILURE);
    }

    bool WaitForEvent(std::chrono::milliseconds timeout)
    {
        if (XPending(m_display))
            return true;
        pollfd fd{ ConnectionNumber(m_display), POLLIN, 0 };
        return poll(&fd, 1, static_cast<int>(timeout.count())) > 0;
    }

    Display *m_display = nullptr;
    Window m_root = 0;
    int m_damageEvent = 0;
    Atom m_protocols = 0;
    Atom m_deleteWindow = 0;
};

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void PrintRow(const char *name, const std::vector<double> &values, const char *unit)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    std::printf("  %-10s median %8.1f %s   min-max %8.1f - %8.1f\n", name, Median(values), unit,
                *low, *high);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4 || std::atoi(argv[1]) < 1) {
        std::fprintf(stderr, "usage: startupbench RUNS PROGRAM REFERENCE\n");
        return EXIT_FAILURE;
    }
    const int runs = std::atoi(argv[1]);
    const std::string program = argv[2];
    const std::string reference = argv[3];

    Observer observer;
    // One run of each first, not counted: it fills the file cache and tells the size.
    const Sample first = observer.Run({ program });
    const std::string size = std::to_string(first.width) + "x" + std::to_string(first.height);
    const Sample firstReference = observer.Run({ reference, size });
    if (firstReference.width != first.width || firstReference.height != first.height)
        std::fprintf(stderr, "startupbench: the reference's window is %dx%d, not %s\n",
                     firstReference.width, firstReference.height, size.c_str());

    std::vector<double> programMs, referenceMs, programKiB, referenceKiB, timeRatio, memoryRatio;
    for (int i = 0; i < runs; ++i) {
        // Alternating which of the two goes first cancels any effect of the order.
        Sample a, b;
        if (i % 2 == 0) {
            a = observer.Run({ program });
            b = observer.Run({ reference, size });
        } else {
            b = observer.Run({ reference, size });
            a = observer.Run({ program });
        }
        programMs.push_back(a.startMs);
        referenceMs.push_back(b.startMs);
        programKiB.push_back(static_cast<double>(a.peakKiB));
        referenceKiB.push_back(static_cast<double>(b.peakKiB));
        timeRatio.push_back(a.startMs / b.startMs);
        memoryRatio.push_back(static_cast<double>(a.peakKiB) / static_cast<double>(b.peakKiB));
    }

    std::printf("Start-up, %d interleaved runs each, window %s\n", runs, size.c_str());
    std::printf("exec to first frame:\n");
    PrintRow("program", programMs, "ms ");
    PrintRow("reference", referenceMs, "ms ");
    std::printf("peak resident memory:\n");
    PrintRow("program", programKiB, "KiB");
    PrintRow("reference", referenceKiB, "KiB");
    std::printf("ratio program / reference (median of the paired ratios; ratio of medians):\n");
    std::printf("  start-up  %.3f   (%.3f)\n", Median(timeRatio),
                Median(programMs) / Median(referenceMs));
    std::printf("  memory    %.3f   (%.3f)\n", Median(memoryRatio),
                Median(programKiB) / Median(referenceKiB));
    return EXIT_SUCCESS;
}
