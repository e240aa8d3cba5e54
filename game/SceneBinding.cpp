// Binding of the game's scene references (the lists in game/SceneRefs.h), once at start-up. Every
// listed element, part and sound is required: each one missing is reported by name so the host
// refuses to start instead of running half-bound.
#include <algorithm>
#include <array>
#include <string_view>

#include "game/Game.h"

namespace zorblent {

namespace {

struct ElementRef {
    std::string_view name;
    Element* Game::*member;
    ScenePart part;
};

#define ZORBLENT_ELEMENT_REF(name, part) ElementRef{#name, &Game::name, ScenePart::part},
constexpr ElementRef kElementRefs[] = {ZORBLENT_SCENE_ELEMENTS(ZORBLENT_ELEMENT_REF)};
#undef ZORBLENT_ELEMENT_REF

struct SoundRef {
    std::string_view name;
    AudioSource* Game::*member;
};

#define ZORBLENT_SOUND_REF(name) SoundRef{#name, &Game::name},
constexpr SoundRef kSoundRefs[] = {ZORBLENT_SCENE_SOUNDS(ZORBLENT_SOUND_REF)};
#undef ZORBLENT_SOUND_REF

#define ZORBLENT_HANDLER_NAME(name) std::string_view(#name),
constexpr std::string_view kHandlerNames[] = {ZORBLENT_BUTTON_HANDLERS(ZORBLENT_HANDLER_NAME)};
#undef ZORBLENT_HANDLER_NAME

// Handlers a player reaches by other means than a button of the scene (a key alone, a game
// services' answer): the window's full-screen key. A handler named here is not reported for
// having no button.
constexpr std::array<std::string_view, 1> kHandlersWithoutButton = {"OnFullScreenKeyPressed"};

// The handlers no button of the scene calls: a handler added to game/ButtonHandlers.h whose button
// the scene forgot would build and never run.
void NoteUnboundHandlers(const Scene& scene, std::vector<std::string>& problems) {
    for (std::string_view handler : kHandlerNames) {
        const auto calls = [&](const std::unique_ptr<Element>& e) {
            return e->button && e->button->onClick == handler;
        };
        if (std::any_of(scene.Elements().begin(), scene.Elements().end(), calls)) continue;
        if (std::find(kHandlersWithoutButton.begin(), kHandlersWithoutButton.end(), handler) !=
            kHandlersWithoutButton.end())
            continue;
        problems.push_back("handler \"" + std::string(handler) + "\" is bound to no button of the scene");
    }
}

constexpr std::array<std::string_view, 4> kPartSuffixes = {"RectTransform", "Button", "Image", "Text"};

// The element named exactly, else the element named without a part suffix.
Element* FindElementOrOwner(const Scene& scene, std::string_view name) {
    if (Element* e = scene.Find(name)) return e;
    for (std::string_view suffix : kPartSuffixes) {
        if (name.size() > suffix.size() && name.ends_with(suffix)) {
            if (Element* e = scene.Find(name.substr(0, name.size() - suffix.size()))) return e;
        }
    }
    return nullptr;
}

bool HasSound(const Scene& scene, std::string_view name) {
    for (const SoundEntry& s : scene.sounds)
        if (s.name == name) return true;
    return false;
}

bool HasPart(const Element& e, ScenePart part) {
    switch (part) {
        case ScenePart::None:
            return true;
        case ScenePart::Text:
            return e.text.has_value();
        case ScenePart::Image:
            return e.image.has_value();
        case ScenePart::Button:
            return e.button.has_value();
    }
    return true;
}

std::string_view PartName(ScenePart part) {
    switch (part) {
        case ScenePart::Text:
            return "text";
        case ScenePart::Image:
            return "image";
        case ScenePart::Button:
            return "button";
        case ScenePart::None:
            break;
    }
    return "";
}

}  // namespace

std::vector<std::string> Game::BindScene() {
    std::vector<std::string> problems;
    for (const ElementRef& ref : kElementRefs) {
        Element* e = FindElementOrOwner(m_scene, ref.name);
        if (e == nullptr) {
            problems.push_back("scene has no element \"" + std::string(ref.name) + "\"");
            continue;
        }
        if (!HasPart(*e, ref.part)) {
            problems.push_back("element \"" + e->name + "\" (bound as \"" + std::string(ref.name) + "\") has no " +
                               std::string(PartName(ref.part)) + " part");
            continue;
        }
        this->*ref.member = e;
    }
    // Every sound must be in the scene's sound list; its source may still be null when the audio has
    // none (a silent world), which every use checks.
    for (const SoundRef& ref : kSoundRefs) {
        if (!HasSound(m_scene, ref.name)) problems.push_back("scene has no sound \"" + std::string(ref.name) + "\"");
        this->*ref.member = m_platform.audio.FindSource(ref.name);
    }
    // Only for a scene that binds otherwise: a missing element or button is named above, and its
    // handler's lost button is that same fault.
    if (problems.empty()) NoteUnboundHandlers(m_scene, problems);
    mainCameraComponent = &m_scene.camera;
    meshFilter = &m_scene.meshHolder;
    m_localizationEnabled = m_scene.localizationEnabled;
    return problems;
}

bool Game::SceneBound() const {
    for (const ElementRef& ref : kElementRefs)
        if (this->*ref.member == nullptr) return false;
    return mainCameraComponent != nullptr && meshFilter != nullptr;
}

}  // namespace zorblent
