/*
 * Refills the lists of drawable components and picks the camera in a single walk over the objects.
 * The pointers are borrowed, so Run must be called again once the scene's objects change.
 */
#include "engine/render/window/SceneScan.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"

namespace ish::gl {

void SceneScan::Run(const Engine& e) {
  meshes.clear();
  lines.clear();
  particles.clear();
  canvases.clear();
  camera = nullptr;
  Camera* view = nullptr;
  e.ForEachObject([&](GameObject& g) {
    if (!g.activeInHierarchy()) return;
    for (const auto& c : g.components()) {
      Component* comp = c.get();
      if (auto* m = dynamic_cast<MeshRenderer*>(comp)) meshes.push_back(m);
      else if (auto* l = dynamic_cast<LineRenderer*>(comp)) lines.push_back(l);
      else if (auto* p = dynamic_cast<ParticleSystem*>(comp)) particles.push_back(p);
      else if (auto* cv = dynamic_cast<Canvas*>(comp)) canvases.push_back(cv);
      else if (auto* cam = dynamic_cast<Camera*>(comp)) {
        // The best camera so far is passed along, null at first. Disabled cameras are dropped
        // here, whereas disabled components still enter the lists.
        if (cam->enabled() && Camera::Covers(*cam, view)) view = cam;
      }
    }
  });
  camera = view;
}

}  // namespace ish::gl
