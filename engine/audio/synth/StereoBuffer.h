// Two channels of samples being made, plain floats that the renderers add into. A buffer covers a
// window of the song, `Origin()` onwards: a song is made a few seconds at a time, and each note
// renders only as far as the window reaches (from its own start, so that it sounds the same in
// every window it spans).
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zorblent::synth {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(std::int64_t frames = 0)
        : left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames)) {}
    std::int64_t Frames() const { return static_cast<std::int64_t>(left.size()); }
    std::int64_t Origin() const { return m_origin; }
    std::int64_t End() const { return m_origin + Frames(); }
    // Covers `frames` from `origin` on, silent; within the capacity it allocates nothing.
    void Reset(std::int64_t origin, std::int64_t frames) {
        m_origin = origin;
        left.assign(static_cast<std::size_t>(frames), 0.0f);
        right.assign(static_cast<std::size_t>(frames), 0.0f);
    }
    void Add(std::int64_t frame, float l, float r) {
        const std::int64_t i = frame - m_origin;
        if (i < 0 || i >= Frames()) return;
        left[static_cast<std::size_t>(i)] += l;
        right[static_cast<std::size_t>(i)] += r;
    }
    // How many of `count` frames from `first` a renderer must make for this window: none when they
    // all fall outside it, else up to its end.
    std::int64_t FramesToRender(std::int64_t first, std::int64_t count) const {
        if (count <= 0 || first >= End() || first + count <= m_origin) return 0;
        return std::min(count, End() - first);
    }

private:
    std::int64_t m_origin = 0;
};

// Gains of a position in the stereo field (-1 left .. 1 right) at constant power.
struct PanGains {
    float left;
    float right;
};
PanGains Pan(float pan);

}  // namespace zorblent::synth
