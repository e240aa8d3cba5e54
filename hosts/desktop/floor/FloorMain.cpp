// zorblent-floor: what the platform alone costs the game at start. It opens exactly the window and
// OpenGL ES context the game opens, clears and presents one frame, and prints the time from the
// launch to that frame and the peak resident memory, in the bench's words, so the game's figures
// can be read against the floor under them (tools/bench/startup.py runs either).
//   zorblent-floor [--size WxH]
#include <GLES2/gl2.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "hosts/desktop/LaunchClock.h"
#include "hosts/desktop/SdlWindow.h"

int main(int argc, char** argv) {
    zorblent::WindowOptions options;
    if (argc == 3 && std::string(argv[1]) == "--size") {
        if (std::sscanf(argv[2], "%dx%d", &options.width, &options.height) != 2) argc = 0;
    }
    if (argc != 1 && argc != 3) {
        std::fprintf(stderr, "usage: zorblent-floor [--size WxH]\n");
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
        } else {
            std::fprintf(stderr, "zorblent-floor: %s\n", error.c_str());
            status = 1;
        }
    }
    SDL_Quit();
    return status;
}
