#pragma once
// Small helpers the menu components share: showing and hiding scene objects that may be
// missing from the data (a logged error, never a crash) and the stored settings.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace ish {

// Shows or hides `obj`; a missing object is logged against `field` of `who`.
void SetShown(const Ref<GameObject>& obj, bool on, const Component& who, const char* field);
inline void Show(const Ref<GameObject>& obj, const Component& who, const char* field) { SetShown(obj, true, who, field); }
inline void Hide(const Ref<GameObject>& obj, const Component& who, const char* field) { SetShown(obj, false, who, field); }
void HideAll(const std::vector<Ref<GameObject>>& objs, const Component& who, const char* field);
// Hides every element and shows the one at `index`.
void ShowOnly(const std::vector<Ref<GameObject>>& objs, int index, const Component& who, const char* field);

class AudioSource;

// Loads `sceneName` in the background, keeping the load in `slot` until it is done (the
// engine then switches scenes). A load that fails is dropped and `dialog` hidden, so the menu
// can be used again rather than stay stuck behind its loading dialog. `sceneName` is read
// before the first wait only.
Routine LoadBehindDialog(Component& who, const std::string& sceneName, std::shared_ptr<AsyncOperation>& slot,
                         Ref<GameObject> dialog, const char* dialogField);

// Plays `clip` once on `source`; a missing source is logged against `field`.
void PlayOneShot(const Ref<AudioSource>& source, const AudioClip& clip, const Component& who, const char* field);
// Plays `clip` once on the audio source of `who`'s own object.
void PlayOwnClick(const Component& who, const AudioClip& clip);

namespace front {
int ReadInt(const Component& who, const std::string& key);
void WriteInt(const Component& who, const std::string& key, int value);
}  // namespace front

}  // namespace ish
