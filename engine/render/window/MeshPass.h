#pragma once
// The lit meshes of a DrawList and their ground shadows, from uploaded buffers. The view
// matrix is loaded in GL_MODELVIEW and lighting, fog and the vertex array are set up.
#include "engine/core/Math.h"

namespace ish::gl {

struct Painter;

// Which surfaces a call draws: those that need blending with what is behind them (see-through
// colours, textures) are drawn after the sky, so they show it through their clear parts.
enum class Surfaces { Solid, Blended };

// The opaque items' sub-meshes of one kind, in tree order.
void DrawOpaque(Painter& p, Surfaces which);
// The see-through items, in tree order, blended.
void DrawSeeThrough(Painter& p);
// Each caster flattened along the sunlight onto the ground (y = 0) and drawn dark once per
// pixel (the stencil keeps overlapping shadows from darkening twice).
void DrawShadows(Painter& p, Vec3 travel, float strength);

}  // namespace ish::gl
