/*
 * Wraps each inner source on its first lookup and writes the wrapper's index into a ring whenever
 * it plays, so names are resolved from indices later.
 */
#include "hosts/headless/SoundLog.h"

#include <algorithm>

namespace zorblent {

AudioSource* SoundLog::FindSource(std::string_view name) {
    for (const auto& s : m_sources)
        if (s->Name() == name) return s.get();
    AudioSource* inner = m_inner->FindSource(name);
    if (inner == nullptr) return nullptr;
    const int index = static_cast<int>(m_sources.size());
    m_sources.push_back(std::make_unique<Source>(*this, index, std::string(name), *inner));
    return m_sources.back().get();
}

void SoundLog::SetInner(Audio& inner) {
    m_inner = &inner;
    m_sources.clear();
    std::fill(m_ring.begin(), m_ring.end(), -1);
}

std::string_view SoundLog::PlayedName(std::uint64_t index) const {
    // The first test keeps the subtraction from wrapping. After 5000 plays, indices 904 to 4999
    // are still held, and 903 gives an empty name.
    if (index >= m_playCount || m_playCount - index > static_cast<std::uint64_t>(kKept)) return "";
    const int source = m_ring[static_cast<std::size_t>(index % kKept)];
    if (source < 0 || source >= static_cast<int>(m_sources.size())) return "";
    return m_sources[static_cast<std::size_t>(source)]->Name();
}

void SoundLog::Source::Play() {
    m_log.m_ring[static_cast<std::size_t>(m_log.m_playCount % kKept)] = m_index;
    ++m_log.m_playCount;
    m_inner.Play();
}

}  // namespace zorblent
