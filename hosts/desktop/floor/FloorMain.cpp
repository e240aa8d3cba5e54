// zorblent-floor: what the platform alone costs the game at start. It opens exactly the window and
// OpenGL ES context the game opens, clears and presents one frame, and prints the time from the
// launch to that frame and the peak resident memory, in the bench's words, so the game's figures
// can be read against the floor under them (tools/bench/startup.py runs either).
//   zorblent-floor [--size WxH] [--redraw SECONDS]
// With --redraw it goes on clearing and presenting a frame at 60 a second, paced and woken by input
// as the game is, for SECONDS: the bare redraw whose input latency tools/bench/latency.py measures
// beside the game's.
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/desktop/FramePacer.h"
#include "hosts/desktop/LaunchClock.h"
#include "hosts/desktop/SdlWindow.h"

namespace {

void Redraw(zorblent::SdlWindow& window, double seconds) {
    zorblent::FramePacer pacer;
    pacer.Start(window.VsyncOn(), 0);
    const Uint64 end = SDL_GetPerformanceCounter() + static_cast<Uint64>(seconds * SDL_GetPerformanceFrequency());
    bool quit = false;
    auto handle = [&quit](const SDL_Event& event) { quit = quit || event.type == SDL_QUIT; };
    while (!quit && SDL_GetPerformanceCounter() < end) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        glClear(GL_COLOR_BUFFER_BIT);
        window.Swap();
        pacer.WaitForFrame(60, handle);
    }
}

}  // namespace

int main(int argc, char** argv) {
    zorblent::WindowOptions options;
    double redrawSeconds = 0.0;
    bool good = true;
    for (int i = 1; i < argc && good; i += 2) {
        const std::string arg = argv[i];
        if (i + 1 >= argc)
            good = false;
        else if (arg == "--size")
            good = std::sscanf(argv[i + 1], "%dx%d", &options.width, &options.height) == 2;
        else if (arg == "--redraw")
            good = std::sscanf(argv[i + 1], "%lf", &redrawSeconds) == 1;
        else
            good = false;
    }
    if (!good) {
        std::fprintf(stderr, "usage: zorblent-floor [--size WxH] [--redraw SECONDS]\n");
        return 2;
    }
    std::string error;
    zorblent::TraceStartup("main");
    if (!zorblent::StartSdlVideo(&error)) {
        std::fprintf(stderr, "zorblent-floor: no display: %s\n", error.c_str());
        return 1;
    }
    int status = 0;
    {
        zorblent::SdlWindow window;
        if (window.Open(options, &error)) {
            glViewport(0, 0, window.PixelWidth(), window.PixelHeight());
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
            window.Swap();
            const double firstFrame = zorblent::SecondsSinceLaunch();
            std::printf("renderer: %s; software rasteriser threads: %s\n", window.RendererName().c_str(),
                        window.RasteriserThreads().c_str());
            std::printf("start-up to first drawn frame: %.1f ms (%s)\n", firstFrame * 1e3,
                        std::getenv(zorblent::kLaunchVariable) != nullptr ? "from the launch"
                                                                          : "from the process start, 10 ms steps");
            std::printf("peak resident memory: %.1f MB\n", zorblent::PeakResidentMegabytes());
            std::fflush(stdout);
            if (redrawSeconds > 0.0) Redraw(window, redrawSeconds);
        } else {
            std::fprintf(stderr, "zorblent-floor: %s\n", error.c_str());
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}
