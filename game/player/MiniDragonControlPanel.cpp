/*
 * Collects the held keys once per physics step, hands the list to the listeners in the order they
 * were added, then handles the music key. A key gets its meaning from its index alone, which
 * Pressed casts to a PressedKeyCode.
 */
#include "game/player/MiniDragonControlPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "platform/controls/TouchInput.h"

namespace ish {

ISH_COMPONENT(MiniDragonControlPanel)

void MiniDragonControlPanel::Bind(TypeBuilder<MiniDragonControlPanel>& b) {
  b.Field("MusicSound", &MiniDragonControlPanel::MusicSound)
      .Field("SpeedUp", &MiniDragonControlPanel::SpeedUp)
      .Field("SpeedDown", &MiniDragonControlPanel::SpeedDown)
      .Field("Forward", &MiniDragonControlPanel::Forward)
      .Field("Back", &MiniDragonControlPanel::Back)
      .Field("Left", &MiniDragonControlPanel::Left)
      .Field("Right", &MiniDragonControlPanel::Right)
      .Field("TurnLeft", &MiniDragonControlPanel::TurnLeft)
      .Field("TurnRight", &MiniDragonControlPanel::TurnRight)
      .Field("MusicOffOn", &MiniDragonControlPanel::MusicOffOn)
      .Field("keyCodes", &MiniDragonControlPanel::keyCodes);
}

// The order must match PressedKeyCode: index 2 is Forward, so holding W reports ForwardPressed.
void MiniDragonControlPanel::Awake() { keyCodes = {SpeedUp, SpeedDown, Forward, Back, Left, Right, TurnLeft, TurnRight}; }

std::vector<PressedKeyCode> MiniDragonControlPanel::Pressed() const {
  const TouchInput& in = InputOf(engine());
  std::vector<PressedKeyCode> out;
  // The limit of 8 keeps the cast inside the enum if the list is longer.
  for (size_t i = 0; i < keyCodes.size() && i < 8; ++i)
    if (in.GetKey(keyCodes[i])) out.push_back(static_cast<PressedKeyCode>(i));
  return out;
}

void MiniDragonControlPanel::FixedUpdate() {
  const std::vector<PressedKeyCode> pressed = Pressed();
  // A listener may add another; walk a copy.
  const std::vector<KeyListener> listeners = keyPressed_;
  // MiniDragonController relies on the empty list too: it lets its stick return to centre.
  for (const KeyListener& l : listeners) l(pressed);
  AudioSource* music = MusicSound.get();
  // Once started the volume is 1, so holding the key does not restart the music each step.
  if (music && InputOf(engine()).GetKey(MusicOffOn) && music->volume != 1.0f) {
    music->volume = 1;
    music->Play();
  }
}

}  // namespace ish
