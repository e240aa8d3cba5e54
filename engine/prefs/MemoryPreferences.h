// A preferences store held in memory: the headless host's store, and the in-memory side of the
// file-backed store. Lookups by string_view never allocate; only a new key does.
#pragma once

#include <map>
#include <string>
#include <variant>

#include "platform/Preferences.h"

namespace zorblent {

class MemoryPreferences : public PreferencesStore {
public:
    using Value = PreferenceValue;

    int GetInt(std::string_view key, int defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    bool Flush() override;

    const std::map<std::string, Value, std::less<>>& Values() const { return m_values; }
    void Clear() { m_values.clear(); }
    int FlushCount() const { return m_flushCount; }
    // A store whose saving fails (a full disk, a folder that refuses), for the headless world.
    void SetFlushFails(bool fails) { m_flushFails = fails; }

protected:
    std::map<std::string, Value, std::less<>> m_values;
    int m_flushCount = 0;
    bool m_flushFails = false;

private:
    void Set(std::string_view key, Value value);
};

}  // namespace zorblent
