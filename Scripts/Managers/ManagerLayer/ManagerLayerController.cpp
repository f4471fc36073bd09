#include "Scripts/Managers/ManagerLayer/ManagerLayerController.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/SceneManager.h"

void ManagerLayerController::Start() {
    Tasks::Start(*this, Boot());
}

Task ManagerLayerController::Boot() {
    co_await WaitFrames(1);
    // A bootstrap left from an earlier pass through the start scene has done its work: keep
    // only this one, so that every level played doesn't leave one more behind.
    for (GameObject* obj : World::AllObjects()) {
        if (obj == gameObject() || !obj->SurvivesLoads()) continue;
        if (auto* old = obj->GetComponent<ManagerLayerController>(); old && old != this)
            World::Destroy(obj);
    }
    DontDestroyOnLoad(gameObject());
    SceneManager::LoadScene(1);
}
