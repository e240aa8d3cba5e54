// The scene loader on any bytes: a damaged scene is reported, never a crash or an escaped exception.
#include <cstdint>
#include <string_view>

#include "engine/scene/SceneLoader.h"
#include "game/Game.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zorblent::SceneLoadOptions options;
    options.isHandlerName = &zorblent::Game::IsHandlerName;
    zorblent::Scene scene;
    zorblent::LoadScene(text, "scene.json", options, scene);
    return 0;
}
