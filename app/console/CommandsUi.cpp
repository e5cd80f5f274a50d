// Clicking as a player would: press.
#include "app/console/Session.h"
#include "engine/ui/Button.h"

namespace ish::console {

namespace {
// Clicks a Button on a player's behalf and explains a refusal. Press leaves the decision to
// Button::Press, and only when that returns false does Refusal look for the reason, testing the
// object, then the component, then its interactable flag. The canvas is named when none of these
// explains it.
std::string Refusal(const GameObject& g, const Button& b) {
  if (!g.activeInHierarchy()) return "press: " + g.Path() + " is inactive";
  if (!b.enabled()) return "press: the Button on " + g.Path() + " is disabled";
  if (!b.interactable) return "press: the Button on " + g.Path() + " is not interactable";
  return "press: the Button on " + g.Path() + " cannot be clicked (its canvas is disabled)";
}

Reply Press(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail("press: " + err);
  Button* b = g->GetComponent<Button>();
  if (!b) return Reply::Fail("press: " + g->Path() + " has no Button");
  if (!b->Press()) return Reply::Fail(Refusal(*g, *b));
  // Noted only after a click that went through, and by the object's own path, so a recording holds
  // just the presses that counted.
  s.Note({0, InputOp::Kind::Press, g->Path(), 0});
  return Reply::Ok({{"path", g->Path()}});
}

const Registrar kPress{{.name = "press", .usage = "press PATH",
                        .summary = "clicks the Button on that object; refused when inactive or not interactable",
                        .minArgs = 1, .maxArgs = 1, .run = Press}};
}  // namespace

}  // namespace ish::console
