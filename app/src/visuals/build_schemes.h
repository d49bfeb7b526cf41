#pragma once

#include "app/src/visuals/visual_scheme.h"

#include <memory>
#include <vector>

// Six new schemes, each with a freshly seeded generator, in the order of the
// scheme selector: aurora, nebula, particles, ripples, starfall, rays.
std::vector<std::unique_ptr<VisualScheme>> buildSchemes();
