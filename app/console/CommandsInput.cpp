// Driving the player's input and placing objects for tests: input, place.
#include <cmath>

#include "app/console/Session.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "platform/controls/TouchInput.h"

namespace ish::console {

namespace {
// Feeds player input into the engine's TouchInput and puts objects at given spots. Input checks
// the words of one form, applies the change, notes it on the session if it was accepted, and ends
// in Answer, which replies with the error or the whole input state. Place stands apart: it reads
// all its numbers before it moves anything, then brings the object's physics body into line. The
// notes are what a recording of the session is made from, so a new form of input has to leave one
// too.
std::optional<bool> DownUp(const std::string& s) {
  if (s == "down") return true;
  if (s == "up") return false;
  return std::nullopt;
}

Reply Answer(Session& s, const std::string& err) {
  if (!err.empty()) return Reply::Fail("input: " + err);
  return Reply::Ok(InputOf(s.engine()).State());
}

Reply Input(Session& s, const Args& a) {
  TouchInput& in = InputOf(s.engine());
  if (a.size() == 0) return Reply::Ok(in.State());
  const std::string& what = a[0];
  if (what == "clear") {
    if (a.size() != 1) return Reply::Fail("usage: input clear");
    in.Clear();
    s.Note({0, InputOp::Kind::Clear, "", 0});
    return Answer(s, {});
  }
  if (what == "axis") {
    if (a.size() != 3) return Reply::Fail("usage: input axis NAME VALUE");
    std::optional<double> v = ParseNumber(a[2]);
    if (!v) return Reply::Fail("input: axis value must be a number, not \"" + a[2] + "\"");
    std::string err = in.SetAxis(a[1], static_cast<float>(*v));
    // Noted only once SetAxis has accepted it, so a refused input leaves no trace in a recording.
    // The other forms follow the same rule.
    if (err.empty()) s.Note({0, InputOp::Kind::Axis, a[1], static_cast<float>(*v)});
    return Answer(s, err);
  }
  if (what == "button" || what == "key") {
    if (a.size() != 3) return Reply::Fail("usage: input " + what + (what == "key" ? " CODE" : " NAME") + " down|up");
    std::optional<bool> down = DownUp(a[2]);
    if (!down) return Reply::Fail("input: say down or up, not \"" + a[2] + "\"");
    std::string err = what == "key" ? in.SetKey(a[1], *down) : in.SetButton(a[1], *down);
    // A key or button has no strength, so down is stored as 1 and up as 0 in the field that holds
    // an axis value.
    if (err.empty()) s.Note({0, what == "key" ? InputOp::Kind::Key : InputOp::Kind::Button, a[1], *down ? 1.0f : 0.0f});
    return Answer(s, err);
  }
  if (what == "pointer") {
    if (a.size() != 5) return Reply::Fail("usage: input pointer ID X Y down|move|up");
    std::optional<long long> id = ParseInt(a[1]);
    std::optional<double> x = ParseNumber(a[2]), y = ParseNumber(a[3]);
    // The range is checked on the long long, before the id is narrowed to int below.
    if (!id || *id < 0 || *id > 1000000) return Reply::Fail("input: pointer id must be a whole number from 0 to 1000000");
    if (!x || !y) return Reply::Fail("input: pointer position must be two numbers (pixels from the bottom-left)");
    PointerPhase phase;
    if (a[4] == "down") phase = PointerPhase::Down;
    else if (a[4] == "move") phase = PointerPhase::Move;
    else if (a[4] == "up") phase = PointerPhase::Up;
    else return Reply::Fail("input: say down, move or up, not \"" + a[4] + "\"");
    std::string err = in.Pointer(s.engine(), static_cast<int>(*id), {float(*x), float(*y)}, phase);
    if (err.empty()) {
      // The phase travels as its word, down, move or up, in the field that holds the name for
      // other kinds; id and position have fields of their own.
      InputOp op{0, InputOp::Kind::Pointer, a[4], 0};
      op.pointer = static_cast<int>(*id);
      op.x = float(*x);
      op.y = float(*y);
      s.Note(op);
    }
    return Answer(s, err);
  }
  return Reply::Fail("input: unknown \"" + what + "\" (axis, button, key, pointer, clear)");
}

Reply Place(Session& s, const Args& a) {
  std::string err;
  GameObject* g = s.Object(a[0], err);
  if (!g) return Reply::Fail(err);
  // Six words are PATH X Y Z YAW PITCH, with the roll missing. The limits in the Registrar entry
  // can't rule out a count in the middle, so it is done here.
  if (a.size() == 6) return Reply::Fail("place: give both PITCH and ROLL, or neither");
  double v[6] = {0, 0, 0, 0, 0, 0};
  // Every word is parsed before the transform is touched, so a bad last number leaves the object
  // where it was. Word i lands in v[i - 1] because a[0] is the path.
  for (size_t i = 1; i < a.size(); ++i) {
    std::optional<double> n = ParseNumber(a[i]);
    if (!n || std::fabs(*n) > 1e6) return Reply::Fail("place: \"" + a[i] + "\" is not a coordinate (a number within 1e6)");
    v[i - 1] = *n;
  }
  Transform& t = g->transform();
  t.SetPosition({float(v[0]), float(v[1]), float(v[2])});
  // With only X Y Z given, neither rotation line runs and the object keeps its heading. A yaw
  // alone sets pitch and roll to 0.
  if (a.size() == 5) t.SetRotation(Quat::Euler(0, float(v[3]), 0));
  // The command gives yaw first but Euler takes it second: "place PATH 0 0 0 90 10 5" becomes
  // Euler(10, 90, 5).
  if (a.size() == 7) t.SetRotation(Quat::Euler(float(v[4]), float(v[3]), float(v[5])));
  if (Rigidbody* rb = g->GetComponent<Rigidbody>()) {
    // Speed and forces still waiting to be applied are cleared, or they would carry the object
    // away from its new place.
    rb->velocity = rb->angularVelocity = Vec3{};
    rb->pendingForce = rb->pendingTorque = Vec3{};
    // Runs after the transform and speeds are set, so the physics world picks up the final values;
    // without a physics module the step is skipped.
    if (PhysicsWorld* w = s.engine().GetModule<PhysicsWorld>()) w->SyncBody(*rb);
  }
  auto vec = [](Vec3 p) { return Json::array({p.x, p.y, p.z}); };
  return Reply::Ok({{"path", g->Path()}, {"position", vec(t.position())}, {"euler", vec(t.eulerAngles())}});
}

const Registrar kInput{{.name = "input",
                        .usage = "input [axis NAME V | button NAME down|up | key CODE down|up | pointer ID X Y down|move|up | clear]",
                        .summary = "drives the player's input as the window does; alone, answers the input state",
                        .minArgs = 0, .maxArgs = 5, .run = Input}};
const Registrar kPlace{{.name = "place", .usage = "place PATH X Y Z [YAW [PITCH ROLL]]",
                        .summary = "puts an object (and its body, at rest) at a world position and heading",
                        .minArgs = 4, .maxArgs = 7, .run = Place}};
}  // namespace

}  // namespace ish::console
