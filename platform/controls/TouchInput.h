#pragma once
// The player's input by name: buttons ("FireMachineGuns"), axes ("Horizontal", "Vertical",
// each in [-1, 1]), keys ("W", "Space") and look deltas from a touch pad. Everything that
// feeds it (the window's keyboard, mouse and touches, the console's `input` commands, the
// on-screen widgets) goes through the same calls, so a test that drives the console drives
// what a player drives.
//
// Reading, from a component:
//   const TouchInput& in = InputOf(engine());
//   float v = in.GetAxis("Vertical");
//   if (in.GetButton("FireMachineGuns")) ...      // held now
//   if (in.GetKeyDown("Space")) ...                // went down since the last frame ended
//   Vec2 look = in.look();                         // pad drag of this frame (pixels)
// "Down"/"Up" edges and `look` last until the end of the frame they are first seen in.
//
// Several sources may hold one button or push one axis (a key, a hold button, the console):
// a button is held while any source holds it, an axis is the clamped sum of its sources.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Module.h"
#include "platform/controls/InputBindings.h"

#include <nlohmann/json.hpp>

namespace ish {

class Engine;
class TouchWidget;

enum class PointerPhase { Down, Move, Up };

class TouchInput : public Module {
 public:
  // ---- reading ----
  bool GetButton(const std::string& name) const;
  bool GetButtonDown(const std::string& name) const;
  bool GetButtonUp(const std::string& name) const;
  float GetAxis(const std::string& name) const;
  bool GetKey(const std::string& code) const;  ///< canonical key name ("Space", "W")
  bool GetKeyDown(const std::string& code) const;
  bool GetKeyUp(const std::string& code) const;
  Vec2 look() const { return look_; }

  // ---- feeding: the window and the console ----
  // Each returns an empty string, or what was wrong (and then changes nothing).
  std::string SetAxis(const std::string& name, float value);          ///< value in [-1, 1]
  std::string SetButton(const std::string& name, bool down);
  std::string SetKey(const std::string& code, bool down);             ///< any case: "space"
  // A finger or the mouse at `pixel` (screen pixels, origin bottom-left). A finger that goes
  // down on a widget belongs to it until it comes up.
  std::string Pointer(Engine& e, int id, Vec2 pixel, PointerPhase phase);
  // Everything let go: keys, buttons, axes, pointers.
  void Clear();
  // buttons held, axes not at 0, keys held, pointers, look: the console's `input` answer.
  nlohmann::json State() const;

  // ---- feeding: widgets and code, each under a source name of its own ----
  void HoldButtonFrom(const std::string& source, const std::string& name, bool down);
  void SetAxisFrom(const std::string& source, const std::string& name, float value);
  void HoldKeyFrom(const std::string& source, const std::string& code, bool down);
  void AddLook(Vec2 delta) { look_ = look_ + delta; }
  // Lets go of everything the source holds.
  void ReleaseSource(const std::string& source);

  // ---- widgets ----
  void AddWidget(TouchWidget& w);
  void RemoveWidget(TouchWidget& w);

  // ---- bindings ----
  const InputBindings& bindings() const { return bindings_; }
  // Replaces the bindings; a bad file is refused with its error and the old ones stay.
  std::string LoadBindings(const std::filesystem::path& file);
  void SetBindings(InputBindings b);

  void EndFrame(Engine&) override;

 private:
  struct Held {
    std::set<std::string> sources;
  };
  struct PointerState {
    Vec2 pixel;
    Ref<TouchWidget> widget;
  };
  void Hold(std::map<std::string, Held>& table, std::set<std::string>& downs, std::set<std::string>& ups,
            const std::string& name, const std::string& source, bool down);
  TouchWidget* WidgetAt(Engine& e, Vec2 pixel) const;

  InputBindings bindings_;
  std::map<std::string, std::string> keyToButton_;  // key -> button bound to it
  std::map<std::string, Held> buttons_, keys_;
  std::set<std::string> buttonDowns_, buttonUps_, keyDowns_, keyUps_;
  std::map<std::string, std::map<std::string, float>> axes_;  // axis -> source -> value
  std::map<int, PointerState> pointers_;
  std::vector<Ref<TouchWidget>> widgets_;
  Vec2 look_;
};

// The engine's input module. Added when missing if called between frames; inside a frame a
// missing module reads as an empty one (the host and tests add it up front).
TouchInput& InputOf(Engine& e);

// The bindings the game ships with, for engines that load none.
InputBindings DefaultBindings();

}  // namespace ish
