/*
 * Works out the time since launch from an instant given in the environment or, failing that, from
 * /proc, and also reports peak memory and start-up milestones. SecondsSinceLaunch is the common
 * clock, so the milestones of TraceStartup share their zero point with the other launch figures.
 */
#include "hosts/desktop/LaunchClock.h"

#include <sys/resource.h>
#include <unistd.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace zorblent {

double SecondsSinceProcessStart() {
    // Field 22 of /proc/self/stat is the start time in clock ticks since boot; uptime is in seconds.
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may itself contain spaces or a
    // ')', so counting starts after the last one. Skipping ") " makes the first word read field 3,
    // and the loop ends with field 22 in `field`.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
    }
    const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    double uptime = 0.0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime - started;
}

double SecondsSinceLaunch() {
    const char* launch = std::getenv(kLaunchVariable);
    std::int64_t launchNs = 0;
    if (launch != nullptr) {
        const char* end = launch + std::strlen(launch);
        const auto [at, ec] = std::from_chars(launch, end, launchNs);
        // The whole text has to be a positive number: "123x" stops before the end and is treated
        // like an unset variable.
        if (ec != std::errc() || at != end || launchNs <= 0) launchNs = 0;
    }
    if (launchNs == 0) return SecondsSinceProcessStart();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const std::int64_t nowNs = static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return static_cast<double>(nowNs - launchNs) * 1e-9;
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void TraceStartup(const char* what) {
    // Read once, on the main thread's first milestone, before any other thread runs.
    static const bool on = std::getenv("ZORBLENT_STARTUP_TRACE") != nullptr;
    if (on) std::fprintf(stderr, "startup %7.2f ms  %s\n", SecondsSinceLaunch() * 1e3, what);
}

}  // namespace zorblent
