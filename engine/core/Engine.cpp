/*
 * Drives the game frame by frame and owns the scenes, objects and modules it runs on. Components
 * sit in one list per phase, with a bit beside each that says whether it may be called; changes of
 * activity, enabling and destruction all end in updating that bit. Destroy and scene loads are
 * queued and take effect near the end of the frame, after the phases have walked their lists. A
 * new scene is built in staging, where no hook runs, and replaces the old one once it is complete.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <exception>

#include "engine/core/ObjectPath.h"
#include "engine/core/Reflection.h"

namespace ish {

namespace {
// Runs one hook; an exception is logged and never crosses the frame.
template <class F>
void Guard(Engine& e, Component& c, const char* what, F&& f) {
  // A hook that throws is not tried again: the callers set awoken_, started_ or notifiedEnabled_
  // before they call it.
  try {
    f();
  } catch (const std::exception& ex) {
    e.log().Error("{}: {} on {} failed: {}", what, c.typeName(), c.gameObject()->Path(), ex.what());
  }
}
}  // namespace

Engine::Engine(EngineConfig cfg) : cfg_(cfg), random_(cfg.seed), scheduler_(*this) {
  log_.SetEcho(cfg.echoLog);
  // Written as a negated comparison so that a NaN frame time is replaced as well.
  if (!(cfg_.frameDt <= time_.maximumDeltaTime)) {
    // Game time never takes more than the cap from a frame; a longer headless frame would let
    // game time fall behind real time unseen.
    log_.Warn("frame time {} s is above the longest frame counted ({} s); using {} s", cfg_.frameDt,
              time_.maximumDeltaTime, time_.maximumDeltaTime);
    cfg_.frameDt = time_.maximumDeltaTime;
  }
  // The persistent and asset scenes last as long as the engine; Activate replaces scenes of kind
  // Normal and leaves these two alone.
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", SceneKind::Persistent));
  persistent_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Assets", SceneKind::Assets));
  assets_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled", SceneKind::Normal));
  active_ = scenes_.back().get();
}

Engine::~Engine() {
  shuttingDown_ = true;
  // Objects go first, while the modules and the scheduler their OnDisable and OnDestroy hooks may
  // use still exist.
  for (auto& s : scenes_) UnloadScene(*s);
  for (auto& p : pendingLoads_)
    if (p.staged) DiscardStaging(*p.staged);
  pendingLoads_.clear();
  scenes_.clear();
  // Last added first, each gone from the index before it goes, so a module that asks for
  // another while it shuts down finds it alive or not at all.
  for (auto& h : hooked_) h.clear();
  while (!modules_.empty()) {
    std::unique_ptr<Module> m = std::move(modules_.back());
    modules_.pop_back();
    std::replace(moduleSlots_.begin(), moduleSlots_.end(), static_cast<Module*>(m.get()), static_cast<Module*>(nullptr));
    m.reset();
  }
  owned_.clear();
  objects_.Retire();
}

size_t Engine::NextModuleSlot() {
  // One counter for the whole process. Atomic, so two threads cannot get the same slot; relaxed is
  // enough because the number orders nothing else.
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

size_t Engine::NextOwnedSlot() {
  static std::atomic<size_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// ---- the loop ----------------------------------------------------------------------

void Engine::Frame() { Frame(cfg_.frameDt); }

void Engine::Frame(float realDt) {
  inFrame_ = true;
  time_.unscaledDeltaTime = realDt;
  time_.unscaledTime += realDt;
  // The cap applies before the scale: with a cap of 0.1 and a scale of 0.5, a real frame of 0.5 s
  // adds 0.05 s of game time but 0.5 s of unscaled time.
  time_.deltaTime = std::min(realDt, time_.maximumDeltaTime) * time_.timeScale;
  time_.time += time_.deltaTime;

  mainThread_.Drain();                                         // 1
  RunFixedSteps();                                             // 2
  RunStarts();                                                 // 3
  RunPhase(1, [](Component& c) { c.Update(); });               // 4
  scheduler_.ResumeFrameWaits();                               // 5
  scheduler_.RunDueInvokes();
  RunPhase(2, [](Component& c) { c.LateUpdate(); });           // 6
  // hooked_ holds the modules by hook: 0 for FixedStep, 1 for Render, 2 for EndFrame.
  for (Module* m : hooked_[1]) m->Render(*this);               // 7
  scheduler_.ResumeEndOfFrameWaits();                          // 8
  RunDestructions();                                           // 9
  // Comes after the phases, because unloading frees components their lists point to.
  RunSceneSwitch();                                            // 10
  for (Module* m : hooked_[2]) m->EndFrame(*this);             // 11

  ++time_.frameCount;
  inFrame_ = false;
}

void Engine::Step(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Frame();
}

bool Engine::AdvanceGameSeconds(double seconds) {
  // With game time standing still the target would never be reached. A scale set to 0 during the
  // run, or a quit, ends the loop early and still returns true.
  if (time_.timeScale <= 0) return false;
  // The slack keeps a sum that rounding left a hair short of the target from costing another
  // frame.
  double target = time_.time + seconds - 1e-9;
  while (time_.time < target && !quitRequested_ && time_.timeScale > 0) Frame();
  return true;
}

void Engine::AdvanceRealSeconds(double seconds) {
  double target = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < target && !quitRequested_) Frame();
}

void Engine::RunFixedSteps() {
  // Kept to be put back after each step. With fixedTime at 0.10, a step of 0.02 and the frame at
  // 0.15, steps run at 0.12 and 0.14; the remaining 0.01 is owed to later frames.
  const float frameDelta = time_.deltaTime;
  const double frameTime = time_.time;
  // Inside a step the clock reads the step's own time, so steps of one long frame differ.
  while (time_.fixedTime + time_.fixedDeltaTime <= frameTime + 1e-9) {
    time_.fixedTime += time_.fixedDeltaTime;
    time_.time = time_.fixedTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    RunPhase(0, [](Component& c) { c.FixedUpdate(); });
    // Modules step after every FixedUpdate of this step, so they see what those changed, and
    // before the routines that wait for a step.
    for (Module* m : hooked_[0]) m->FixedStep(*this);
    scheduler_.ResumeFixedStepWaits();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
    time_.time = frameTime;
  }
}

void Engine::RunStarts() {
  std::vector<Ref<Component>> batch;
  // Taken whole, so components enabled by a Start below queue for the next frame instead of
  // growing the list being walked.
  batch.swap(pendingStart_);
  std::vector<Ref<Component>> keep;
  const int64_t now = frameIndex();
  for (auto& r : batch) {
    Component* c = r.get();
    // A component disabled before its Start is dropped here; RefreshComponent queues it again when
    // it is enabled. One queued twice is caught by started_.
    if (!c || c->started_ || c->destroying_ || !c->notifiedEnabled_ || c->destroyAsked()) continue;
    // A component born in frame 7 is kept while now is 7 and starts once now is 8.
    if (c->bornFrame_ >= now) {
      keep.push_back(r);
      continue;
    }
    // Set before MarkRunnable, which reads it, so the component can get its Update in this same
    // frame.
    c->started_ = true;
    MarkRunnable(*c);
    Guard(*this, *c, "Start", [&] { c->Start(); });
  }
  pendingStart_.insert(pendingStart_.end(), keep.begin(), keep.end());
}

namespace {
void SetBit(std::vector<uint64_t>& bits, size_t i, bool on) {
  // Index 70 is bit 6 of word 1. The vector must already reach that word; nothing here grows it.
  const uint64_t m = uint64_t{1} << (i % 64);
  if (on) bits[i / 64] |= m;
  else bits[i / 64] &= ~m;
}
bool GetBit(const std::vector<uint64_t>& bits, size_t i) { return (bits[i / 64] >> (i % 64)) & 1; }
}  // namespace

template <class F>
void Engine::RunPhase(int phase, F&& call) {
  // Held by reference and read by index, because a hook may add components and so move the list's
  // storage.
  auto& list = phase_[phase];
  const size_t n = list.size();
  static const char* names[3] = {"FixedUpdate", "Update", "LateUpdate"};
  const auto& runnable = phaseRunnable_[phase];
  // Started and enabled, a bit beside the list: most listed components sit in pools, off, and
  // are passed over 64 at a time. A call may switch later ones on or off (or add some past n),
  // so the rest of a word is read again after each call, as if each bit were read in its turn.
  for (size_t base = 0; base < n; base += 64) {
    // Masks off slots past n in the last word: with n 70 the second word keeps its low 6 bits. A
    // full word is handled apart, since shifting by 64 is undefined.
    const uint64_t inRange = n - base >= 64 ? ~uint64_t{0} : (uint64_t{1} << (n - base)) - 1;
    uint64_t word = runnable[base / 64] & inRange;
    while (word) {
      const int b = std::countr_zero(word);
      Component* c = list[base + static_cast<size_t>(b)];
      if (c) {  // a doomed one has its bit cleared (MarkRunnable)
        Guard(*this, *c, names[phase], [&] { call(*c); });
        word = runnable[base / 64] & inRange;
      }
      // Clears bit b and those below it, so the walk moves on even if the call left its own bit
      // set. Two shifts, because for b 63 a single one would be by 64.
      word &= ~uint64_t{0} << b << 1;
    }
  }
  CompactPhase(phase);
}

void Engine::CompactPhase(int phase) {
  if (!phaseDirty_[phase]) return;
  auto& list = phase_[phase];
  auto& runnable = phaseRunnable_[phase];
  size_t w = 0;
  // Closes the gaps left by destroyed components and keeps the order: A, null, C becomes A, C, and
  // C's index goes from 2 to 1. w never passes i, so no slot is overwritten before it is read.
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[i]->phaseIndex_[phase] = static_cast<uint32_t>(w);
    SetBit(runnable, w, GetBit(runnable, i));
    list[w++] = list[i];
  }
  list.resize(w);
  runnable.resize((w + 63) / 64);
  // A stale bit here would be inherited by the next component registered in that slot, which could
  // then be called before its Start.
  if (w % 64) runnable.back() &= (uint64_t{1} << (w % 64)) - 1;  // bits past the end stay clear
  phaseDirty_[phase] = false;
}

// ---- lifecycle ---------------------------------------------------------------------

void Engine::RegisterComponent(Component& c) {
  c.bornFrame_ = frameIndex();
  for (int p = 0; p < 3; ++p) {
    // Bits 1, 2 and 4 of the mask stand for phases 0, 1 and 2.
    if (c.phaseMask_ & (1u << p)) {
      c.phaseIndex_[p] = static_cast<uint32_t>(phase_[p].size());
      phase_[p].push_back(&c);
      // Adds a clear word when the list outgrows the bits: the 65th component brings the second
      // word.
      if (phase_[p].size() > phaseRunnable_[p].size() * 64) phaseRunnable_[p].push_back(0);
    }
  }
  // Last, because it may run Awake and OnEnable, and MarkRunnable needs the slots given above.
  RefreshComponent(c);
}

void Engine::MarkRunnable(const Component& c) {
  // Worked out afresh from the flags, so it has to be called after a change to one of them. The
  // component must have an owner and be registered.
  const bool on = c.started_ && c.notifiedEnabled_ && !c.doomed_ && !c.owner_->doomed_;
  // SetUpdating(false) holds back phase 1, Update, and leaves FixedUpdate and LateUpdate as they
  // are.
  for (int p = 0; p < 3; ++p)
    if (c.phaseMask_ & (1u << p)) SetBit(phaseRunnable_[p], c.phaseIndex_[p], on && !(p == 1 && c.updateOff_));
}

void Engine::RefreshComponent(Component& c) {
  if (c.destroying_ || c.destroyAsked()) return;  // a doomed component hears nothing more
  GameObject* g = c.owner_;
  // enabled_ is not asked here: a disabled component on an active object still gets its Awake.
  if (g->activeInHierarchy_ && !c.awoken_) {
    // Set first, so a refresh caused from inside Awake does not call it a second time.
    c.awoken_ = true;
    Ref<Component> self(&c);
    Guard(*this, c, "Awake", [&] { c.Awake(); });
    if (!self || c.destroyAsked()) return;  // it destroyed itself (a duplicate singleton)
  }
  // Read after Awake, which may have changed it: a component that disables itself there gets no
  // OnEnable.
  bool want = g->activeInHierarchy_ && c.enabled_ && c.awoken_ && !c.destroying_;
  if (want == c.notifiedEnabled_) return;
  // Recorded before the hook, so a SetEnabled(false) inside OnEnable is seen as a change and
  // brings its OnDisable.
  c.notifiedEnabled_ = want;
  MarkRunnable(c);
  if (want) {
    if (!c.started_) pendingStart_.emplace_back(&c);
    Guard(*this, c, "OnEnable", [&] { c.OnEnable(); });
  } else {
    Guard(*this, c, "OnDisable", [&] { c.OnDisable(); });
  }
}

// Activity changes of objects with a watched tag raise taggedVersion_. Untagged is refused and a
// repeated tag adds nothing.
void Engine::WatchTag(const std::string& tag) {
  if (tag == Tag::kUntagged || std::find(watchedTags_.begin(), watchedTags_.end(), tag) != watchedTags_.end()) return;
  watchedTags_.push_back(tag);
}

bool Engine::Watched(const Tag& t) const {
  if (watchedTags_.empty()) return false;
  const std::string& s = t.str();
  for (const std::string& w : watchedTags_)
    if (w == s) return true;
  return false;
}

void Engine::RefreshActive(GameObject& g) {
  // A root takes its activity from its scene, which is how objects in a staging scene stay asleep.
  bool parentActive = g.parent_ ? g.parent_->activeInHierarchy_ : (g.scene_ && g.scene_->live());
  bool now = g.activeSelf_ && parentActive && !g.destroying_;
  // Nothing changed for this object, so nothing changed for what hangs below it either.
  if (now == g.activeInHierarchy_) return;
  g.activeInHierarchy_ = now;
  if (Watched(g.tag)) ++taggedVersion_;
  if (!now)
    for (auto& c : g.components_) scheduler_.StopAll(*c);  // routines end with their object's activity
  // By index and with the size read each time, since a hook may add components.
  for (size_t i = 0; i < g.components_.size(); ++i) {
    RefreshComponent(*g.components_[i]);
    if (g.activeInHierarchy_ != now) return;  // a callback flipped it again and handled the rest
  }
  // Handles rather than pointers: a child's hooks may destroy a sibling or move it to another
  // parent, and such a child is passed over below.
  std::vector<Ref<GameObject>> kids;
  kids.reserve(g.children_.size());
  for (auto& ch : g.children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (GameObject* ch = k.get(); ch && ch->parent_ == &g) RefreshActive(*ch);
}

bool Engine::IsDoomed(const Component* c) const { return c->destroying_; }

// ---- objects -----------------------------------------------------------------------

GameObject* Engine::CreateObject(std::string name, GameObject* parent) {
  return CreateObjectIn(parent ? *parent->scene_ : *active_, std::move(name), parent);
}

GameObject* Engine::CreateObjectIn(Scene& scene, std::string name, GameObject* parent) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this));
  GameObject* raw = obj.get();
  raw->name = std::move(name);
  raw->scene_ = &scene;
  raw->parent_ = parent;
  // A child made under an object already asked to be destroyed is doomed with it and hears no
  // hooks.
  raw->doomed_ = parent && parent->doomed_;
  objects_.Register(raw);
  if (parent) parent->children_.push_back(std::move(obj));
  else scene.roots_.push_back(std::move(obj));
  RefreshActive(*raw);
  return raw;
}

GameObject* Engine::CopyTree(GameObject& src, Scene& scene, GameObject* parent,
                             std::unordered_map<Object*, Object*>& map) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(*this));
  GameObject* g = obj.get();
  g->name = src.name;
  g->tag = src.tag;
  g->layer = src.layer;
  g->activeSelf_ = src.activeSelf_;
  g->transform_.localPosition = src.transform_.localPosition;
  g->transform_.localRotation = src.transform_.localRotation;
  g->transform_.localScale = src.transform_.localScale;
  g->scene_ = &scene;
  g->parent_ = parent;
  g->doomed_ = parent && parent->doomed_;
  objects_.Register(g);
  // Originals are paired with their copies, objects here and components below, for CopyDetached to
  // remap references.
  map[&src] = g;
  if (parent) parent->children_.push_back(std::move(obj));
  else scene.roots_.push_back(std::move(obj));
  for (auto& c : src.components_) {
    const TypeInfo* t = c->type();
    std::unique_ptr<Component> copy;
    // clone carries the field values over; create is the fallback and gives a fresh component.
    if (t && t->clone) copy = t->clone(*c);
    else if (t && t->create) copy = t->create();
    if (!copy) {
      // Logged and left out; the rest of the tree is still copied.
      log_.Error("Instantiate: {} on {} cannot be copied", c->typeName(), src.Path());
      continue;
    }
    Component* nc = g->AddComponent(std::move(copy), t->type, t->phases);
    map[c.get()] = nc;
  }
  for (auto& ch : src.children_) CopyTree(*ch, scene, g, map);
  return g;
}

GameObject* Engine::CopyDetached(GameObject& original, Transform* parent) {
  GameObject* p = parent ? parent->gameObject() : nullptr;
  Scene& scene = p ? *p->scene_ : *active_;
  std::unordered_map<Object*, Object*> map;
  GameObject* root = CopyTree(original, scene, p, map);
  // Kept inactive until every reference is remapped, so no hook sees a half-made copy.
  root->activeSelf_ = false;
  // A reference to something inside the copied tree moves to its copy; one to something outside,
  // such as a shared target, stays as it is.
  RemapFn remap = [&](Object* o) -> Object* {
    auto it = map.find(o);
    return it == map.end() ? o : it->second;
  };
  for (auto& [from, to] : map) {
    auto* c = dynamic_cast<Component*>(to);
    if (!c || !c->type()) continue;
    void* self = c->type()->self(c);
    // Walks up the base types too, so inherited reference fields are remapped.
    for (const TypeInfo* t = c->type(); t; t = t->Base())
      for (auto& f : t->fields)
        if (f.remap) f.remap(self, remap);
  }
  return root;
}

GameObject* Engine::Instantiate(GameObject* original, Transform* parent) {
  if (!original) {
    log_.Error("Instantiate: the original is null");
    return nullptr;
  }
  GameObject* root = CopyDetached(*original, parent);
  // Without a parent the copied local values would be read as world ones: an original at local
  // (0,0,1) under an unturned, unscaled parent at (5,0,0) must give a copy at (5,0,1). With a
  // parent the local values are kept relative to it.
  if (!parent) {
    root->transform_.localPosition = original->transform().position();
    root->transform_.localRotation = original->transform().rotation();
  }
  // The original's own switch is put back, and the refresh then runs Awake and OnEnable through
  // the finished tree.
  root->activeSelf_ = original->activeSelf_;
  RefreshActive(*root);
  return root;
}

GameObject* Engine::Instantiate(GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  if (!original) {
    log_.Error("Instantiate: the original is null");
    return nullptr;
  }
  GameObject* root = CopyDetached(*original, parent);
  root->transform().SetPosition(position);  // placed before anything of it runs
  root->transform().SetRotation(rotation);
  root->activeSelf_ = original->activeSelf_;
  RefreshActive(*root);
  return root;
}

void Engine::Destroy(GameObject* obj, double delay) {
  if (!obj) return;
  // A zero, negative or NaN delay dooms the object at once. With a positive delay it lives on as
  // usual until it is due.
  if (!(delay > 0)) MarkDoomed(*obj);
  // Due in game time, so a time scale of 0 holds a delayed destruction back.
  pendingDestroy_.push_back({obj, {}, time_.time + std::max(0.0, delay)});
}

void Engine::Destroy(Component* c, double delay) {
  if (!c) return;
  if (!(delay > 0)) {
    c->doomed_ = true;
    MarkRunnable(*c);
  }
  pendingDestroy_.push_back({{}, c, time_.time + std::max(0.0, delay)});
}

void Engine::MarkDoomed(GameObject& obj) {
  obj.doomedSelf_ = true;
  RefreshDoomed(obj);
}

void Engine::RefreshDoomed(GameObject& g) {
  // doomedSelf_ is the request made for this object, doomed_ also counts its ancestors; working it
  // out afresh can clear it as well as set it.
  bool now = g.doomedSelf_ || (g.parent_ && g.parent_->doomed_);
  if (now == g.doomed_) return;
  g.doomed_ = now;
  for (auto& c : g.components_) MarkRunnable(*c);
  for (auto& ch : g.children_) RefreshDoomed(*ch);
}

void Engine::RunDestructions() {
  // Destructions requested by OnDestroy run in the same pass.
  for (size_t guard = 0; guard < 64; ++guard) {
    std::vector<PendingDestroy> due, later;
    for (auto& p : pendingDestroy_) (p.due <= time_.time + 1e-9 ? due : later).push_back(p);
    if (due.empty()) break;
    // Put back before the hooks run, because an OnDestroy may queue more.
    pendingDestroy_ = std::move(later);
    for (auto& p : due) {
      // Entries are handles, so an object asked for twice, or freed along with its parent, reads
      // null and is skipped.
      if (GameObject* g = p.obj.get()) DestroyNow(*g);
      else if (Component* c = p.comp.get()) DestroyComponentNow(*c);
    }
  }
  for (int p = 0; p < 3; ++p) CompactPhase(p);
}

// Hooks run during the walk may add components or children to the dying object or create
// objects under it; everything found under it is torn down, by index so nothing dangles.
// (Objects of the dying tree refuse to be moved out of it: see Transform::SetParent.)
void Engine::Teardown(GameObject& g) {
  g.destroying_ = true;
  g.doomed_ = true;
  TreeChanged();  // an object without components goes too: whoever holds raw pointers reads again
  for (auto& c : g.components_) MarkRunnable(*c);
  // Children go first, so their OnDisable and OnDestroy run while the parent's components still
  // answer.
  TeardownChildren(g);
  // A pass of its own: the object's enabled components hear OnDisable before the first OnDestroy
  // below.
  for (size_t i = 0; i < g.components_.size(); ++i) {
    Component* c = g.components_[i].get();
    if (c->destroying_ || !c->notifiedEnabled_) continue;
    c->notifiedEnabled_ = false;
    MarkRunnable(*c);
    Guard(*this, *c, "OnDisable", [&] { c->OnDisable(); });
  }
  for (size_t i = 0; i < g.components_.size(); ++i) {
    Component* c = g.components_[i].get();
    if (c->destroying_) continue;
    c->destroying_ = true;
    TreeChanged();
    scheduler_.Forget(*c);
    // A component that never woke gets no OnDestroy, which is why a discarded staging scene stays
    // silent.
    if (c->awoken_) Guard(*this, *c, "OnDestroy", [&] { c->OnDestroy(); });
    for (int p = 0; p < 3; ++p) {
      if (c->phaseMask_ & (1u << p)) {
        // The slot is emptied, not erased, since a phase may be walking the list and the others'
        // indices must hold until CompactPhase.
        phase_[p][c->phaseIndex_[p]] = nullptr;
        phaseDirty_[p] = true;
      }
    }
  }
  TeardownChildren(g);  // children made by the hooks just run
  g.activeInHierarchy_ = false;
  if (Watched(g.tag)) ++taggedVersion_;
}

void Engine::TeardownChildren(GameObject& g) {
  // Until a whole pass finds nothing new: a hook may add children or move one away mid-pass.
  for (bool again = true; again;) {
    again = false;
    for (size_t i = 0; i < g.children_.size(); ++i) {
      if (g.children_[i]->destroying_) continue;
      Teardown(*g.children_[i]);
      again = true;
    }
  }
}

void Engine::DestroyNow(GameObject& g) {
  if (g.destroying_) return;
  Teardown(g);
  auto& list = g.parent_ ? g.parent_->children_ : g.scene_->roots_;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &g) {
      // Taken out of the list before it is freed, so the destructors run when the list is whole
      // again.
      std::unique_ptr<GameObject> dead = std::move(*it);
      list.erase(it);
      return;  // `dead` frees the subtree; every handle to it reads null from here on
    }
  }
}

void Engine::DestroyComponentNow(Component& c) {
  if (c.destroying_) return;
  if (c.notifiedEnabled_) {
    c.notifiedEnabled_ = false;
    MarkRunnable(c);
    Guard(*this, c, "OnDisable", [&] { c.OnDisable(); });
  }
  c.destroying_ = true;
  TreeChanged();
  scheduler_.Forget(c);
  if (c.awoken_) Guard(*this, c, "OnDestroy", [&] { c.OnDestroy(); });
  for (int p = 0; p < 3; ++p) {
    if (c.phaseMask_ & (1u << p)) {
      phase_[p][c.phaseIndex_[p]] = nullptr;
      phaseDirty_[p] = true;
    }
  }
  c.owner_->RemoveComponentNow(&c);
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  GameObject* root = obj;
  while (root->parent_) root = root->parent_;
  // The whole tree moves, since a child cannot live in another scene than its root.
  if (root != obj) log_.Warn("DontDestroyOnLoad: {} is not a root; its root {} is kept", obj->Path(), root->Path());
  Scene* from = root->scene_;
  if (from == persistent_) return;
  ++taggedVersion_;
  for (auto it = from->roots_.begin(); it != from->roots_.end(); ++it) {
    if (it->get() == root) {
      persistent_->roots_.push_back(std::move(*it));
      from->roots_.erase(it);
      break;
    }
  }
  std::function<void(GameObject&)> setScene = [&](GameObject& g) {
    g.scene_ = persistent_;
    for (auto& c : g.children_) setScene(*c);
  };
  // Just the scene changes; activity is not refreshed, so no hook runs for the move.
  setScene(*root);
}

// ---- lookups -----------------------------------------------------------------------

std::vector<Scene*> Engine::liveScenes() const {
  std::vector<Scene*> out;
  for (auto& s : scenes_)
    if (s->kind() == SceneKind::Normal) out.push_back(s.get());
  // The persistent scene comes last, so a path that fits in both finds the loaded scene's object.
  // Assets and staging scenes are left out.
  out.push_back(persistent_);
  return out;
}

void Engine::ForEachObject(const std::function<void(GameObject&)>& fn) const { Walk(fn); }

GameObject* Engine::FindPath(const std::string& path) const {
  if (path.empty() || path[0] != '/') return nullptr;
  std::vector<std::string> segs = objpath::Segments(path);
  if (segs.empty()) return nullptr;
  GameObject* cur = nullptr;
  // Shared by the scenes, so roots of the same name are counted on from one scene to the next;
  // below the root each level counts from 0.
  int seen = 0;
  for (Scene* s : liveScenes())
    if ((cur = objpath::Pick(s->roots_, segs[0], seen))) break;
  for (size_t i = 1; cur && i < segs.size(); ++i) {
    int n = 0;
    cur = objpath::Pick(cur->children_, segs[i], n);
  }
  return cur;
}

GameObject* Engine::Find(const std::string& nameOrPath) const {
  if (!nameOrPath.empty() && nameOrPath[0] == '/') {
    GameObject* g = FindPath(nameOrPath);
    // FindPath also gives inactive objects; Find answers with active ones, by path as by name.
    return g && g->activeInHierarchy() ? g : nullptr;
  }
  GameObject* found = nullptr;
  auto visit = [&](GameObject& g) {
    if (!found && g.name == nameOrPath) found = &g;
  };
  WalkActive(visit);
  return found;
}

std::vector<GameObject*> Engine::FindAllNamed(const std::string& name) const {
  std::vector<GameObject*> out;
  auto visit = [&](GameObject& g) {
    if (g.name == name) out.push_back(&g);
  };
  // Unlike Find, this walk takes in inactive objects.
  Walk(visit);
  return out;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  GameObject* found = nullptr;
  auto visit = [&](GameObject& g) {
    if (!found && g.tag == tag) found = &g;
  };
  WalkActive(visit);
  return found;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  auto visit = [&](GameObject& g) {
    if (g.tag == tag) out.push_back(&g);
  };
  WalkActive(visit);
  return out;
}

// ---- scenes ------------------------------------------------------------------------

std::string Engine::NameForBuildIndex(int i) const {
  if (i < 0 || i >= static_cast<int>(buildList_.size())) return {};
  return buildList_[static_cast<size_t>(i)];
}

// Just queued: RunSceneSwitch does the work at the end of the frame. A null op is what marks a
// plain load there.
void Engine::LoadScene(const std::string& name) { pendingLoads_.push_back({name, nullptr, false, nullptr}); }

void Engine::LoadScene(int buildIndex) {
  std::string n = NameForBuildIndex(buildIndex);
  if (n.empty()) {
    log_.Error("LoadScene: no scene at build index {}", buildIndex);
    return;
  }
  LoadScene(n);
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName = name;
  pendingLoads_.push_back({name, op, false, nullptr});
  return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
  std::string n = NameForBuildIndex(buildIndex);
  if (n.empty()) {
    log_.Error("LoadSceneAsync: no scene at build index {}", buildIndex);
    auto op = std::make_shared<AsyncOperation>();
    op->failed = true;
    // Done as well as failed, so whoever waits for isDone is not left waiting.
    op->isDone = true;
    return op;
  }
  return LoadSceneAsync(n);
}

std::string Engine::Prepare(const std::string& name, std::unique_ptr<Scene>& out) {
  if (!loader_) return "LoadScene: no scene loader is set";
  // The scene is not in scenes_ yet, so lookups do not find its objects while the loader builds
  // them.
  out = std::make_unique<Scene>(name, SceneKind::Staging);
  auto it = std::find(buildList_.begin(), buildList_.end(), name);
  out->buildIndex_ = it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
  std::string err;
  try {
    err = loader_(name, *out);
  } catch (const std::exception& e) {
    err = "LoadScene: " + name + ": " + e.what();  // the half-built scene goes the usual way
  }
  if (!err.empty()) {
    // A refused scene is thrown away whole and out is left null; the running scene has not been
    // touched.
    DiscardStaging(*out);
    out.reset();
  }
  return err;
}

void Engine::DiscardStaging(Scene& s) {
  // Nothing in a staging scene ever ran; tearing it down calls no hook. Taken whole rather
  // than root by root, so a large refused file costs no more than it took to build.
  std::vector<std::unique_ptr<GameObject>> roots;
  roots.swap(s.roots_);
  for (auto& g : roots) Teardown(*g);
  roots.clear();
  // Between frames nothing walks the per-frame lists: leave them as they were before the load.
  if (!inFrame_)
    for (int p = 0; p < 3; ++p) CompactPhase(p);
}

void Engine::UnloadScene(Scene& s) {
  while (!s.roots_.empty()) {
    GameObject* g = s.roots_.front().get();
    DestroyNow(*g);
    // DestroyNow leaves a root alone that is already being destroyed; taking it out here keeps the
    // loop from going round for ever.
    if (!s.roots_.empty() && s.roots_.front().get() == g) s.roots_.erase(s.roots_.begin());
  }
}

void Engine::Activate(std::unique_ptr<Scene> staged) {
  for (auto& s : scenes_)
    if (s->kind() == SceneKind::Normal) UnloadScene(*s);
  std::erase_if(scenes_, [](const std::unique_ptr<Scene>& s) { return s->kind() == SceneKind::Normal; });
  // Makes the scene live, so the RefreshActive calls below can wake its roots.
  staged->kind_ = SceneKind::Normal;
  Scene* scene = staged.get();
  scenes_.push_back(std::move(staged));
  ++taggedVersion_;
  // Set before any hook of the new scene runs, so objects created in an Awake land in it.
  active_ = scene;
  loadedHistory_.push_back(scene->name());
  log_.Info("LoadScene: {} loaded", scene->name());
  // Handles to the roots as loaded, because an Awake may add roots, destroy them or move them to
  // the persistent scene.
  std::vector<Ref<GameObject>> roots;
  for (auto& r : scene->roots_) roots.emplace_back(r.get());
  for (auto& r : roots)
    if (GameObject* g = r.get()) RefreshActive(*g);
  // Modules hear of the scene after Awake and OnEnable have run for its objects, but before their
  // Start.
  for (auto& m : modules_) m->SceneLoaded(*this, *scene);
  // Destroy asked while the scene came up (a duplicate singleton) takes effect before any frame.
  RunDestructions();
}

std::string Engine::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> staged;
  std::string err = Prepare(name, staged);
  if (!err.empty()) {
    log_.Error("{}", err);
    return err;
  }
  Activate(std::move(staged));
  return {};
}

void Engine::RunSceneSwitch() {
  if (pendingLoads_.empty()) return;
  std::vector<PendingLoad> loads;
  loads.swap(pendingLoads_);
  // A plain load switches now; the last one asked for wins. It also ends background loads.
  int lastPlain = -1;
  for (size_t i = 0; i < loads.size(); ++i)
    if (!loads[i].op) lastPlain = static_cast<int>(i);
  // With plain A, background B and plain C queued, C is loaded, A is dropped and B ends as failed
  // and done.
  if (lastPlain >= 0) {
    for (auto& l : loads) {
      if (l.staged) DiscardStaging(*l.staged);
      if (l.op && !l.op->isDone) {
        l.op->failed = true;
        l.op->isDone = true;
      }
    }
    LoadSceneNow(loads[static_cast<size_t>(lastPlain)].name);
    return;  // loads asked for during the switch wait for the next frame
  }
  std::vector<PendingLoad> keep;
  bool switched = false;
  for (auto& l : loads) {
    AsyncOperation& op = *l.op;
    // One switch a frame: background loads after it keep their staged scene and go on next frame.
    if (switched) {
      keep.push_back(std::move(l));
      continue;
    }
    // The first visit builds the whole scene in this one frame; the later visits just move
    // progress on.
    if (!l.prepared) {
      l.prepared = true;
      std::string err = Prepare(l.name, l.staged);
      if (!err.empty()) {
        log_.Error("{}", err);
        op.failed = true;
        op.isDone = true;
        continue;
      }
      op.progress = 0.25f;
      keep.push_back(std::move(l));
      continue;
    }
    if (op.progress < 0.9f) {
      // Goes 0.25, 0.5, 0.75, 0.9, so the switch comes on the fifth visit at the earliest.
      op.progress = std::min(0.9f, op.progress + 0.25f);
      keep.push_back(std::move(l));
      continue;
    }
    // Stays at 0.9, built but asleep, until activation is allowed.
    if (!op.allowSceneActivation) {
      keep.push_back(std::move(l));
      continue;
    }
    Activate(std::move(l.staged));
    // Set after the switch, so hooks run by Activate still see the operation as not done.
    op.progress = 1.0f;
    op.isDone = true;
    switched = true;
  }
  for (auto& l : keep) pendingLoads_.push_back(std::move(l));
}

}  // namespace ish
