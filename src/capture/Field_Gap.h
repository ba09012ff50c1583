#pragma once

#include <cstdint>

// The second field of an interlaced frame was taken this much after the first, the first
// being the frame's capture tick.
inline constexpr std::int32_t field_gap_ms = 20;
