#pragma once
// An animator controller: parameters, layers, and per layer a small state machine whose
// states stand for clips (a length, looping or not) carrying timed events. Written in data,
// either as data/animators/<name>.json or inline in an Animator's `definition` field;
// docs/data-format.md describes the format.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Arg.h"
#include "engine/core/Module.h"
#include "engine/core/Reflection.h"

namespace ish {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Bool;
  float f = 0;
  int i = 0;
  bool b = false;  // also a trigger's "set"
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  int slot = -1;  ///< its number among the controller's conditions, so an animator finds its value without a lookup
};

struct AnimatorTransition {
  std::string to;
  int toIndex = -1;
  std::vector<AnimatorCondition> conditions;
  float exitTime = -1;  ///< fraction of the clip after which it may fire; below 0: any time
  float duration = kDefaultCrossfade;  ///< seconds the pose crossfades from the old state to the new
  static constexpr float kDefaultCrossfade = 0.2f;
};

struct AnimationEventDef {
  float time = 0;        ///< seconds into the clip
  std::string function;  ///< method called on the object's components
  Arg arg;               ///< optional int, float, string or bool
};

struct AnimatorStateDef {
  std::string name;
  float length = 1;   ///< clip seconds at speed 1
  bool loop = false;
  float speed = 1;    ///< multiplies the animator's speed
  int clip = -1;      ///< index into the controller's clips; -1: the state moves no part
  std::vector<AnimationEventDef> events;  // sorted by time
  std::vector<AnimatorTransition> transitions;
};

struct AnimatorLayerDef {
  std::string name;
  float weight = 1;
  float weightFade = 0.25f;  ///< seconds the pose takes to follow a change of the weight; 0: at once
  bool ikPass = false;  ///< calls OnAnimatorIK(layer) on the object's components each frame
  int defaultState = 0;
  std::vector<AnimatorStateDef> states;
  std::vector<AnimatorTransition> anyState;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;  // with their defaults
  std::vector<AnimatorLayerDef> layers;
  std::vector<AnimationClipDef> clips;
  std::vector<std::string> parts;     // the part paths the clips name, in order of first use
  std::vector<uint8_t> partMasks;     // per part, the properties some clip moves (PropertyBit)
  int conditionSlots = 0;             // conditions numbered by AnimatorCondition::slot
  Json source;  // as written, for reading back

  bool empty() const { return layers.empty() && parameters.empty(); }
  const AnimatorParameter* FindParameter(const std::string& n) const;
  int FindState(int layer, const std::string& state) const;  // -1 when absent
};

// Reads a controller. Empty string, or the first error with its place ("layers[0].states[1].length: ...").
std::string ParseController(const Json& j, AnimatorController& out);

// Loads and caches controller files: <root>/<name>.json (default root: the data folder's
// animators/). Names are plain file names.
class AnimatorControllers : public Module {
 public:
  AnimatorControllers() = default;
  explicit AnimatorControllers(std::filesystem::path root) : root_(std::move(root)) {}
  // The controller, or null with `err` naming the file and what was wrong.
  std::shared_ptr<const AnimatorController> Get(const std::string& name, std::string& err);
  void Add(const std::string& name, AnimatorController c);
  // The engine's library, or a shared one over the default data folder.
  static AnimatorControllers& Of(const Engine& e);

 private:
  std::filesystem::path root_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> cache_;
};

template <>
struct FieldTraits<AnimatorController> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "controller"; }
  static Json ToJson(const AnimatorController& c, const RefContext*) { return c.empty() ? Json(nullptr) : c.source; }
  static std::string FromJson(AnimatorController& c, const Json& j, RefContext&);
};

}  // namespace ish
