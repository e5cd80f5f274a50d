#pragma once
// The mini dragon's key panel: each physics step it reports which of its eight keys are held
// (by their place in `keyCodes`, as PressedKeyCode values) to whatever listens to KeyPressed,
// even when none is; the music key starts the panel's music at full volume.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;

enum class PressedKeyCode {
  SpeedUpPressed = 0,
  SpeedDownPressed = 1,
  ForwardPressed = 2,
  BackPressed = 3,
  LeftPressed = 4,
  RightPressed = 5,
  TurnLeftPressed = 6,
  TurnRightPressed = 7,
};

class MiniDragonControlPanel : public Component {
 public:
  using KeyListener = std::function<void(const std::vector<PressedKeyCode>&)>;

  Ref<AudioSource> MusicSound;
  std::string SpeedUp = "Space", SpeedDown = "C", Forward = "W", Back = "S", Left = "A", Right = "D",
              TurnLeft = "Q", TurnRight = "E", MusicOffOn = "M";
  std::vector<std::string> keyCodes;  ///< the first eight keys in order, built when created

  // KeyPressed: listeners get the keys held in each physics step.
  void AddKeyPressedListener(KeyListener l) { keyPressed_.push_back(std::move(l)); }
  bool HasKeyPressedListeners() const { return !keyPressed_.empty(); }
  // The keys held now, by their place in keyCodes.
  std::vector<PressedKeyCode> Pressed() const;

  void Awake() override;
  void FixedUpdate() override;

  static void Bind(TypeBuilder<MiniDragonControlPanel>& b);

 private:
  std::vector<KeyListener> keyPressed_;
};

}  // namespace ish
