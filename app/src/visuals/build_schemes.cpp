/*
 * Builds the scheme list by creating one new instance of each of the six scheme types and
 * returning them as owning pointers.
 */
#include "app/src/visuals/build_schemes.h"

#include "app/src/visuals/aurora_ribbons_scheme.h"
#include "app/src/visuals/breathing_nebula_scheme.h"
#include "app/src/visuals/drift_particles_scheme.h"
#include "app/src/visuals/light_rays_scheme.h"
#include "app/src/visuals/ripple_rings_scheme.h"
#include "app/src/visuals/starfall_scheme.h"

// The push order is the vector's order, which the header lists. Each call creates fresh instances,
// so a scheme holding a generator, such as the particles, starts again from its seed.
std::vector<std::unique_ptr<VisualScheme>> buildSchemes() {
  std::vector<std::unique_ptr<VisualScheme>> schemes;
  schemes.push_back(std::make_unique<AuroraRibbonsScheme>());
  schemes.push_back(std::make_unique<BreathingNebulaScheme>());
  schemes.push_back(std::make_unique<DriftParticlesScheme>());
  schemes.push_back(std::make_unique<RippleRingsScheme>());
  schemes.push_back(std::make_unique<StarfallScheme>());
  schemes.push_back(std::make_unique<LightRaysScheme>());
  return schemes;
}
