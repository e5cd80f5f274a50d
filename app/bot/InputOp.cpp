/*
 * Turns one input change into a JSON object and back, and plays it into the engine. FromJson
 * checks the shape and ranges of an object and fills an op; Apply sends an op to the touch input,
 * or for a press looks up the button by path and presses it. What `name` and `value` mean depends
 * on the kind, so ToJson, FromJson and Apply have to agree on each kind.
 */
#include "app/bot/InputOp.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "platform/controls/TouchInput.h"

namespace ish {

namespace {
const char* KindName(InputOp::Kind k) {
  switch (k) {
    case InputOp::Kind::Axis: return "axis";
    case InputOp::Kind::Button: return "button";
    case InputOp::Kind::Key: return "key";
    case InputOp::Kind::Press: return "press";
    case InputOp::Kind::Clear: return "clear";
    case InputOp::Kind::Pointer: return "pointer";
  }
  return "clear";
}
}  // namespace

nlohmann::json InputOp::ToJson() const {
  nlohmann::json j{{"frame", frame}, {"op", KindName(kind)}};
  if (kind != Kind::Clear) j["name"] = name;
  if (kind == Kind::Axis) j["value"] = value;
  // The float is written as a boolean here, and FromJson turns it back into 1 or 0.
  if (kind == Kind::Button || kind == Kind::Key) j["down"] = value != 0;
  if (kind == Kind::Pointer) {
    j["id"] = pointer;
    j["x"] = x;
    j["y"] = y;
  }
  return j;
}

std::string InputOp::FromJson(const nlohmann::json& j, InputOp& out) {
  if (!j.is_object()) return "an input line must be an object";
  auto frame = j.find("frame");
  auto op = j.find("op");
  // The JSON parser stores non-negative whole numbers as unsigned, so 12 passes while -1 and 12.0
  // are refused.
  if (frame == j.end() || !frame->is_number_unsigned()) return "\"frame\" must be a whole number";
  if (op == j.end() || !op->is_string()) return "\"op\" must be a string";
  // Clears fields left from an earlier use of `out`. On a later error it stays partly filled, so
  // callers must check the returned text first.
  out = InputOp{};
  out.frame = frame->get<uint64_t>();
  const std::string o = op->get<std::string>();
  if (o == "clear") {
    out.kind = Kind::Clear;
    return {};
  }
  if (o == "axis") out.kind = Kind::Axis;
  else if (o == "button") out.kind = Kind::Button;
  else if (o == "key") out.kind = Kind::Key;
  else if (o == "press") out.kind = Kind::Press;
  else if (o == "pointer") out.kind = Kind::Pointer;
  else return "unknown op \"" + o + "\" (axis, button, key, press, pointer, clear)";
  auto name = j.find("name");
  if (name == j.end() || !name->is_string() || name->get<std::string>().empty()) return "\"name\" must be a non-empty string";
  out.name = name->get<std::string>();
  if (out.kind == Kind::Axis) {
    auto v = j.find("value");
    if (v == j.end() || !v->is_number()) return "\"value\" must be a number";
    out.value = v->get<float>();
    // Written as a negated range so that a NaN, which fails both comparisons, is refused as well.
    if (!(out.value >= -1 && out.value <= 1)) return "\"value\" must be from -1 to 1";
  } else if (out.kind == Kind::Pointer) {
    if (out.name != "down" && out.name != "move" && out.name != "up") return "a pointer's \"name\" is down, move or up";
    auto id = j.find("id");
    auto x = j.find("x");
    auto y = j.find("y");
    if (id == j.end() || !id->is_number_integer() || x == j.end() || !x->is_number() || y == j.end() || !y->is_number())
      return "a pointer needs a whole \"id\" and numbers \"x\" and \"y\"";
    out.pointer = id->get<int>();
    out.x = x->get<float>();
    out.y = y->get<float>();
  } else if (out.kind != Kind::Press) {
    auto d = j.find("down");
    if (d == j.end() || !d->is_boolean()) return "\"down\" must be true or false";
    out.value = d->get<bool>() ? 1.0f : 0.0f;
  }
  return {};
}

std::string Apply(Engine& e, const InputOp& op) {
  TouchInput& in = InputOf(e);
  switch (op.kind) {
    case InputOp::Kind::Axis: return in.SetAxis(op.name, op.value);
    case InputOp::Kind::Button: return in.SetButton(op.name, op.value != 0);
    case InputOp::Kind::Key: return in.SetKey(op.name, op.value != 0);
    case InputOp::Kind::Clear: in.Clear(); return {};
    case InputOp::Kind::Pointer: {
      // A name other than down or move becomes Up. FromJson admits just the three names, but an op
      // built in code is not checked here.
      PointerPhase phase = op.name == "down" ? PointerPhase::Down : op.name == "move" ? PointerPhase::Move : PointerPhase::Up;
      return in.Pointer(e, op.pointer, {op.x, op.y}, phase);
    }
    case InputOp::Kind::Press: {
      GameObject* g = e.FindPath(op.name);
      Button* b = g ? g->GetComponent<Button>() : nullptr;
      // A missing object and an object without a Button end in the same error.
      if (!b) return "no button at " + op.name;
      if (!b->Press()) return "the button at " + op.name + " cannot be pressed now";
      return {};
    }
  }
  return {};
}

}  // namespace ish
