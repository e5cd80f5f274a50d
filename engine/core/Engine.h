#pragma once
// The engine: object table, scenes, time, scheduler, modules, and the frame loop. Everything
// a component needs is reached from its object (`engine()`), never from a global.
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Module.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace ish {

struct EngineConfig {
  uint64_t seed = 1;
  float frameDt = 1.0f / 60.0f;  ///< real seconds per headless frame
  bool echoLog = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig cfg = {});
  ~Engine();
  Engine(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  MainThreadQueue& mainThread() { return mainThread_; }
  Scheduler& scheduler() { return scheduler_; }
  ObjectTable& objects() { return objects_; }
  const EngineConfig& config() const { return cfg_; }

  template <class M, class... A>
  M& AddModule(A&&... args) {
    auto m = std::make_unique<M>(std::forward<A>(args)...);
    M& ref = *m;
    const size_t slot = ModuleSlot<M>();
    if (moduleSlots_.size() <= slot) moduleSlots_.resize(slot + 1, nullptr);
    moduleSlots_[slot] = m.get();
    // Only the modules whose type has a frame hook are called for it.
    if constexpr (!std::is_same_v<decltype(&M::FixedStep), decltype(&Module::FixedStep)>) hooked_[0].push_back(m.get());
    if constexpr (!std::is_same_v<decltype(&M::Render), decltype(&Module::Render)>) hooked_[1].push_back(m.get());
    if constexpr (!std::is_same_v<decltype(&M::EndFrame), decltype(&Module::EndFrame)>) hooked_[2].push_back(m.get());
    modules_.push_back(std::move(m));
    return ref;
  }
  // Asked many times a frame (every cast asks for the physics module): one index, no hashing.
  template <class M>
  M* GetModule() const {
    const size_t slot = ModuleSlot<M>();
    return slot < moduleSlots_.size() ? static_cast<M*>(moduleSlots_[slot]) : nullptr;
  }
  // Per-engine state made on first use by code that may run inside a frame (a library read
  // when none was added, a lookup cache): kept apart from the modules, whose list the frame
  // walks, and freed with the engine, so no process-wide table outlives or mixes engines.
  // Found by a slot per type, as modules are (some are asked for many times a step).
  template <class T, class Make>
  T& Owned(Make&& make) {
    const size_t slot = OwnedSlot<T>();
    if (slot >= owned_.size() || !owned_[slot]) {
      std::shared_ptr<T> made = make();  // may ask for other owned state: index again after
      if (owned_.size() <= slot) owned_.resize(slot + 1);
      if (!owned_[slot]) owned_[slot] = std::move(made);
    }
    return *static_cast<T*>(owned_[slot].get());
  }
  template <class T>
  T& Owned() {
    return Owned<T>([] { return std::make_shared<T>(); });
  }

  // ---- the loop ----
  void Frame();              // one frame of the configured real length
  void Frame(float realDt);  // one frame of a given real length
  void Step(int frames);
  // Runs frames until `seconds` of game time passed. False (nothing run) at time scale 0.
  bool AdvanceGameSeconds(double seconds);
  void AdvanceRealSeconds(double seconds);
  bool inFrame() const { return inFrame_; }

  // ---- objects ----
  // Made in the active scene (or under `parent`), active, and enabled at once.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  GameObject* CreateObjectIn(Scene& scene, std::string name, GameObject* parent = nullptr);
  // Deep copy of a template or a live object; references inside the copy point to the copy.
  GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
  GameObject* Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  void Destroy(GameObject* obj, double delaySeconds = 0);
  void Destroy(Component* c, double delaySeconds = 0);
  void DontDestroyOnLoad(GameObject* obj);

  // Lookups over every live scene (persistent objects included).
  GameObject* FindPath(const std::string& path) const;  // "/A/B[1]/C"
  GameObject* Find(const std::string& nameOrPath) const; // active objects only, like a player sees
  std::vector<GameObject*> FindAllNamed(const std::string& name) const;  // inactive included
  GameObject* FindWithTag(const std::string& tag) const;                 // active only
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    auto visit = [&](GameObject& g) {
      if (!found) found = g.GetComponent<T>();
    };
    if (includeInactive) Walk(visit);
    else WalkActive(visit);
    return found;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    auto visit = [&](GameObject& g) {
      for (T* t : g.GetComponents<T>()) out.push_back(t);
    };
    if (includeInactive) Walk(visit);
    else WalkActive(visit);
    return out;
  }
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;
  // Every object of the live scenes, then the persistent one, in tree order (parents first).
  template <class F>
  void Walk(F& fn) const;
  // The same, but only objects active in the hierarchy: an inactive object's subtree is
  // skipped whole (pools and templates hold most of a scene's objects, switched off).
  template <class F>
  void WalkActive(F& fn) const;

  // ---- scenes ----
  void SetSceneLoader(SceneLoader loader) { loader_ = std::move(loader); }
  void SetBuildList(std::vector<std::string> names) { buildList_ = std::move(names); }
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Switches at the end of this frame. An unknown scene is a logged error; play goes on.
  void LoadScene(const std::string& name);
  void LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  // Loads at once, outside any frame (start-up, the console, tests). Empty string on success.
  std::string LoadSceneNow(const std::string& name);
  Scene* activeScene() const { return active_; }
  Scene& persistentScene() { return *persistent_; }
  Scene& assets() { return *assets_; }
  std::vector<Scene*> liveScenes() const;
  std::vector<std::string> loadedSceneNames() const { return loadedHistory_; }
  // Current frame index for "has a frame passed since": frames completed, minus one outside
  // a frame, so work done between frames counts as done in the last frame.
  int64_t frameIndex() const { return static_cast<int64_t>(time_.frameCount) - (inFrame_ ? 0 : 1); }

  // ---- global state ----
  float audioListenerVolume = 1.0f;  ///< 0..1, every source not told to ignore it
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // ---- engine internals used by GameObject / Component ----
  void RefreshActive(GameObject& obj);
  void RegisterComponent(Component& c);
  void RefreshComponent(Component& c);
  bool IsDoomed(const Component* c) const;
  // Whether the object is to be destroyed follows its parent after a move.
  void RefreshDoomed(GameObject& obj);
  // Changes whenever a component joins or leaves an object, an object changes parent or is
  // destroyed, so answers found by walking up the tree (or pointers to objects) can be kept
  // until it changes.
  uint64_t treeVersion() const { return treeVersion_; }
  void TreeChanged() { ++treeVersion_; }
  // Changes whenever the objects active in the hierarchy with a watched tag, or the tree order,
  // may have changed, so a list gathered by those tags can be kept until it does. Writes to a
  // tag are counted by Tag::changes(); objects of other tags coming and going (shots, sparks)
  // are not counted at all.
  uint64_t taggedVersion() const { return taggedVersion_; }
  void OrderChanged() { ++taggedVersion_; }
  // A tag some list is gathered by ("Untagged" never counts): watched from then on.
  void WatchTag(const std::string& tag);

 private:
  // A number per module type, the same in every engine of the process (types, not engines).
  static size_t NextModuleSlot();
  template <class M>
  static size_t ModuleSlot() {
    static const size_t slot = NextModuleSlot();
    return slot;
  }
  static size_t NextOwnedSlot();
  template <class T>
  static size_t OwnedSlot() {
    static const size_t slot = NextOwnedSlot();
    return slot;
  }
  template <bool ActiveOnly, class F>
  void WalkTrees(F& fn) const;
  struct PendingDestroy {
    Ref<GameObject> obj;
    Ref<Component> comp;
    double due;
  };
  struct PendingLoad {
    std::string name;
    std::shared_ptr<AsyncOperation> op;  // null for a plain load
    bool prepared = false;
    std::unique_ptr<Scene> staged;
  };

  void RunFixedSteps();
  void RunStarts();
  template <class F>
  void RunPhase(int phase, F&& call);
  void CompactPhase(int phase);
  friend class Component;  // SetUpdating
  void MarkRunnable(const Component& c);
  void RunDestructions();
  void RunSceneSwitch();
  void DestroyNow(GameObject& obj);
  void DestroyComponentNow(Component& c);
  void Teardown(GameObject& obj);
  void UnloadScene(Scene& s);
  std::string Prepare(const std::string& name, std::unique_ptr<Scene>& out);
  void Activate(std::unique_ptr<Scene> staged);

 public:
  // Frees a scene that was built but never activated (a failed or abandoned load).
  void DiscardStaging(Scene& s);

 private:
  void MarkDoomed(GameObject& obj);
  void TeardownChildren(GameObject& g);
  GameObject* CopyTree(GameObject& src, Scene& scene, GameObject* parent,
                       std::unordered_map<Object*, Object*>& map);
  GameObject* CopyDetached(GameObject& original, Transform* parent);
  std::string NameForBuildIndex(int i) const;

  EngineConfig cfg_;
  Time time_;
  Log log_;
  Random random_;
  MainThreadQueue mainThread_;
  ObjectTable& objects_ = ObjectTable::Create();
  Scheduler scheduler_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<Module*> hooked_[3];  // with their own FixedStep, Render, EndFrame; in the order added
  // Indexed by ModuleSlot<M>(): the module of exactly that type, or null.
  std::vector<Module*> moduleSlots_;
  std::vector<std::shared_ptr<void>> owned_;  // indexed by OwnedSlot<T>()

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  Scene* assets_ = nullptr;
  SceneLoader loader_;
  std::vector<std::string> buildList_;
  std::vector<std::string> loadedHistory_;
  std::vector<PendingLoad> pendingLoads_;

  // Per-phase lists: 0 FixedUpdate, 1 Update, 2 LateUpdate.
  std::vector<Component*> phase_[3];
  // A bit beside each listed component (64 to a word): started, enabled and not doomed (and for
  // Update, updating), so the pass skips the others without reaching into them. Kept by
  // MarkRunnable at every change of any.
  std::vector<uint64_t> phaseRunnable_[3];
  bool phaseDirty_[3] = {false, false, false};
  std::vector<Ref<Component>> pendingStart_;
  std::vector<PendingDestroy> pendingDestroy_;
  bool inFrame_ = false;
  bool quitRequested_ = false;
  uint64_t treeVersion_ = 0;
  uint64_t taggedVersion_ = 0;
  std::vector<std::string> watchedTags_;
  bool Watched(const Tag& t) const;
  bool shuttingDown_ = false;
};

// One plain recursion: lookups run in per-frame code.
template <bool ActiveOnly, class F>
void Engine::WalkTrees(F& fn) const {
  struct Rec {
    static void Go(GameObject& g, F& f) {
      if (ActiveOnly && !g.activeInHierarchy_) return;
      f(g);
      for (auto& c : g.children_) Go(*c, f);
    }
  };
  auto scene = [&](const Scene& s) {
    for (auto& r : s.roots_) Rec::Go(*r, fn);
  };
  for (auto& s : scenes_)
    if (s->kind() == SceneKind::Normal) scene(*s);
  scene(*persistent_);
}

template <class F>
void Engine::Walk(F& fn) const {
  WalkTrees<false>(fn);
}

template <class F>
void Engine::WalkActive(F& fn) const {
  WalkTrees<true>(fn);
}

}  // namespace ish
