#pragma once

namespace probe {

/// Builds a still arena of primitives (floor, walls, capsules, balls) under a sky, a sun and a portrait
/// camera: the same scene for the page and for the desktop's offscreen renderer, to compare their pixels.
void BuildProbeScene();

}  // namespace probe
