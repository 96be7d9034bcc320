// Start-up: from starting zorvan with the example form and its data to its
// window on the screen, beside a minimal Qt main window with a menu bar
// (startup_minimal), started by turns so that both see the same machine.
// The window is on the screen when the X server maps a new window below the
// root (a window manager's frame, or the window itself without one).
//
// Needs an X server: run it under Xvfb with a window manager, for example
// xvfb-run -a -s "-screen 0 1280x1024x24" sh -c 'openbox & sleep 1; startup_bench'
// with --benchmark_repetitions as wanted.
// ZV_STARTUP_PROGRAM names another zorvan to start (an earlier build, say).
// Counters: zorvan and minimal in milliseconds a start, and their ratio.
#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct XcbClose {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, XcbClose>;

// Starts `argv` and waits until a new window is mapped below the root;
// milliseconds from the start, or a negative figure when none came in time.
double millisecondsToWindow(xcb_connection_t* x, xcb_window_t root, std::vector<std::string> argv) {
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    // Events of windows mapped below the root from now on.
    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip: the server has taken the mask; older events go.
    free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
    while (xcb_generic_event_t* stale = xcb_poll_for_event(x))
        free(stale);

    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, args[0], nullptr, nullptr, args.data(), environ) != 0)
        return -1;
    double ms = -1;
    const int fd = xcb_get_file_descriptor(x);
    while (Clock::now() - start < std::chrono::seconds(20) && ms < 0) {
        fd_set ready;
        FD_ZERO(&ready);
        FD_SET(fd, &ready);
        timeval wait{0, 100000};
        select(fd + 1, &ready, nullptr, nullptr, &wait);
        while (xcb_generic_event_t* event = xcb_poll_for_event(x)) {
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && ms < 0) {
                const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
                if (!map->override_redirect)
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            }
            free(event);
        }
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    const std::uint32_t none = 0;
    xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &none);
    return ms;
}

void BM_StartToWindow(benchmark::State& state) {
    Connection x(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(x.get())) {
        state.SkipWithError("no X server (DISPLAY)");
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.get())).data->root;
    const std::string examples = std::string(ZV_SOURCE_DIR) + "/examples/";
    // ZV_STARTUP_PROGRAM compares another build of zorvan.
    const char* other = std::getenv("ZV_STARTUP_PROGRAM");
    const std::string program = other ? other : ZV_ZORVAN_PROGRAM;
    double zorvanTotal = 0;
    double minimalTotal = 0;
    for (auto _ : state) {
        const double zorvan = millisecondsToWindow(
            x.get(), root, {program, examples + "antrag.fpo", examples + "antrag.dat"});
        const double minimal = millisecondsToWindow(x.get(), root, {ZV_MINIMAL_PROGRAM});
        if (zorvan < 0 || minimal < 0) {
            state.SkipWithError("no window came");
            return;
        }
        state.SetIterationTime(zorvan / 1000);
        zorvanTotal += zorvan;
        minimalTotal += minimal;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["zorvan_ms"] = zorvanTotal / runs;
    state.counters["minimal_ms"] = minimalTotal / runs;
    state.counters["ratio"] = zorvanTotal / minimalTotal;
}
BENCHMARK(BM_StartToWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
