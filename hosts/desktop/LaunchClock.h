// How long ago the game was launched, for the start-up figures of the bench and the floor tool.
//
// A launcher that wants a precise figure puts the instant it started us in ZORBLENT_LAUNCH_NS
// (CLOCK_REALTIME, nanoseconds; tools/bench/startup.py does). Without it, the process's start
// time from /proc is used, which the kernel keeps in clock ticks (10 ms steps).
#pragma once

namespace zorblent {

constexpr const char* kLaunchVariable = "ZORBLENT_LAUNCH_NS";

// Seconds since the launch; negative when neither reference can be read.
double SecondsSinceLaunch();
// Seconds since the system started the process (10 ms steps).
double SecondsSinceProcessStart();
// The process's peak resident memory so far, in megabytes.
double PeakResidentMegabytes();
// With ZORBLENT_STARTUP_TRACE set, prints to the error stream the time since the launch and what
// was just done (the start-up's milestones, for finding where its time goes).
void TraceStartup(const char* what);

}  // namespace zorblent
