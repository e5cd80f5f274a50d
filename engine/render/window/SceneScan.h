#pragma once
// Everything the window draws, found in one walk over the live objects instead of one search
// per kind: per kind what FindObjectsOfType gives (active objects, tree order), and the camera
// to draw from (the deepest enabled camera, which covers the rest; at equal depth the main
// camera: a cut-scene's camera draws over the player's, and a splash screen's is often untagged).
#include <vector>

namespace ish {
class Camera;
class Canvas;
class Engine;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
}  // namespace ish

namespace ish::gl {

struct SceneScan {
  std::vector<MeshRenderer*> meshes;
  std::vector<LineRenderer*> lines;
  std::vector<ParticleSystem*> particles;
  std::vector<Canvas*> canvases;
  Camera* camera = nullptr;

  void Run(const Engine& e);
};

}  // namespace ish::gl
