// Binding of the game's scene references (the lists in game/SceneRefs.h), once at start-up. Every
// listed element, part and sound is required: each one missing is reported by name so the host
// refuses to start instead of running half-bound.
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
