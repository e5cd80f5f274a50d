#pragma once
// The main menu's settings: a sound switch (the stored "SFXPlayerActive" that the game's
// sound players obey), a music switch for the menu music, and the controls help.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace ish {

class AudioSource;
class Text;

class SettingsPanel : public Component {
 public:
  Ref<GameObject> panel;                  ///< the settings box
  Ref<GameObject> helpPanel;              ///< the controls help inside it
  Ref<Text> soundLabel;                   ///< "Sound: On" / "Sound: Off"
  Ref<Text> musicLabel;                   ///< "Music: On" / "Music: Off"
  Ref<AudioSource> music;                 ///< the menu music
  std::vector<Ref<AudioSource>> effects;  ///< players that start only with the sound on

  void Start() override;
  void Open();
  void Close();
  void ToggleSound();
  void ToggleMusic();
  void ShowHelp();
  void HideHelp();

  bool SoundOn() const;
  bool MusicOn() const;

  static void Bind(TypeBuilder<SettingsPanel>& b);

 private:
  void Apply();
};

}  // namespace ish
