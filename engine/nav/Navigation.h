#pragma once
// The navigation module: bakes a walkable mesh from the scene's static colliders when a scene
// loads (again when obstacles change), and answers path queries.
//   auto* nav = engine().GetModule<Navigation>();
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Module.h"

class dtNavMesh;

namespace ish {

class Engine;
class NavMeshObstacle;

struct NavBakeSettings {
  float cellSize = 0.3f;      ///< metres
  float cellHeight = 0.2f;    ///< metres
  float agentHeight = 2.0f;   ///< metres
  float agentRadius = 0.5f;   ///< metres
  float agentMaxClimb = 0.4f; ///< step height, metres
  float agentMaxSlope = 45.0f;  ///< degrees
};

class Navigation : public Module {
 public:
  explicit Navigation(Engine& engine);
  ~Navigation() override;

  NavBakeSettings settings;
  // Where bakes are kept between runs, keyed by what they were baked from (empty: in memory
  // only). A damaged or foreign file there is ignored and baked again.
  std::filesystem::path cacheDir;

  // Corners from start to end, the start first; empty when either end is off the mesh or no
  // route joins them.
  std::vector<Vec3> CalculatePath(Vec3 from, Vec3 to);
  // Like CalculatePath, but when the end cannot be reached the corners lead to the reachable
  // point nearest to it (agents chasing a target they cannot reach go as close as they can).
  std::vector<Vec3> CalculatePartialPath(Vec3 from, Vec3 to);
  // The same into `corners` (emptied first, its storage kept): callers that ask again and
  // again allocate nothing once it has grown. True when there is a path.
  bool CalculatePath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  bool CalculatePartialPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners);
  // Nearest point of the mesh within maxDistance of p.
  bool SamplePosition(Vec3 p, Vec3& hit, float maxDistance);
  bool hasMesh() const;
  // The Detour mesh in use (null without one), for side-by-side measurements.
  dtNavMesh* detourMesh() const;
  // Bakes from the live scenes now (done by itself when a scene loads or an obstacle changes).
  void Bake(Engine& engine);
  // Enabled obstacles; the mesh is rebaked before the next query when one comes, goes or moves.
  void AddObstacle(NavMeshObstacle& o);
  void RemoveObstacle(NavMeshObstacle& o);
  void MarkDirty() { dirty_ = true; }
  int bakeCount() const { return bakeCount_; }  ///< bakes that ran (cache hits excluded)
  double lastBakeSeconds() const { return lastBakeSeconds_; }  ///< how long the last bake that ran took
  // Bakes are shared by every engine of the process; a measurement of a cold start clears them.
  static void ForgetProcessBakes();
  int generation() const { return generation_; }  ///< changes whenever another mesh is in use

  void SceneLoaded(Engine& engine, Scene& scene) override;

 private:
  void EnsureBaked();
  float FloorReach() const { return settings.cellHeight * 3; }
  void Path(Vec3 from, Vec3 to, bool partial, std::vector<Vec3>& out);
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  bool dirty_ = false;
  int bakeCount_ = 0;
  double lastBakeSeconds_ = 0;
  int generation_ = 0;
};

}  // namespace ish
