/*
 * Holds one value per key, an int or a float by whichever setter wrote last. The getters answer
 * only for the type held, so after SetFloat on an int key GetInt returns its default while HasKey
 * still says true. Flush saves nothing here: it counts the call and reports the outcome chosen by
 * m_flushFails.
 */
#include "engine/prefs/MemoryPreferences.h"

namespace zorblent {

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;  // a float under an int key reads as absent, as a typed store does
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

void MemoryPreferences::Set(std::string_view key, Value value) {
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = value;
    } else {
        m_values.emplace(std::string(key), value);
    }
}

void MemoryPreferences::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void MemoryPreferences::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
bool MemoryPreferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = m_values.find(key);
    // Deleting a missing key does nothing; erasing the end iterator would be undefined.
    if (it != m_values.end()) m_values.erase(it);
}

bool MemoryPreferences::Flush() {
    ++m_flushCount;
    return !m_flushFails;
}

}  // namespace zorblent
