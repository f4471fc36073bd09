// Scene 0: the bootstrap that moves on to the level scene, and what lives for the whole run
// (the services and the notice about saving keep themselves through scene loads and remove
// later copies).
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/UI/Canvas.h"
#include "Scenes/GameScenes.h"
#include "Scenes/UIBuilder.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "Scripts/Managers/ManagerLayer/ManagerLayerController.h"
#include "Scripts/UI/SaveNoticeController.h"

using namespace ui;

namespace {
// Over every canvas of the level scene, its cover too: a notice about saving is never hidden.
constexpr int SaveNoticeSortingOrder = 100;

// The notice that progress can't be saved: the toast's look, above it, clear of the top bar
// and the title, on a canvas of its own that lives for the whole run.
void BuildSaveNotice() {
    GameObject* root = GameObject::Create("SaveNotice");
    root->AddComponent<Canvas>()->sortingOrder = SaveNoticeSortingOrder;
    GameObject* notice = Box("Notice", &root->transform, Center, {0, 560}, {960, 150});
    auto* group = notice->AddComponent<CanvasGroup>();
    group->alpha = 0;
    AddImage(notice, Panel, Rounded);
    GameObject* words = Box("NoticeText", &notice->transform, Fill, {0, 0}, {-60, -16});
    auto* controller = root->AddComponent<SaveNoticeController>();
    controller->canvasGroup = group;
    controller->noticeTxt = AddText(words, "", 44);
}
}  // namespace

void BuildStartScene(const GameContent& content) {
    GameObject::Create("ManagerLayer")->AddComponent<ManagerLayerController>();

    auto* ads = GameObject::Create("AdManager")->AddComponent<AdManager>();
    ads->adEventSo = &SharedAssets::Get<AdEventSo>();
    ads->levelEventSo = &SharedAssets::Get<LevelEventSo>();
    ads->settingsFile = content.assets->assetsDir / "Settings" / "AdSettings.json";

    GameObject::Create("GameAnalyticManager")->AddComponent<GameAnalyticManager>()->levelEventSo =
        &SharedAssets::Get<LevelEventSo>();

    BuildSaveNotice();
}
