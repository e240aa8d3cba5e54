// The outside world beyond the scene: app facilities, analytics and the text resources (the
// game-services client and the share sheet have headers of their own). Every host supplies working
// offline implementations; the headless host supplies recorders whose answers a test controls.
// Answers of asynchronous calls arrive on the main thread between frames.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/GameServices.h"
#include "platform/Language.h"
#include "platform/ShareSheet.h"

namespace zorblent {

class App {
public:
    virtual ~App() = default;
    virtual void OpenURL(std::string_view url) = 0;
    virtual void Quit() = 0;
    virtual std::string PersistentDataPath() const = 0;
    virtual bool IsEditor() const { return false; }
    // Hosts with a window on a desktop can show it full screen; the others ignore the request.
    virtual bool HasWindow() const { return false; }
    virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }
    // The name of a keyboard key by its USB HID usage, as the keyboard in use labels it ("J",
    // "Space"); empty where the host cannot tell. Only hosts with a window let keys be rebound.
    virtual std::string KeyName(int keyCode) const {
        (void)keyCode;
        return {};
    }
    // Once the frame being made has been drawn, reads the whole window into an RGB image and
    // writes it as a PNG file at `path`, replacing any earlier one. The answer (false when the
    // file could not be written) comes right after that frame is drawn, within the same frame:
    // the caller can be done with the frame it hid its buttons for before the next one begins.
    virtual void CaptureFrame(std::string_view path, std::function<void(bool written)> done) = 0;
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

// Text files shipped with the game ("Languages/de.po") and the device's language.
class TextResources {
public:
    virtual ~TextResources() = default;
    virtual std::optional<std::string> Load(std::string_view name) const = 0;
    virtual PlatformLanguage SystemLanguage() const = 0;
};

}  // namespace zorblent
