#pragma once
// The meshes one camera draws this frame, gathered without any GL so it can be checked
// headless: what is in view (opaque ones first, then see-through ones in tree order, as they
// must cover what is behind them), and the shadow casters whose shadow can reach the view.
// Mesh bounds are worked out once per mesh, not per frame.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Matrix4x4.h"
#include "engine/render/Mesh.h"
#include "engine/render/window/Frustum.h"
#include "engine/render/window/MeshStamp.h"

namespace ish {
class Camera;
class Engine;
class MeshRenderer;
}  // namespace ish

namespace ish::gl {

struct DrawItem {
  MeshRenderer* renderer = nullptr;
  MeshPtr mesh;
  Matrix4x4 world;
  Aabb bounds;             ///< world space
  bool mirrored = false;   ///< negative scale: faces turn inside out
  bool closed = false;     ///< a built-in solid: its back faces are never seen
  bool seeThrough = false;
  bool inView = false;
};

class DrawList {
 public:
  // From the active renderers in tree order. `travel`: the sunlight's direction; shadows are
  // gathered only when `shadows`.
  void Collect(const std::vector<MeshRenderer*>& renderers, const Camera& cam, float aspect, Vec3 travel, bool shadows);

  const std::vector<DrawItem>& items() const { return items_; }
  // Indices into items(): drawn opaque (tree order), drawn see-through (tree order).
  const std::vector<size_t>& opaque() const { return opaque_; }
  const std::vector<size_t>& seeThrough() const { return seeThrough_; }
  const std::vector<size_t>& shadowCasters() const { return casters_; }
  // Renderers left out this frame because neither they nor their shadow are in view.
  size_t culled() const { return culled_; }

 private:
  struct KnownBounds {
    MeshStamp stamp;
    Aabb local;
  };
  const Aabb& LocalBounds(const MeshPtr& mesh);

  std::vector<DrawItem> items_;
  std::vector<size_t> opaque_, seeThrough_, casters_;
  size_t culled_ = 0;
  std::unordered_map<const Mesh*, KnownBounds> bounds_;
};

}  // namespace ish::gl
