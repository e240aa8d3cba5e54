// The persistent key-value store of the player's progress: 32-bit ints and floats under string keys.
// Writes reach the store at once; Flush asks for them to be made durable.
#pragma once

#include <string_view>
#include <variant>

namespace zorblent {

using PreferenceValue = std::variant<int, float>;
// Why a value may not be stored under a key (the game's ranges and types), or null when it may.
using PreferenceValueRule = const char* (*)(std::string_view key, const PreferenceValue& value);

class PreferencesStore {
public:
    virtual ~PreferencesStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // Makes every write durable. Returns false when that failed; nothing is lost from memory.
    virtual bool Flush() = 0;
};

}  // namespace zorblent
