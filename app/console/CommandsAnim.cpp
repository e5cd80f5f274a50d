// Looking at an animator: anim.
#include "app/console/Session.h"
#include "engine/anim/Animator.h"

namespace ish::console {

namespace {
// Answers what an object's Animator is doing, layer by layer. The handler resolves the path,
// fetches the Animator and its active controller, then asks the animator about each of the
// controller's layers by index. Layer names come from the controller, and the weights, state and
// crossfade come from the animator.
Reply Anim(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail(err);
  auto* anim = g->GetComponent<Animator>();
  if (!anim) return Reply::Fail(g->Path() + " has no Animator");
  const AnimatorController* c = anim->activeController();
  Json layers = Json::array();
  // The test of c comes first because there may be no active controller; the loop then never runs,
  // and the reply is still Ok, with no layers and an empty controller name.
  for (int l = 0; c && l < static_cast<int>(c->layers.size()); ++l) {
    AnimatorStateInfo info = anim->GetCurrentAnimatorStateInfo(l);
    // An empty name is sent as JSON null below, so a driver can tell "no fade" without comparing
    // strings.
    std::string from = anim->FadingFrom(l);
    layers.push_back({{"name", c->layers[static_cast<size_t>(l)].name},
                      {"weight", anim->GetLayerWeight(l)},
                      {"posedWeight", anim->PosedLayerWeight(l)},
                      {"state", info.name},
                      {"time", info.time},
                      {"normalizedTime", info.normalizedTime},
                      {"fadingFrom", from.empty() ? Json(nullptr) : Json(from)},
                      {"crossfade", anim->CrossFadeProgress(l)}});
  }
  return Reply::Ok({{"path", g->Path()}, {"controller", c ? c->name : std::string()}, {"layers", layers}});
}

const Registrar kAnim{{.name = "anim", .usage = "anim PATH",
                       .summary = "an animator's layers: weight, state, time, and the state a crossfade leaves",
                       .minArgs = 1, .maxArgs = 1, .run = Anim}};
}  // namespace

}  // namespace ish::console
