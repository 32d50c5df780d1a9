#pragma once

#include <cstdint>
#include <random>

namespace Vellum::Platform {

// The engine's seedable random source.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed = 0x5EED) { setSeed(seed); }

    void setSeed(std::uint64_t seed) { engine_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

    // Uniform in the closed range [min, max].
    float range(float min, float max) {
        if (max < min) std::swap(min, max);
        const double unit = static_cast<double>(engine_()) / static_cast<double>(std::mt19937::max());
        return static_cast<float>(min + (max - min) * unit);
    }

    // Uniform in the half-open range [min, max); gives min when the range is empty.
    int range(int min, int max) {
        if (max <= min) return min;
        std::uniform_int_distribution<int> dist(min, max - 1);
        return dist(engine_);
    }

    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

// Shorthands for the running engine's random source.
namespace Random {
float Range(float min, float max);
int Range(int min, int max);
}  // namespace Random

}  // namespace Vellum::Platform
