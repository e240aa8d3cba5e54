// Two channels of samples being made, plain floats that the renderers add into.
#pragma once

#include <cstdint>
#include <vector>

namespace zorblent::synth {

struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    explicit StereoBuffer(std::int64_t frames = 0)
        : left(static_cast<std::size_t>(frames)), right(static_cast<std::size_t>(frames)) {}
    std::int64_t Frames() const { return static_cast<std::int64_t>(left.size()); }
    void Add(std::int64_t frame, float l, float r) {
        if (frame < 0 || frame >= Frames()) return;
        left[static_cast<std::size_t>(frame)] += l;
        right[static_cast<std::size_t>(frame)] += r;
    }
};

// Gains of a position in the stereo field (-1 left .. 1 right) at constant power.
struct PanGains {
    float left;
    float right;
};
PanGains Pan(float pan);

}  // namespace zorblent::synth
