// An animator file (animators/<name>.json) as the game reads it: `validate` of the file, the
// game's own controller library and the same text written inline in a scene must agree; then a
// robot model runs it, with every parameter pushed one way and back, and states played by name.
#include "app/host/Host.h"
#include "app/host/Validator.h"
#include "engine/anim/Animator.h"
#include "engine/data/JsonText.h"
#include "tests/fuzz/FuzzRoot.h"

using namespace ish;

namespace {

std::string SceneWith(const std::string& name, const Json& animator) {
  Json robot = {{"name", "Anim"}, {"model", "Robot"}, {"components", {{{"type", "Animator"}, {"fields", animator}}}}};
  return Json{{"scene", name}, {"objects", {robot}}}.dump();
}

// Every parameter one way (`on`) or back, through the calls the game's controllers make.
void Push(Animator& a, const AnimatorController& c, bool on) {
  for (const AnimatorParameter& p : c.parameters) switch (p.type) {
      case AnimatorParameterType::Bool: a.SetBool(p.name, on); break;
      case AnimatorParameterType::Float: a.SetFloat(p.name, on ? 7.5f : -1.0f); break;
      case AnimatorParameterType::Int: a.SetInteger(p.name, on ? 3 : 0); break;
      case AnimatorParameterType::Trigger: on ? a.SetTrigger(p.name) : a.ResetTrigger(p.name); break;
    }
  for (size_t l = 0; l < c.layers.size() && l < 4; ++l) a.SetLayerWeight(static_cast<int>(l), on ? 1.0f : 0.0f);
}

int FuzzAnimator(const uint8_t* data, size_t size) {
  static fuzz::FuzzRoot root;
  const std::string text = fuzz::Text(data, size);
  const auto file = root.Write("animators", "Fuzz.json", text);
  root.Write("scenes", "FuzzUser.json", SceneWith("FuzzUser", {{"controller", "Fuzz"}}));
  {
    Host host(HostOptions{.saveDir = {}, .assets = root.path()});
    Engine& e = host.engine();
    const ValidationReport report = ValidatePaths(host, {file});
    const std::string validated = report.ok() ? std::string() : report.errors.front();
    std::string read;
    const auto controller = AnimatorControllers::Of(e).Get("Fuzz", read);
    fuzz::Say("validate: " + (validated.empty() ? std::string("ok") : validated));
    fuzz::Check(validated == read, "validate and the game disagree\n validate: " + validated + "\n game: " + read);

    // The same text inline: refused exactly when the file is, for the same reason.
    Json doc;
    if (ParseJsonText(text, doc, "").empty()) {
      root.Write("scenes", "FuzzInline.json", SceneWith("FuzzInline", {{"definition", doc}}));
      const std::string inlined = e.LoadSceneNow("FuzzInline");
      const std::string why = read.substr(std::min(read.size(), file.string().size() + 2));
      fuzz::Check(inlined.empty() == read.empty() && inlined.find(why) != std::string::npos,
                  "the file and the same controller inline disagree\n file: " + read + "\n inline: " + inlined);
    }

    const std::string loaded = e.LoadSceneNow("FuzzUser");
    fuzz::Check(loaded.empty(), "a scene naming a controller file was refused: " + loaded);
    if (controller) {
      Ref<Animator> a;
      e.ForEachObject([&](GameObject& g) { a = a ? a : Ref<Animator>(g.GetComponent<Animator>()); });
      fuzz::Check(a.get() != nullptr, "the robot has no animator");
      Push(*a, *controller, true);
      e.Step(20);
      fuzz::Check(a.get() != nullptr, "the animator is gone");
      Push(*a, *controller, false);
      for (const AnimatorLayerDef& l : controller->layers)
        if (!l.states.empty()) a->CrossFade(l.states.back().name, 0.1f);
      e.Step(20);
    }
  }
  root.Restore("animators", "Fuzz.json");
  return 0;
}

}  // namespace

ISH_FUZZ_TARGET(animator, FuzzAnimator);
