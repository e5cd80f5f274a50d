/*
 * Starts a coroutine that waits for the set time and then loads the set scene.
 */
#include "game/frontend/StartNextScene.h"

#include "engine/core/Engine.h"

namespace ish {

ISH_COMPONENT(StartNextScene)

void StartNextScene::Bind(TypeBuilder<StartNextScene>& b) {
  b.Field("mNextScene", &StartNextScene::mNextScene)
      .Field("mPlaySceneInSeconds", &StartNextScene::mPlaySceneInSeconds)
      .Method("PlayNextScene", &StartNextScene::PlayNextScene);
}

void StartNextScene::Start() { StartCoroutine(PlayNextScene()); }

Routine StartNextScene::PlayNextScene() {
  // The scene index is read only after the wait, so a change made meanwhile still counts.
  co_await WaitForSeconds(mPlaySceneInSeconds);
  engine().LoadScene(mNextScene);
}

}  // namespace ish
