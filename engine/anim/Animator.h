#pragma once
// Animation controller state. Parameters drive a state machine per layer; each frame (after
// every Update) the animator moves its states on by game time x speed, fires the clip events
// it passed (a method called by name on the object's components), takes at most one
// transition per layer, poses the parts its clips move (crossfading over a transition's
// duration), and then runs the IK pass for layers that ask for one.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorPose.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

enum class AvatarIKGoal { LeftFoot = 0, RightFoot = 1, LeftHand = 2, RightHand = 3 };

// Parameter values by name. In data and on the console: {"Walk": true, "Speed": 1.5,
// "Form": 2, "Attack": {"trigger": true}}; writing names some values and keeps the rest.
// Values are written in place and never removed: the animator keeps pointers to them.
struct AnimatorParameters {
  std::map<std::string, AnimatorParameter> values;
};

template <>
struct FieldTraits<AnimatorParameters> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "parameters"; }
  static Json ToJson(const AnimatorParameters& p, const RefContext*);
  static std::string FromJson(AnimatorParameters& p, const Json& j, RefContext&);
};

struct AnimatorStateInfo {
  std::string name;        ///< empty when the layer has no states
  double time = 0;         ///< seconds into the state
  float length = 0;        ///< clip seconds
  bool loop = false;
  double normalizedTime = 0;  ///< time / length; counts loops past 1
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator;

// Where a parameter's value was found, kept by code that sets it every step.
struct AnimatorParameterSlot {
  Ref<Animator> of;
  std::string name;
  AnimatorParameter* value = nullptr;
};

class Animator : public Component {
 public:
  std::string controller;          ///< controller asset name (data/animators/<name>.json); empty: none
  AnimatorController definition;   ///< an inline controller, used when `controller` is empty
  float speed = 1;                 ///< playback speed of every layer; default 1
  bool applyRootMotion = false;
  AnimatorParameters parameters;   ///< current values (the controller's defaults fill in the rest)
  std::vector<float> layerWeights; ///< 0..1 per layer; the controller's weights fill in the rest

  Animator() = default;
  Animator(const Animator& o);

  // ---- parameters (a name the controller lacks is stored, with a warning once) ----
  void SetBool(const std::string& name, bool v);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int v);
  int GetInteger(const std::string& name) const;
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  bool HasParameter(const std::string& name) const { return parameters.values.count(name) != 0; }
  // The same, for a parameter set every step: `slot` keeps where its value is, so the calls
  // after the first skip the lookup by name (same checks, same warnings).
  void SetFloat(const std::string& name, float v, AnimatorParameterSlot& slot);
  void SetBool(const std::string& name, bool v, AnimatorParameterSlot& slot);

  // ---- layers ----
  int layerCount() const;
  void SetLayerWeight(int layer, float weight);  // held to 0..1
  float GetLayerWeight(int layer) const;
  // The weight the pose uses now: it follows the layer's weight over the layer's `weightFade`
  // seconds, so a weight the game switches at once does not make the parts jump.
  float PosedLayerWeight(int layer) const;
  int GetLayerIndex(const std::string& name) const;  // -1 when absent

  // ---- states ----
  // Jumps to a state at its start (-1: the first layer that has the state).
  void Play(const std::string& state, int layer = -1);
  void PlayState(const std::string& state) { Play(state, -1); }
  // Goes to a state at its start with the pose fading over `seconds` (-1: the first layer that has it).
  void CrossFade(const std::string& state, float seconds, int layer = -1);
  void CrossFadeState(const std::string& state, float seconds) { CrossFade(state, seconds, -1); }
  // How far the layer's crossfade has come, 0..1; 1 when none is running.
  float CrossFadeProgress(int layer) const;
  // The state the layer's pose is fading out of; empty when no crossfade is running.
  std::string FadingFrom(int layer) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  std::string CurrentState() const { return GetCurrentAnimatorStateInfo(0).name; }
  bool IsInState(const std::string& state, int layer = 0) const { return GetCurrentAnimatorStateInfo(layer).name == state; }

  // ---- inverse kinematics (read by the drawing of the pose) ----
  void SetIKPosition(AvatarIKGoal g, Vec3 p) { ik_[Idx(g)].position = p; }
  void SetIKRotation(AvatarIKGoal g, Quat q) { ik_[Idx(g)].rotation = q; }
  void SetIKPositionWeight(AvatarIKGoal g, float w) { ik_[Idx(g)].positionWeight = Clamp01(w); }
  void SetIKRotationWeight(AvatarIKGoal g, float w) { ik_[Idx(g)].rotationWeight = Clamp01(w); }
  Vec3 GetIKPosition(AvatarIKGoal g) const { return ik_[Idx(g)].position; }
  Quat GetIKRotation(AvatarIKGoal g) const { return ik_[Idx(g)].rotation; }
  float GetIKPositionWeight(AvatarIKGoal g) const { return ik_[Idx(g)].positionWeight; }
  float GetIKRotationWeight(AvatarIKGoal g) const { return ik_[Idx(g)].rotationWeight; }
  void SetLookAtPosition(Vec3 p) { lookAt_ = p; }
  void SetLookAtWeight(float weight) { lookAtWeight_ = Clamp01(weight); }
  Vec3 lookAtPosition() const { return lookAt_; }
  float lookAtWeight() const { return lookAtWeight_; }

  // The controller in use (null when none or it failed to load).
  const AnimatorController* activeController() const { return ctrl_.get(); }

  void Awake() override;
  void LateUpdate() override;

  static void Bind(TypeBuilder<Animator>& b);

 private:
  struct IKGoal {
    Vec3 position;
    Quat rotation;
    float positionWeight = 0;
    float rotationWeight = 0;
  };
  struct LayerRun {
    int state = -1;
    double time = 0;
    int from = -1;         // the state fading out; -1: no crossfade
    double fromTime = 0;   // seconds into the fading state
    float fade = 0;        // seconds of the crossfade so far
    float fadeLength = 0;  // seconds it lasts
    float posedWeight = 0; // the weight the pose uses, following the layer's weight
    double loops = 0, fromLoops = 0;  // whole loops of either clip at the last pose, tried first
  };
  static int Idx(AvatarIKGoal g) { return std::clamp(static_cast<int>(g), 0, 3); }

  void LoadController();
  void BindSteps();
  AnimatorParameter* Param(const std::string& name, AnimatorParameterType type, bool forWrite);
  // The slot's parameter while it still names this one, else looked up by name and kept there.
  AnimatorParameter* SlotParam(const std::string& name, AnimatorParameterType type, AnimatorParameterSlot& slot);
  const AnimatorParameter* FindParam(const std::string& name) const;
  void Warn(const std::string& what) const;
  // Moves one layer on; false when this animator went away during an event.
  bool AdvanceLayer(int layer, double dt);
  bool Quiet(size_t layer, double dt);
  bool FireEvents(int layer, double from, double to, bool withFrom);
  struct Step;
  bool Conditions(const Step& step) const;
  static bool Holds(const AnimatorParameter& p, ConditionMode mode, float threshold);
  void TakeTransitions(int layer);
  void Enter(int layer, int state, float fadeSeconds);
  void StartIn(const std::string& state, float fadeSeconds, int layer, const char* what);
  void FollowWeights(double dt);
  void PoseParts();

  std::shared_ptr<const AnimatorController> ctrl_;
  std::vector<LayerRun> layers_;
  AnimatorPose pose_;
  std::vector<Ref<Component>> receivers_;  // those hearing the IK pass; kept between frames so it does not allocate
  // A condition as the per-frame pass reads it: where its value is, and its test.
  struct Check {
    const AnimatorParameter* value = nullptr;  // null only in a step looked up by name
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
  };
  // A transition a state may take, in the order they are tried.
  struct Step {
    const AnimatorTransition* transition = nullptr;
    Check head;  // checks_[first] when `plain`
    float exitTime = -1;
    uint32_t first = 0, count = 0;  // its conditions in checks_
    bool plain = false;             // one condition or more, each found at load
    bool byName = false;            // some condition is found by name each time
  };
  std::vector<Check> checks_;
  std::vector<Step> steps_;
  std::vector<uint32_t> stateSteps_;   // per state of each layer, its first step; then the end
  std::vector<uint32_t> layerStates_;  // per layer, its first state in stateSteps_
  IKGoal ik_[4];
  Vec3 lookAt_;
  float lookAtWeight_ = 0;
  bool loaded_ = false;
  bool posed_ = false;  // the first pose takes the weights as they are, without a fade
  bool ikLayers_ = false;  // some layer asks for the IK pass
  mutable std::set<std::string> warned_;
};

}  // namespace ish
