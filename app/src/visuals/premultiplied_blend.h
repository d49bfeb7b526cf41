#pragma once

#include <cstdint>

// Source-over of a row of premultiplied ARGB pixels onto another (ARGB32
// premultiplied, or RGB32, whose alpha stays 255), rounded as QPainter rounds
// x·a/255. Transparent source pixels leave the target as it was.
void blendOver(std::uint32_t* target, const std::uint32_t* source, int count);
