#pragma once
// Layers: 32 numbered layers, each with an optional name the game gives it, and masks with one
// bit per layer. Which layers collide with which is the physics module's layer-collision matrix.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace eng {

constexpr int kLayerCount = 32;

struct LayerMask {
    std::uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(std::uint32_t v) : value(v) {}  // NOLINT: a mask is its bits
    constexpr operator std::uint32_t() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < kLayerCount && (value & (1u << static_cast<unsigned>(layer))) != 0;
    }
    static constexpr LayerMask Of(int layer) {
        return (layer >= 0 && layer < kLayerCount) ? LayerMask(1u << static_cast<unsigned>(layer)) : LayerMask(0u);
    }

    // Name table of the current engine's physics module; -1 / "" when unknown.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing (and are logged).
    static LayerMask GetMask(std::initializer_list<std::string> names);
};

constexpr LayerMask kAllLayers{0xFFFFFFFFu};

}  // namespace eng
