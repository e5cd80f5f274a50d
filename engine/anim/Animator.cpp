/*
 * Runs an animation controller's state machine for one game object and poses its parts.
 * LoadController runs once, merges the controller's defaults into the values given in data, and
 * has BindSteps flatten the transitions into arrays that point straight at parameter values. After
 * that the setters write into `parameters`, and LateUpdate takes the layers in order: clock and
 * events first, then one transition at most; weights, pose and the IK pass follow once the layers
 * are done. The layers' LayerRun entries carry what passes between these steps: state, clock,
 * crossfade and posed weight. The bound checks hold pointers into `parameters.values` and `ctrl_`,
 * so neither may be rebuilt or have entries erased after loading.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(Animator)

void Animator::Bind(TypeBuilder<Animator>& b) {
  // "Play" and "CrossFade" are bound to the wrappers without a layer argument, since a member
  // pointer does not carry default arguments. Called by these names, they search the layers from
  // the first up.
  b.Field("controller", &Animator::controller)
      .Field("definition", &Animator::definition)
      .Field("speed", &Animator::speed)
      .Field("applyRootMotion", &Animator::applyRootMotion)
      .Field("parameters", &Animator::parameters)
      .Field("layerWeights", &Animator::layerWeights)
      .Method("SetTrigger", &Animator::SetTrigger)
      .Method("ResetTrigger", &Animator::ResetTrigger)
      .Method("GetBool", &Animator::GetBool)
      .Method("GetFloat", &Animator::GetFloat)
      .Method("GetInteger", &Animator::GetInteger)
      .Method("GetLayerWeight", &Animator::GetLayerWeight)
      .Method("Play", &Animator::PlayState)
      .Method("CrossFade", &Animator::CrossFadeState)
      .Method("CurrentState", &Animator::CurrentState);
}

// A copy (instantiation) starts over from the controller; only designer values carry.
Animator::Animator(const Animator& o)
    : Component(o), controller(o.controller), definition(o.definition), speed(o.speed),
      applyRootMotion(o.applyRootMotion), parameters(o.parameters), layerWeights(o.layerWeights) {}

// ---- set-up ----

void Animator::Awake() { LoadController(); }

// Reached from Awake, from LateUpdate and from the calls that need the controller early, so
// whichever comes first does the work. The error path reads gameObject(), which is why those early
// callers test for one before coming here.
void Animator::LoadController() {
  if (loaded_) return;
  // Set before the attempt, not after it: a controller that fails to load is reported once and not
  // asked for again every frame.
  loaded_ = true;
  if (!controller.empty()) {
    std::string err;
    ctrl_ = AnimatorControllers::Of(engine()).Get(controller, err);
    if (!ctrl_) engine().log().Error("Animator: {}: controller \"{}\": {}", gameObject()->Path(), controller, err);
  } else if (!definition.empty()) {
    // The controller is built from a copy, so later edits to `definition` do not reach a running
    // animator, and the pointers BindSteps takes into `ctrl_` stay good.
    ctrl_ = std::make_shared<const AnimatorController>(definition);
  }
  if (!ctrl_) return;
  // Values given in data win over the controller's defaults.
  for (const AnimatorParameter& p : ctrl_->parameters) {
    auto it = parameters.values.find(p.name);
    if (it == parameters.values.end()) parameters.values[p.name] = p;
    else it->second.type = p.type;
  }
  // Has to follow the merge above: the steps take pointers to the merged values, and a transition
  // naming a numbered parameter that is still absent here is dropped for good.
  BindSteps();
  // Weights given in data stay, and the missing ones are appended. The base layer gets 1 whatever
  // the controller says: with {1, 0.3} given and three layers, only the third takes its weight
  // from the controller.
  for (size_t i = layerWeights.size(); i < ctrl_->layers.size(); ++i)
    layerWeights.push_back(i == 0 ? 1.0f : ctrl_->layers[i].weight);
  // Sized once, here. Code that keeps a LayerRun reference across an event call relies on this
  // vector not growing later.
  layers_.assign(ctrl_->layers.size(), LayerRun{});
  ikLayers_ = std::any_of(ctrl_->layers.begin(), ctrl_->layers.end(), [](const AnimatorLayerDef& l) { return l.ikPass; });
  for (size_t i = 0; i < ctrl_->layers.size(); ++i) {
    auto& l = ctrl_->layers[i];
    // An out-of-range default is pulled to the nearest state. A layer without states keeps state
    // -1, which the per-frame pass takes as nothing to move, leave or pose.
    if (!l.states.empty()) layers_[i].state = std::clamp(l.defaultState, 0, static_cast<int>(l.states.size()) - 1);
  }
}

// Each state's transitions as the per-frame pass tries them: the any-state ones that lead
// elsewhere, then its own, each with its conditions' values found once. One that names a
// value the animator lacks can never be taken and is left out.
void Animator::BindSteps() {
  checks_.clear();
  steps_.clear();
  stateSteps_.clear();
  layerStates_.clear();
  // Appends one transition, with its checks in a contiguous run of checks_ starting at `first`.
  // Indices are kept rather than pointers because checks_ may still reallocate while it is being
  // filled.
  auto add = [&](const AnimatorTransition& t) {
    Step step;
    step.transition = &t;
    step.exitTime = t.exitTime;
    step.first = static_cast<uint32_t>(checks_.size());
    step.count = static_cast<uint32_t>(t.conditions.size());
    for (const AnimatorCondition& c : t.conditions) {
      const AnimatorParameter* value = nullptr;
      if (c.slot >= 0 && c.slot < ctrl_->conditionSlots) {
        value = FindParam(c.parameter);
        if (!value) {
          // Takes back the checks this transition had already added, so the next one starts at the
          // right index and no orphaned checks remain.
          checks_.resize(step.first);
          return;
        }
      } else {
        step.byName = true;  // not numbered with the controller: looked up each time, as it may come later
      }
      // A null is pushed for a condition looked up by name as well, so the checks stay one to one
      // with the transition's conditions; Conditions walks both side by side.
      checks_.push_back({value, c.mode, c.threshold});
    }
    if (!step.byName && step.count > 0) {
      step.plain = true;
      step.head = checks_[step.first];
    }
    steps_.push_back(step);
  };
  for (const AnimatorLayerDef& l : ctrl_->layers) {
    // Example with layers of 2 and 1 states: layerStates_ becomes {0, 2} and stateSteps_ holds
    // four entries. State k of a layer owns the steps from entry layerStates_[layer] + k up to the
    // entry after it.
    layerStates_.push_back(static_cast<uint32_t>(stateSteps_.size()));
    for (size_t k = 0; k < l.states.size(); ++k) {
      stateSteps_.push_back(static_cast<uint32_t>(steps_.size()));
      // Any-state transitions go in before the state's own, so they win when both would pass. One
      // leading to state k itself is skipped for k; otherwise it could restart the state on every
      // frame its conditions hold.
      for (const AnimatorTransition& t : l.anyState)
        if (t.toIndex != static_cast<int>(k)) add(t);
      for (const AnimatorTransition& t : l.states[k].transitions) add(t);
    }
  }
  // The closing entry gives the last state of the last layer an end to its range.
  stateSteps_.push_back(static_cast<uint32_t>(steps_.size()));
}

// The set of texts already given keeps a call made every frame from flooding the log. It is
// mutable so that const methods can warn, and the copy constructor leaves it out, so an
// instantiated copy warns for itself.
void Animator::Warn(const std::string& what) const {
  if (!warned_.insert(what).second || !gameObject()) return;
  engine().log().Warn("Animator: {}: {}", gameObject()->Path(), what);
}

// ---- parameters ----

namespace {
const char* TypeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float: return "float";
    case AnimatorParameterType::Int: return "int";
    case AnimatorParameterType::Bool: return "bool";
    case AnimatorParameterType::Trigger: return "trigger";
  }
  return "?";
}
// A Bool is set on a Trigger too, as by name.
bool Fits(AnimatorParameterType have, AnimatorParameterType want) {
  // One way only: SetBool may write a Trigger, but SetTrigger on a Bool is refused.
  return have == want || (want == AnimatorParameterType::Bool && have == AnimatorParameterType::Trigger);
}
}  // namespace

const AnimatorParameter* Animator::FindParam(const std::string& name) const {
  auto it = parameters.values.find(name);
  return it == parameters.values.end() ? nullptr : &it->second;
}

// Finds a value for a setter. An unknown name is created when `forWrite` is set and otherwise
// gives null in silence; a name of another type gives null with a warning, and the caller then
// drops the write. The returned pointer stays good because std::map does not move its nodes when
// others are inserted.
AnimatorParameter* Animator::Param(const std::string& name, AnimatorParameterType type, bool forWrite) {
  if (gameObject()) LoadController();
  auto it = parameters.values.find(name);
  if (it == parameters.values.end()) {
    if (!forWrite) return nullptr;
    // Controllers arrive with the models; until then the values are kept as set.
    if (ctrl_) Warn("parameter \"" + name + "\" is not in the controller");
    AnimatorParameter p;
    p.name = name;
    p.type = type;
    return &(parameters.values[name] = p);
  }
  if (!Fits(it->second.type, type)) {
    Warn("parameter \"" + name + "\" is a " + TypeName(it->second.type) + ", not a " + TypeName(type));
    return nullptr;
  }
  return &it->second;
}

void Animator::SetBool(const std::string& n, bool v) {
  if (auto* p = Param(n, AnimatorParameterType::Bool, true)) p->b = v;
}
bool Animator::GetBool(const std::string& n) const {
  const AnimatorParameter* p = FindParam(n);
  return p && p->b;
}
void Animator::SetFloat(const std::string& n, float v) {
  if (auto* p = Param(n, AnimatorParameterType::Float, true)) p->f = v;
}
// Getters do not load the controller and do not warn: a missing name reads as 0. An Int is
// converted, so a parameter holding 3 reads as 3.0.
float Animator::GetFloat(const std::string& n) const {
  const AnimatorParameter* p = FindParam(n);
  return p ? (p->type == AnimatorParameterType::Int ? static_cast<float>(p->i) : p->f) : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
  if (auto* p = Param(n, AnimatorParameterType::Int, true)) p->i = v;
}
int Animator::GetInteger(const std::string& n) const {
  const AnimatorParameter* p = FindParam(n);
  // A Float is cut towards zero: 2.9 reads as 2 and -2.9 as -2.
  return p ? (p->type == AnimatorParameterType::Float ? static_cast<int>(p->f) : p->i) : 0;
}
AnimatorParameter* Animator::SlotParam(const std::string& n, AnimatorParameterType type, AnimatorParameterSlot& slot) {
  if (AnimatorParameter* p = slot.value; p && Fits(p->type, type) && slot.of.get() == this && slot.name == n) return p;
  // A refused parameter leaves a null in the slot, so the next call comes through Param again and
  // meets the same checks.
  slot.value = Param(n, type, true);
  slot.of = Ref<Animator>(this);
  slot.name = n;
  return slot.value;
}
void Animator::SetFloat(const std::string& n, float v, AnimatorParameterSlot& slot) {
  if (AnimatorParameter* p = SlotParam(n, AnimatorParameterType::Float, slot)) p->f = v;
}
void Animator::SetBool(const std::string& n, bool v, AnimatorParameterSlot& slot) {
  if (AnimatorParameter* p = SlotParam(n, AnimatorParameterType::Bool, slot)) p->b = v;
}
// The flag stays up until a transition conditioned on it is taken or ResetTrigger lowers it, so a
// trigger set during Update is still there for LateUpdate.
void Animator::SetTrigger(const std::string& n) {
  if (auto* p = Param(n, AnimatorParameterType::Trigger, true)) p->b = true;
}
void Animator::ResetTrigger(const std::string& n) {
  // Looks up without writing, so resetting a name that does not exist neither creates it nor
  // warns.
  if (auto* p = Param(n, AnimatorParameterType::Trigger, false)) p->b = false;
}

// ---- layers ----

int Animator::layerCount() const {
  // Weights may outnumber the controller's layers, since SetLayerWeight keeps those set for layers
  // the controller lacks. Without a controller there is at least the base layer.
  return std::max(static_cast<int>(layerWeights.size()), ctrl_ ? static_cast<int>(ctrl_->layers.size()) : 1);
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (gameObject()) LoadController();
  // The upper bound keeps a stray index from growing the weight list without limit.
  if (layer < 0 || layer > 64) {
    Warn("no layer " + std::to_string(layer));
    return;
  }
  // Warns but goes on: the weight is stored and can be read back, though no layer poses with it.
  if (ctrl_ && layer >= static_cast<int>(ctrl_->layers.size())) Warn("layer " + std::to_string(layer) + " is not in the controller");
  // Without this the resize below would fill the base layer with 0 and silence it. Setting layer 2
  // to 0.5 on an empty list gives {1, 0, 0.5}.
  if (layerWeights.empty()) layerWeights.push_back(1.0f);  // the base layer is whole unless told
  if (layer >= static_cast<int>(layerWeights.size())) layerWeights.resize(static_cast<size_t>(layer) + 1, 0.0f);
  layerWeights[static_cast<size_t>(layer)] = Clamp01(weight);
}

float Animator::PosedLayerWeight(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return GetLayerWeight(layer);
  return layers_[static_cast<size_t>(layer)].posedWeight;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0) return 0;
  if (layer < static_cast<int>(layerWeights.size())) return layerWeights[static_cast<size_t>(layer)];
  // Same fallback as in FollowWeights, where it is written out again; the two have to agree.
  return layer == 0 ? 1.0f : 0.0f;
}

int Animator::GetLayerIndex(const std::string& name) const {
  if (!ctrl_) return -1;
  for (size_t i = 0; i < ctrl_->layers.size(); ++i)
    if (ctrl_->layers[i].name == name) return static_cast<int>(i);
  return -1;
}

// ---- states ----

// A crossfade under way when another starts is cut short: the new one fades out of the state
// that was coming in.
void Animator::Enter(int layer, int state, float fadeSeconds) {
  // Neither index is checked here, so callers pass a layer that exists and a state of that layer.
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (fadeSeconds > 0 && run.state >= 0) {
    // The outgoing state's clock is saved before the fields below are reset, so its clip runs on
    // from where it was instead of jumping to its start.
    run.from = run.state;
    run.fromTime = run.time;
    run.fromLoops = run.loops;
    run.fade = 0;
    run.fadeLength = fadeSeconds;
  } else {
    // Also clears a crossfade still running, so an instant change does not keep blending from an
    // older state.
    run.from = -1;
  }
  run.state = state;
  run.time = 0;
  run.loops = 0;
}

void Animator::StartIn(const std::string& state, float fadeSeconds, int layer, const char* what) {
  if (gameObject()) LoadController();
  if (ctrl_) {
    // A negative layer widens the search to all layers in order, and the first with a state of
    // that name is switched; later layers with the same name are left alone.
    int from = layer < 0 ? 0 : layer;
    int to = layer < 0 ? static_cast<int>(ctrl_->layers.size()) - 1 : layer;
    for (int l = from; l <= to; ++l) {
      int s = ctrl_->FindState(l, state);
      if (s >= 0) {
        Enter(l, s, fadeSeconds);
        return;
      }
    }
  }
  Warn(std::string(what) + ": no state named \"" + state + "\"");
}

void Animator::Play(const std::string& state, int layer) { StartIn(state, 0, layer, "Play"); }

void Animator::CrossFade(const std::string& state, float seconds, int layer) {
  // A NaN, infinite or negative length becomes 0, which Enter treats as an instant change.
  StartIn(state, std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f, layer, "CrossFade");
}

float Animator::CrossFadeProgress(int layer) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 1;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.from < 0 || run.fadeLength <= 0) return 1;
  return Clamp01(run.fade / run.fadeLength);
}

std::string Animator::FadingFrom(int layer) const {
  if (!ctrl_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  return run.from < 0 ? std::string() : ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.from)].name;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  if (!ctrl_ || layer < 0 || layer >= static_cast<int>(layers_.size())) return info;
  const LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return info;
  const AnimatorStateDef& s = ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
  info.name = s.name;
  info.time = run.time;
  info.length = s.length;
  info.loop = s.loop;
  // 5 seconds into a looping 2 second clip gives 2.5. A state without length counts as finished at
  // 1, the same rule TakeTransitions uses for exit times.
  info.normalizedTime = s.length > 0 ? run.time / s.length : 1.0;
  return info;
}

// ---- the per-frame pass ----

void Animator::LateUpdate() {
  if (!loaded_) LoadController();
  if (!ctrl_) return;
  // Scaled by the animator's own speed, so clips, crossfades and weight fades slow down together.
  // At 0 or below the clocks stand still, but transitions are still tried.
  double dt = static_cast<double>(time().deltaTime) * speed;
  for (size_t l = 0; l < layers_.size(); ++l) {
    // Only an event can call out of here (and so switch this animator off or destroy it).
    if (!Quiet(l, dt)) {
      Ref<Animator> self(this);
      if (!AdvanceLayer(static_cast<int>(l), dt) || !self || !isActiveAndEnabled()) return;
    }
    TakeTransitions(static_cast<int>(l));
  }
  // After the layers, so a weight set by an event counts this frame, and before the pose, which
  // reads posedWeight.
  FollowWeights(dt);
  PoseParts();
  if (!ikLayers_) return;
  Ref<Animator> self(this);
  for (size_t l = 0; l < ctrl_->layers.size(); ++l) {
    if (!ctrl_->layers[l].ikPass) continue;
    receivers_.clear();
    // Collected as Refs before any handler is called, so one that adds or removes components does
    // not disturb the walk over components().
    for (auto& c : gameObject()->components())
      if (c->hearsAnimatorIK()) receivers_.emplace_back(c.get());
    for (size_t k = 0; k < receivers_.size(); ++k) {
      Ref<Component> r = receivers_[k];
      if (!self || !isActiveAndEnabled()) return;
      if (Component* c = r.get()) c->OnAnimatorIK(static_cast<int>(l));
    }
  }
}

// The seconds into a state's clip: looping clips wrap (`loops` kept for the next frame), others
// stop at their end.
static float ClipTimeOf(const AnimatorStateDef& s, double time, double& loops) {
  // Leaves early so that no clip is wrapped by a length of 0. Below, 5 seconds into a 2 second
  // clip gives 2 when it does not loop and 1 when it does.
  if (s.length <= 0) return 0;
  if (!s.loop) return static_cast<float>(std::min(time, static_cast<double>(s.length)));
  return static_cast<float>(LoopRemainder(time, s.length, loops));
}

// Straight towards the weight the game set, at 1 / weightFade per second of animation time.
void Animator::FollowWeights(double dt) {
  const float* set = layerWeights.data();
  const size_t given = layerWeights.size();
  LayerRun* runs = layers_.data();
  for (size_t l = 0, n = layers_.size(); l < n; ++l) {
    float& w = runs[l].posedWeight;
    const float target = l < given ? set[l] : l == 0 ? 1.0f : 0.0f;  // GetLayerWeight
    // An exact compare is enough: the min and max below land on the target itself instead of
    // stepping over it.
    if (w == target) continue;
    const float fade = ctrl_->layers[l].weightFade;
    if (!posed_ || fade <= 0) {
      w = target;
    } else if (dt > 0) {
      // With a weightFade of 0.5 and a dt of 0.1 the weight moves by 0.2, so going from 0 to 1
      // takes five such frames. The fade is the time for the full range; half the distance takes
      // half as long.
      const float step = static_cast<float>(dt) / fade;
      w = target > w ? std::min(target, w + step) : std::max(target, w - step);
    }
  }
  posed_ = true;
}

void Animator::PoseParts() {
  if (ctrl_->parts.empty()) return;
  if (!pose_.bound()) {
    // Done at the first pose, when the parts are looked for below this object. Paths that come
    // back are reported.
    for (const std::string& path : pose_.Bind(*gameObject(), *ctrl_))
      Warn("the clips move part \"" + path + "\", which is not below this object");
  }
  // The first layer that lays something waits: when it is the only one, the pose goes
  // straight into the parts.
  struct Laid {
    const AnimationClipDef* from;
    float fromTime;
    const AnimationClipDef* to;
    float toTime, blend, weight;
  };
  Laid first{};
  int laid = 0;
  const AnimationClipDef* clips = ctrl_->clips.data();
  for (size_t l = 0; l < layers_.size(); ++l) {
    LayerRun& run = layers_[l];
    if (run.state < 0 || run.posedWeight <= 0) continue;  // a layer of no weight lays nothing
    const auto& states = ctrl_->layers[l].states;
    const AnimatorStateDef& s = states[static_cast<size_t>(run.state)];
    // A state without a clip still counts while another fades out: it is laid with a null `to`, so
    // the blend goes on to its end.
    if (s.clip < 0 && run.from < 0) continue;  // no clip, nothing fading out
    const AnimationClipDef* to = s.clip < 0 ? nullptr : clips + s.clip;
    const float toTime = ClipTimeOf(s, run.time, run.loops);
    // Blend 1 means the current clip alone; the branch below lowers it while a crossfade runs.
    Laid now{nullptr, 0, to, toTime, 1, run.posedWeight};
    if (run.from >= 0) {
      const AnimatorStateDef& f = states[static_cast<size_t>(run.from)];
      now.from = f.clip < 0 ? nullptr : clips + f.clip;
      now.fromTime = ClipTimeOf(f, run.fromTime, run.fromLoops);
      now.blend = run.fadeLength <= 0 ? 1 : Clamp01(run.fade / run.fadeLength);  // CrossFadeProgress
    }
    if (laid++ == 0) {
      first = now;
      continue;
    }
    if (laid == 2) {
      // A second layer shows that blending is needed, so the one held back is laid first. This
      // keeps the controller's layer order.
      pose_.Begin();
      pose_.Layer(first.from, first.fromTime, first.to, first.toTime, first.blend, first.weight);
    }
    pose_.Layer(now.from, now.fromTime, now.to, now.toTime, now.blend, now.weight);
  }
  if (laid == 1) return pose_.Alone(first.from, first.fromTime, first.to, first.toTime, first.blend, first.weight);
  // No layer laid anything: the pose is begun and written with none in it, so Write below does not
  // follow an earlier frame's layers.
  if (laid == 0) pose_.Begin();
  pose_.Write();
}

// AdvanceLayer for a layer whose state has no events (or that does not move): moves it on and
// says so; false leaves it for AdvanceLayer.
inline bool Animator::Quiet(size_t layer, double dt) {
  LayerRun& run = layers_[layer];
  if (run.state < 0 || dt <= 0) return true;
  const AnimatorStateDef* states = ctrl_->layers[layer].states.data();
  const AnimatorStateDef& s = states[static_cast<size_t>(run.state)];
  // Decided before anything moves. Returning false after moving the clocks would let AdvanceLayer
  // move them a second time.
  if (!s.events.empty()) return false;
  if (run.from >= 0) {
    const AnimatorStateDef& f = states[static_cast<size_t>(run.from)];
    run.fromTime += dt * std::max(f.speed, 0.0f);
    // The crossfade runs on the animator's time, not on either state's speed, so a state with
    // speed 0 still fades out on schedule. AdvanceLayer has the same arithmetic, and the two must
    // be changed together.
    run.fade += static_cast<float>(dt);
    if (run.fade >= run.fadeLength) run.from = -1;
  }
  run.time += dt * std::max(s.speed, 0.0f);
  return true;
}

bool Animator::AdvanceLayer(int layer, double dt) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0 || dt <= 0) return true;  // time scale 0: nothing moves, nothing fires
  if (run.from >= 0) {
    const AnimatorStateDef& f = ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.from)];
    run.fromTime += dt * std::max(f.speed, 0.0f);
    run.fade += static_cast<float>(dt);
    if (run.fade >= run.fadeLength) run.from = -1;
  }
  const int state = run.state;
  const AnimatorStateDef& s = ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  double oldT = run.time;
  double newT = oldT + dt * std::max(s.speed, 0.0f);
  // Stored before any event fires: an event that calls Play sets the clock to 0, and a later store
  // would overwrite that.
  run.time = newT;  // counts whole loops, like a normalized time past 1
  if (s.events.empty()) return true;  // nothing to fire, whatever loops were passed
  double len = s.length;
  // Once a clip that does not loop is past its end, `from` is at or beyond `to` and nothing fires
  // again. With length 0 an event at time 0 still fires on the first moving frame, through
  // `withFrom`.
  if (!s.loop || len <= 0) return FireEvents(layer, oldT, std::min(newT, len), oldT == 0);
  // Example with a 2 second clip going from 1.5 to 6.5: c0 is 0, c1 is 3, p0 is 1.5 and p1 is 0.5.
  // Fired are the rest of the first pass after 1.5, two whole passes, then 0 to 0.5.
  double c0 = std::floor(oldT / len), c1 = std::floor(newT / len);
  double p0 = oldT - c0 * len, p1 = newT - c1 * len;
  // Landing exactly on a loop boundary gives p1 = 0 and fires the events at 0 in that frame. The
  // next frame starts from p0 = 0 with `withFrom` false, so they do not fire twice.
  if (c0 == c1) return FireEvents(layer, p0, p1, oldT == 0);
  // Each loop pass fires its events again; a long stall replays at most a few passes.
  if (!FireEvents(layer, p0, len, oldT == 0)) return false;
  int passes = static_cast<int>(std::min(c1 - c0 - 1, 3.0));
  for (int i = 0; i < passes; ++i) {
    // An event moved the layer to another state, so the remaining passes belong to a clip that is
    // no longer playing. True is still returned, as the animator itself is there.
    if (layers_[static_cast<size_t>(layer)].state != state) return true;
    if (!FireEvents(layer, 0, len, true)) return false;
  }
  if (layers_[static_cast<size_t>(layer)].state != state) return true;
  return FireEvents(layer, 0, p1, true);
}

// Fires the current state's events with from < time <= to (from itself too when `withFrom`:
// the start of a clip). The state may change under us (an event calling Play): the rest of
// the old clip is dropped then.
bool Animator::FireEvents(int layer, double from, double to, bool withFrom) {
  // A called method may destroy the component or its object, so both are held by Ref and tested
  // after each call, before members are touched again.
  Ref<Animator> self(this);
  Ref<GameObject> owner(gameObject());
  int state = layers_[static_cast<size_t>(layer)].state;
  const AnimatorStateDef& s = ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)];
  for (const AnimationEventDef& ev : s.events) {
    if (ev.time > to || ev.time < from || (ev.time == from && !withFrom)) continue;
    // The components are copied as Refs because a handler may add or remove some. Every component
    // with a matching method gets the event, not just the first.
    std::vector<Ref<Component>> targets;
    for (auto& c : owner->components()) targets.emplace_back(c.get());
    bool received = false;
    for (auto& r : targets) {
      Component* c = r.get();
      if (!c || !c->type()) continue;
      const MethodInfo* m = c->type()->FindMethod(ev.function, ev.arg);
      // As with hand-placed clip events, a method without a parameter takes an event that has one.
      if (!m && ev.arg.kind() != ArgKind::None) m = c->type()->FindMethod(ev.function, Arg{});
      if (!m) continue;
      received = true;
      try {
        m->call(*c, m->arg == ArgKind::None ? Arg{} : ev.arg);
      } catch (const std::exception& e) {
        engine().log().Error("Animator: event {} on {} failed: {}", ev.function, owner->Path(), e.what());
      }
      if (!owner || !self) return false;
    }
    if (!received)
      engine().log().Error("Animator: event {} at {} s of {} has no receiver on {}", ev.function, ev.time, s.name, owner->Path());
    if (layers_[static_cast<size_t>(layer)].state != state) return true;
  }
  return true;
}

inline bool Animator::Holds(const AnimatorParameter& p, ConditionMode mode, float threshold) {
  // The flag tests come first because they read `b`; the others compare a number, taken from `i`
  // for an Int and from `f` otherwise. An Int of 3 is Greater than 2.5.
  if (mode == ConditionMode::If) return p.b;
  if (mode == ConditionMode::IfNot) return !p.b;
  const float v = p.type == AnimatorParameterType::Int ? static_cast<float>(p.i) : p.f;
  switch (mode) {
    case ConditionMode::Greater: return v > threshold;
    case ConditionMode::Less: return v < threshold;
    case ConditionMode::Equals: return v == threshold;
    case ConditionMode::NotEqual: return v != threshold;
    default: return false;
  }
}

// Inline in its one caller: every layer of every animator asks it of several transitions a frame.
[[gnu::always_inline]] inline bool Animator::Conditions(const Step& step) const {
  const Check* k = checks_.data() + step.first;
  const Check* end = k + step.count;
  if (step.plain) {  // most fail at the first, kept in the step itself
    if (!Holds(*step.head.value, step.head.mode, step.head.threshold)) return false;
    for (++k; k != end; ++k)
      if (!Holds(*k->value, k->mode, k->threshold)) return false;
    return true;
  }
  if (!step.byName) return true;  // no conditions
  for (const AnimatorCondition& c : step.transition->conditions) {
    const AnimatorParameter* p = k++->value;
    // A condition without a slot has null in its check and is looked up now. A value that does not
    // exist yet fails the condition, even an IfNot.
    if (c.slot < 0 || c.slot >= ctrl_->conditionSlots) p = FindParam(c.parameter);
    if (!p || !Holds(*p, c.mode, c.threshold)) return false;
  }
  return true;
}

// Inline in its one caller, the per-frame pass over the layers.
[[gnu::always_inline]] inline void Animator::TakeTransitions(int layer) {
  LayerRun& run = layers_[static_cast<size_t>(layer)];
  if (run.state < 0) return;
  // Adding the layer's first entry and the state index points at the pair of offsets that bounds
  // this state's steps.
  const uint32_t* range = stateSteps_.data() + layerStates_[static_cast<size_t>(layer)] + run.state;
  const Step* step = steps_.data() + range[0];
  const Step* const end = steps_.data() + range[1];
  if (step == end) return;
  const AnimatorStateDef& s = ctrl_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(run.state)];
  // Past a transition's exit time (as a fraction of the clip), worked out only for one that has it.
  auto past = [&s, &run](float exitTime) { return exitTime < 0 || (s.length > 0 ? run.time / s.length : 1.0) >= exitTime; };
  const AnimatorTransition* take = nullptr;
  // The first step that passes wins, so their order is their priority. An exit time of 0.75 on a 2
  // second clip is reached at 1.5 seconds and stays reached in later loops, since the clock is not
  // wrapped.
  for (; step != end; ++step)
    if (past(step->exitTime) && Conditions(*step)) { take = step->transition; break; }
  if (!take) return;
  // The trigger that fired the transition is used up; unrelated triggers wait.
  for (const AnimatorCondition& c : take->conditions) {
    // Parameters are shared by the layers, so a trigger used up here is already down when later
    // layers test it in the same frame.
    auto it = parameters.values.find(c.parameter);
    if (it != parameters.values.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
  }
  Enter(layer, take->toIndex, take->duration);
}

// ---- parameter values as data ----

Json FieldTraits<AnimatorParameters>::ToJson(const AnimatorParameters& p, const RefContext*) {
  Json j = Json::object();
  for (auto& [name, v] : p.values) {
    switch (v.type) {
      case AnimatorParameterType::Bool: j[name] = v.b; break;
      case AnimatorParameterType::Int: j[name] = v.i; break;
      case AnimatorParameterType::Float: j[name] = v.f; break;
      // Wrapped in an object so that reading it back gives a Trigger; a bare bool would come back
      // as a Bool.
      case AnimatorParameterType::Trigger: j[name] = Json{{"trigger", v.b}}; break;
    }
  }
  return j;
}

std::string FieldTraits<AnimatorParameters>::FromJson(AnimatorParameters& p, const Json& j, RefContext&) {
  if (!j.is_object()) return detail::WrongType("object of parameter: value", j);
  // Every value is checked before any is written, so a refused one changes nothing.
  std::vector<AnimatorParameter> staged;
  for (auto& [name, v] : j.items()) {
    auto found = p.values.find(name);
    // Starts from the current value, so its type can steer how a number is read and the fields not
    // written here are kept.
    AnimatorParameter a = found == p.values.end() ? AnimatorParameter{} : found->second;
    a.name = name;
    if (v.is_boolean()) { a.type = AnimatorParameterType::Bool; a.b = v.get<bool>(); }
    else if (v.is_number_integer() && a.type == AnimatorParameterType::Float) a.f = v.get<float>();
    else if (v.is_number_integer()) { a.type = AnimatorParameterType::Int; a.i = v.get<int>(); }
    else if (v.is_number()) { a.type = AnimatorParameterType::Float; a.f = v.get<float>(); }
    else if (v.is_object() && v.size() == 1 && v.contains("trigger") && v["trigger"].is_boolean()) {
      a.type = AnimatorParameterType::Trigger;
      a.b = v["trigger"].get<bool>();
    } else {
      return name + ": expected a bool, a number or {\"trigger\": bool}";
    }
    staged.push_back(a);
  }
  // Assigns into existing map entries instead of replacing the map, so the pointers held by the
  // bound checks and by parameter slots stay good.
  for (AnimatorParameter& a : staged) p.values[a.name] = a;
  return {};
}

}  // namespace ish
