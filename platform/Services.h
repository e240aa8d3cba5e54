// The outside world beyond the scene: app facilities, analytics, the game-services client and the
// text resources; the share sheet has no interface yet, since sharing is not built. Every host
// supplies working offline implementations; the headless host supplies recorders whose answers a
// test controls. Answers of asynchronous calls arrive on the main thread between frames.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/Language.h"

namespace zorblent {

class App {
public:
    virtual ~App() = default;
    virtual void OpenURL(std::string_view url) = 0;
    virtual void Quit() = 0;
    virtual std::string PersistentDataPath() const = 0;
    virtual bool IsEditor() const { return false; }
    // Development builds write their log lines here; release builds never call it.
    virtual void Log(std::string_view line) = 0;
};

using AnalyticsValue = std::variant<bool, int, float, std::string_view>;

struct AnalyticsParam {
    std::string_view name;
    AnalyticsValue value;
};

class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void CustomEvent(std::string_view name, std::span<const AnalyticsParam> params) = 0;
};

// The game-services client (sign-in, leaderboards, achievements). Completions run between frames.
class GameServices {
public:
    virtual ~GameServices() = default;
    virtual void Activate(bool debugLogging) = 0;
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    virtual bool IsAuthenticated() const = 0;
};

// Text files shipped with the game ("Languages/de.po") and the device's language.
class TextResources {
public:
    virtual ~TextResources() = default;
    virtual std::optional<std::string> Load(std::string_view name) const = 0;
    virtual PlatformLanguage SystemLanguage() const = 0;
};

}  // namespace zorblent
