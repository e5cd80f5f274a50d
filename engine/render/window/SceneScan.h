#pragma once
// Everything the window draws, found in one walk over the live objects instead of one search
// per kind: per kind what FindObjectsOfType gives (active objects, tree order), and the camera
// to draw from (Camera::main, else the deepest enabled camera: a splash screen's camera is
// often untagged).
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
