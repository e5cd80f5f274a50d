/*
 * Merges input from keys, on-screen widgets and the console into named buttons, axes and keys that
 * can be polled. Each hold is stored under the source that made it, and edges are recorded only
 * when the first source takes hold or the last lets go. A key change is passed on to the button
 * bound to it, while bound axes look up their keys when read. A pointer goes to the topmost widget
 * under it at touch-down, and that widget feeds its results back under its own source name.
 * EndFrame has to run after the frame's readers, or edges and look would carry over.
 */
#include "platform/controls/TouchInput.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "platform/controls/InputKeys.h"
#include "platform/controls/TouchWidget.h"

namespace ish {

namespace {
const std::string kConsole = "console";
bool Has(const std::set<std::string>& s, const std::string& k) { return s.count(k) != 0; }
}  // namespace

// ---- reading ----

bool TouchInput::GetButton(const std::string& name) const {
  // An entry stays in the table with an empty source set after its last release, so being found
  // does not mean being held.
  auto it = buttons_.find(name);
  return it != buttons_.end() && !it->second.sources.empty();
}
bool TouchInput::GetButtonDown(const std::string& name) const { return Has(buttonDowns_, name); }
bool TouchInput::GetButtonUp(const std::string& name) const { return Has(buttonUps_, name); }

float TouchInput::GetAxis(const std::string& name) const {
  float v = 0;
  // All pushes are summed first, then each bound side adds at most 1 however many of its keys are
  // down, and the clamp comes last. A stick at 0.4 plus a positive key gives 1.4, read as 1; keys
  // on both sides cancel out.
  if (auto it = axes_.find(name); it != axes_.end())
    for (auto& [src, x] : it->second) v += x;
  if (auto it = bindings_.axes.find(name); it != bindings_.axes.end()) {
    auto any = [&](const std::vector<std::string>& ks) {
      return std::any_of(ks.begin(), ks.end(), [&](const std::string& k) { return GetKey(k); });
    };
    if (any(it->second.positive)) v += 1;
    if (any(it->second.negative)) v -= 1;
  }
  return Clamp(v, -1, 1);
}

bool TouchInput::GetKey(const std::string& code) const {
  auto it = keys_.find(code);
  return it != keys_.end() && !it->second.sources.empty();
}
bool TouchInput::GetKeyDown(const std::string& code) const { return Has(keyDowns_, code); }
bool TouchInput::GetKeyUp(const std::string& code) const { return Has(keyUps_, code); }

// ---- feeding ----

void TouchInput::Hold(std::map<std::string, Held>& table, std::set<std::string>& downs, std::set<std::string>& ups,
                      const std::string& name, const std::string& source, bool down) {
  // Sources form a set, so repeated presses from one source count once. If a key and the console
  // both hold "Jump", the first press records the down edge, the first release nothing, the second
  // release the up edge. A press and release within one frame leaves both edges set, though the
  // button no longer reads as held.
  Held& h = table[name];
  const bool was = !h.sources.empty();
  if (down) h.sources.insert(source);
  else h.sources.erase(source);
  const bool now = !h.sources.empty();
  if (now && !was) downs.insert(name);
  if (was && !now) ups.insert(name);
}

void TouchInput::HoldButtonFrom(const std::string& source, const std::string& name, bool down) {
  Hold(buttons_, buttonDowns_, buttonUps_, name, source, down);
}

void TouchInput::HoldKeyFrom(const std::string& source, const std::string& code, bool down) {
  // Only a real change of the key reaches the button: with two sources on one key, letting go of
  // one must not release it. The "key:" source carries the key's name, so two keys bound to one
  // button hold it independently.
  const bool was = GetKey(code);
  Hold(keys_, keyDowns_, keyUps_, code, source, down);
  const bool now = GetKey(code);
  if (was != now)
    if (auto it = keyToButton_.find(code); it != keyToButton_.end()) HoldButtonFrom("key:" + code, it->second, now);
}

void TouchInput::SetAxisFrom(const std::string& source, const std::string& name, float value) {
  // Dropping the entry reads the same as adding 0, and leaves no idle sources behind.
  if (value == 0) {
    if (auto it = axes_.find(name); it != axes_.end()) it->second.erase(source);
    return;
  }
  axes_[name][source] = Clamp(value, -1, 1);
}

void TouchInput::ReleaseSource(const std::string& source) {
  // Walks copies because the calls inside edit the live tables. Going through them records the up
  // edges and lets a released key free its bound button; axes have no edges, so their entries are
  // just erased.
  for (auto& [name, h] : std::map<std::string, Held>(buttons_))
    if (Has(h.sources, source)) HoldButtonFrom(source, name, false);
  for (auto& [code, h] : std::map<std::string, Held>(keys_))
    if (Has(h.sources, source)) HoldKeyFrom(source, code, false);
  for (auto& [name, srcs] : axes_) srcs.erase(source);
}

std::string TouchInput::SetAxis(const std::string& name, float value) {
  if (name.empty()) return "an axis needs a name";
  // NaN passes both range comparisons, so the finite test is what refuses it.
  if (!std::isfinite(value) || value < -1 || value > 1) return "axis value must be between -1 and 1";
  SetAxisFrom(kConsole, name, value);
  return {};
}

std::string TouchInput::SetButton(const std::string& name, bool down) {
  if (name.empty()) return "a button needs a name";
  HoldButtonFrom(kConsole, name, down);
  return {};
}

std::string TouchInput::SetKey(const std::string& code, bool down) {
  // Lookups compare names exactly; without the canonical spelling "space" and "Space" would be two
  // separate keys.
  std::optional<std::string> k = CanonicalKey(code);
  if (!k) return "unknown key \"" + code + "\"";
  HoldKeyFrom(kConsole, *k, down);
  return {};
}

TouchWidget* TouchInput::WidgetAt(Engine& e, Vec2 pixel) const {
  const Vec2 screen = Screen::Size(e);
  TouchWidget* best = nullptr;
  int bestOrder = 0;
  // Later widgets of the same canvas order lie on top, as they are drawn later.
  for (const Ref<TouchWidget>& r : widgets_) {
    TouchWidget* w = r.get();
    if (!w || !w->Touchable() || !w->ContainsPixel(screen, pixel)) continue;
    const Canvas* c = Canvas::Enclosing(w->gameObject());
    const int order = c ? c->sortingOrder : 0;
    // The first hit is taken whatever its order, so a negative order can still win. After that,
    // orders 1, 0, 1 return the third widget, because >= settles ties for the later one.
    if (!best || order >= bestOrder) best = w, bestOrder = order;
  }
  return best;
}

std::string TouchInput::Pointer(Engine& e, int id, Vec2 pixel, PointerPhase phase) {
  if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) return "pointer position must be finite";
  auto it = pointers_.find(id);
  switch (phase) {
    case PointerPhase::Down: {
      if (it != pointers_.end()) return "pointer " + std::to_string(id) + " is already down";
      // Recorded even when no widget is hit: the widget then stays empty, so sliding onto one
      // later does nothing until the finger is lifted and put down again.
      PointerState& p = pointers_[id];
      p.pixel = pixel;
      if (TouchWidget* w = WidgetAt(e, pixel)) {
        p.widget = w;
        w->PointerDown(*this, id, pixel);
      }
      return {};
    }
    case PointerPhase::Move: {
      if (it == pointers_.end()) return "pointer " + std::to_string(id) + " is not down";
      it->second.pixel = pixel;
      if (TouchWidget* w = it->second.widget.get(); w && w->Touchable()) w->PointerMove(*this, id, pixel);
      return {};
    }
    case PointerPhase::Up: {
      if (it == pointers_.end()) return "pointer " + std::to_string(id) + " is not down";
      // Copied out because the erase destroys the entry; the id is already free when the widget
      // reacts.
      Ref<TouchWidget> w = it->second.widget;
      pointers_.erase(it);
      if (TouchWidget* tw = w.get(); tw && tw->Touchable()) tw->PointerUp(*this, id, pixel);
      return {};
    }
  }
  return {};
}

void TouchInput::Clear() {
  // Pointers are dropped before the widgets are told, as LetGo expects. A pointer that hit no
  // widget leaves a null reference here, skipped below.
  std::vector<Ref<TouchWidget>> owners;
  for (auto& [id, p] : pointers_) owners.push_back(p.widget);
  pointers_.clear();
  for (auto& r : owners)
    if (TouchWidget* w = r.get()) w->LetGo(*this);
  // Emptying the tables records no edges by itself, so whatever is still held gets its up edge
  // first.
  for (auto& [name, h] : buttons_)
    if (!h.sources.empty()) buttonUps_.insert(name);
  for (auto& [code, h] : keys_)
    if (!h.sources.empty()) keyUps_.insert(code);
  buttons_.clear();
  keys_.clear();
  axes_.clear();
  look_ = {};
}

nlohmann::json TouchInput::State() const {
  nlohmann::json buttons = nlohmann::json::array(), keys = nlohmann::json::array(), axes = nlohmann::json::object();
  nlohmann::json pointers = nlohmann::json::array();
  for (auto& [name, h] : buttons_)
    if (!h.sources.empty()) buttons.push_back(name);
  for (auto& [code, h] : keys_)
    if (!h.sources.empty()) keys.push_back(code);
  // Axes driven only by bound keys have no entry in axes_, so the names come from both places; the
  // set removes duplicates.
  std::set<std::string> axisNames;
  for (auto& [name, srcs] : axes_) axisNames.insert(name);
  for (auto& [name, a] : bindings_.axes) axisNames.insert(name);
  for (const std::string& name : axisNames)
    if (float v = GetAxis(name); v != 0) axes[name] = v;
  for (auto& [id, p] : pointers_) {
    nlohmann::json j = {{"id", id}, {"x", p.pixel.x}, {"y", p.pixel.y}, {"widget", nullptr}};
    if (TouchWidget* w = p.widget.get()) j["widget"] = w->gameObject()->Path();
    pointers.push_back(j);
  }
  return {{"buttons", buttons}, {"axes", axes}, {"keys", keys}, {"pointers", pointers},
          {"look", nlohmann::json::array({look_.x, look_.y})}};
}

// ---- widgets ----

void TouchInput::AddWidget(TouchWidget& w) {
  // Removing first prevents a double entry and moves the widget to the end, on top of others with
  // the same canvas order.
  RemoveWidget(w);
  widgets_.emplace_back(&w);
}

void TouchInput::RemoveWidget(TouchWidget& w) {
  std::erase_if(widgets_, [&](const Ref<TouchWidget>& r) { return !r.get() || r.get() == &w; });
}

// ---- bindings ----

void TouchInput::SetBindings(InputBindings b) {
  // Let go of what the old bindings held, then hold what the keys down now stand for.
  for (auto& [code, button] : keyToButton_) HoldButtonFrom("key:" + code, button, false);
  bindings_ = std::move(b);
  keyToButton_.clear();
  // Each key maps to one button; if it is listed under several, the last one visited keeps it.
  for (auto& [button, codes] : bindings_.buttons)
    for (const std::string& k : codes) keyToButton_[k] = button;
  for (auto& [code, button] : keyToButton_)
    if (GetKey(code)) HoldButtonFrom("key:" + code, button, true);
}

std::string TouchInput::LoadBindings(const std::filesystem::path& file) {
  // Loaded into a local, so a failed load leaves the active bindings untouched.
  InputBindings b;
  std::string err = InputBindings::Load(file, b);
  if (err.empty()) SetBindings(std::move(b));
  return err;
}

void TouchInput::EndFrame(Engine&) {
  // Only the per-frame record goes; held buttons, keys and axis pushes last until their sources
  // release them.
  buttonDowns_.clear();
  buttonUps_.clear();
  keyDowns_.clear();
  keyUps_.clear();
  look_ = {};
}

InputBindings DefaultBindings() {
  InputBindings b;
  b.axes["Horizontal"] = {{"A", "Left"}, {"D", "Right"}};
  b.axes["Vertical"] = {{"S", "Down"}, {"W", "Up"}};
  b.buttons["FireMachineGuns"] = {"LeftCtrl", "F"};
  b.buttons["Jump"] = {"Space"};
  b.buttons["HandBrake"] = {"LeftShift", "X"};
  return b;
}

// Default bindings are set only when the module is created here, so later calls do not overwrite
// bindings loaded since.
TouchInput& InputOf(Engine& e) {
  if (TouchInput* in = e.GetModule<TouchInput>()) return *in;
  if (!e.inFrame()) {
    TouchInput& in = e.AddModule<TouchInput>();
    in.SetBindings(DefaultBindings());
    return in;
  }
  static TouchInput none;  // modules must not be added while the frame walks them
  return none;
}

}  // namespace ish
