/*
 * Gives the menu components one way to switch scene objects, play clips, load scenes and reach
 * stored settings, with a missing reference logged rather than dereferenced. The group helpers all
 * go through SetShown, so each missing element gets its own log entry. LoadBehindDialog is the
 * piece with state: it shares the running load with its caller through a slot, which the caller
 * can poll for progress or for whether a load is under way.
 */
#include "game/frontend/FrontendUtil.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"

namespace ish {

void SetShown(const Ref<GameObject>& obj, bool on, const Component& who, const char* field) {
  if (GameObject* g = obj.get()) {
    g->SetActive(on);
    return;
  }
  who.engine().log().Error("{}: {} on {} is not set", who.typeName(), field, who.gameObject()->Path());
}

void HideAll(const std::vector<Ref<GameObject>>& objs, const Component& who, const char* field) {
  for (const auto& o : objs) SetShown(o, false, who, field);
}

void ShowOnly(const std::vector<Ref<GameObject>>& objs, int index, const Component& who, const char* field) {
  // Hiding comes before the range check, so a bad index still clears the old choice. With three
  // objects, index 2 leaves the last one shown, while 3 or -1 leaves all hidden.
  HideAll(objs, who, field);
  if (index < 0 || index >= static_cast<int>(objs.size())) {
    who.engine().log().Error("{}: {} has no element {} on {}", who.typeName(), field, index, who.gameObject()->Path());
    return;
  }
  SetShown(objs[static_cast<size_t>(index)], true, who, field);
}

void PlayOneShot(const Ref<AudioSource>& source, const AudioClip& clip, const Component& who, const char* field) {
  if (AudioSource* a = source.get()) {
    a->PlayOneShot(clip);
    return;
  }
  who.engine().log().Error("{}: {} on {} is not set", who.typeName(), field, who.gameObject()->Path());
}

void PlayOwnClick(const Component& who, const AudioClip& clip) {
  if (AudioSource* a = who.GetComponent<AudioSource>()) a->PlayOneShot(clip);
  else who.engine().log().Error("{}: no AudioSource on {}", who.typeName(), who.gameObject()->Path());
}

Routine LoadBehindDialog(Component& who, const std::string& sceneName, std::shared_ptr<AsyncOperation>& slot,
                         Ref<GameObject> dialog, const char* dialogField) {
  auto op = who.engine().LoadSceneAsync(sceneName);
  // Filled before the first wait so the caller's progress bar can follow the load. Only failure
  // empties it again.
  slot = op;
  auto done = [op] { return op->isDone; };  // named: see WaitUntil in Routine.h
  co_await WaitUntil(done);
  if (op->failed) {
    slot.reset();
    Hide(dialog, who, dialogField);
  }
}

namespace front {

int ReadInt(const Component& who, const std::string& key) {
  Prefs* p = Prefs::Of(who.engine());
  if (!p) {
    who.engine().log().Error("{}: no stored settings", who.typeName());
    // Callers cannot tell this 0 from a stored 0.
    return 0;
  }
  return p->GetInt(key);
}

void WriteInt(const Component& who, const std::string& key, int value) {
  Prefs* p = Prefs::Of(who.engine());
  if (!p) {
    who.engine().log().Error("{}: no stored settings", who.typeName());
    return;
  }
  p->SetInt(key, value);
}

}  // namespace front
}  // namespace ish
