// The one table from handler names (as the scene's buttons name them) to Game member functions,
// made from the list in game/ButtonHandlers.h. The scene loader checks every button against it, and
// the headless runner presses buttons by it.
#include <string_view>

#include "game/Game.h"

namespace zorblent {

namespace {

struct Handler {
    std::string_view name;
    void (Game::*function)();
};

#define ZORBLENT_HANDLER_ENTRY(name) Handler{#name, &Game::name},
constexpr Handler kHandlers[] = {ZORBLENT_BUTTON_HANDLERS(ZORBLENT_HANDLER_ENTRY)};
#undef ZORBLENT_HANDLER_ENTRY

}  // namespace

bool Game::IsHandlerName(std::string_view handlerName) {
    for (const Handler& h : kHandlers)
        if (h.name == handlerName) return true;
    return false;
}

bool Game::CallHandler(std::string_view handlerName) {
    for (const Handler& h : kHandlers) {
        if (h.name == handlerName) {
            (this->*h.function)();
            return true;
        }
    }
    return false;
}

}  // namespace zorblent
