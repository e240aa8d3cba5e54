// The platform's audio as handed to the game before the host has made its mixer: it answers with
// no sources until a target is set. The game asks for its sources once, when it binds the scene,
// so hosts set the target (their mixer, made from the loaded scene's sound list) before that.
#pragma once

#include "platform/Audio.h"

namespace zorblent {

class AudioRouter final : public Audio {
public:
    void SetTarget(Audio* target) { m_target = target; }
    AudioSource* FindSource(std::string_view name) override {
        return m_target != nullptr ? m_target->FindSource(name) : nullptr;
    }

private:
    Audio* m_target = nullptr;
};

}  // namespace zorblent
