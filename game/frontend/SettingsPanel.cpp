/*
 * Keeps the sound and music switches in stored values and holds no copy of them. The toggles write
 * the store, and Apply reads it back to set the labels and the music source, so a toggle has to
 * write first and call Apply afterwards.
 */
#include "game/frontend/SettingsPanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/frontend/FrontendUtil.h"
#include "game/gameplay/StoredProgress.h"

namespace ish {

ISH_COMPONENT(SettingsPanel)

void SettingsPanel::Bind(TypeBuilder<SettingsPanel>& b) {
  b.Field("panel", &SettingsPanel::panel)
      .Field("helpPanel", &SettingsPanel::helpPanel)
      .Field("soundLabel", &SettingsPanel::soundLabel)
      .Field("musicLabel", &SettingsPanel::musicLabel)
      .Field("music", &SettingsPanel::music)
      .Field("effects", &SettingsPanel::effects)
      .Method("Open", &SettingsPanel::Open)
      .Method("Close", &SettingsPanel::Close)
      .Method("ToggleSound", &SettingsPanel::ToggleSound)
      .Method("ToggleMusic", &SettingsPanel::ToggleMusic)
      .Method("ShowHelp", &SettingsPanel::ShowHelp)
      .Method("HideHelp", &SettingsPanel::HideHelp);
}

// The two stored values have opposite senses: 1 means sound on, but music off. A value of 0
// therefore reads as sound off and music on.
bool SettingsPanel::SoundOn() const { return front::ReadInt(*this, keys::kSfxPlayerActive) == 1; }
bool SettingsPanel::MusicOn() const { return front::ReadInt(*this, keys::kMusicOff) != 1; }

void SettingsPanel::Start() { Apply(); }

void SettingsPanel::Open() {
  Show(panel, *this, "panel");
  // Hidden on opening too, so the settings box starts without the help whatever state it was left
  // in.
  Hide(helpPanel, *this, "helpPanel");
  Apply();
}

void SettingsPanel::Close() {
  Hide(helpPanel, *this, "helpPanel");
  Hide(panel, *this, "panel");
}

void SettingsPanel::ToggleSound() {
  front::WriteInt(*this, keys::kSfxPlayerActive, SoundOn() ? 0 : 1);
  // SoundOn now reads the value just written, so the loop acts on the new state. Players that are
  // already running are not started again.
  for (auto& ref : effects) {
    AudioSource* src = ref.get();
    if (!src) continue;
    if (!SoundOn()) src->Stop();
    else if (!src->isPlaying()) src->Play();
  }
  Apply();
}

void SettingsPanel::ToggleMusic() {
  front::WriteInt(*this, keys::kMusicOff, MusicOn() ? 1 : 0);
  Apply();
}

void SettingsPanel::ShowHelp() { Show(helpPanel, *this, "helpPanel"); }
void SettingsPanel::HideHelp() { Hide(helpPanel, *this, "helpPanel"); }

void SettingsPanel::Apply() {
  if (Text* t = soundLabel.get()) t->text = SoundOn() ? "Sound: On" : "Sound: Off";
  if (Text* t = musicLabel.get()) t->text = MusicOn() ? "Music: On" : "Music: Off";
  // Changes mute and not volume, so a volume set elsewhere, such as the dimming in
  // RewardClaimCanvas, is not overwritten.
  if (AudioSource* m = music.get()) m->mute = !MusicOn();
}

}  // namespace ish
