// Scene 0: the bootstrap that moves on to the level scene, and the services that live for
// the whole run (they keep themselves through scene loads and remove later copies).
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Scenes/GameScenes.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Managers/ManagerLayer/ManagerLayerController.h"

void BuildStartScene(const GameContent& content) {
    GameObject::Create("ManagerLayer")->AddComponent<ManagerLayerController>();

    auto* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    ads->adEventSo = &SharedAssets::Get<AdEventSo>();
    ads->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    ads->settingsFile = content.assets->assetsDir / "Settings" / "AdSettings.json";

    GameObject::Create("GameAnalyticManager")->AddComponent<GameAnalyticManager>()->levelEventSo =
        &SharedAssets::Get<LevelEventSo>();
}
