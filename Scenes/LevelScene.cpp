// Scene 1: one level. The camera looks down on the board at an angle; the board owner
// holds the screws; the managers play it.
#include "Platform/Audio/AudioSource.h"
#include "Platform/Core/GameObject.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Input/Camera.h"
#include "Platform/Render/DrawList.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Scenes/BoardMeshes.h"
#include "Scenes/BoardTemplates.h"
#include "Scenes/GameScenes.h"
#include "Scripts/ConfettieController.h"
#include "Scripts/Data/DailyEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Data/PowerUpEventSo.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Data/UIEventSo.h"
#include "Scripts/Managers/AudioManager.h"
#include "Scripts/Managers/ClickManager.h"
#include "Scripts/Managers/GameManager.h"
#include "Scripts/Managers/HapticManager.h"
#include "Scripts/Managers/LevelManager.h"
#include "Scripts/Screw/BoardCamera.h"
#include "Scripts/Screw/NoWayOutChecker.h"
#include "Scripts/Screw/ScrewController.h"
#include "Scripts/Shop/ThemeShop.h"

namespace {
// Assembles a playable level in code: it applies the chosen looks, then creates the camera,
// services, managers, board, confetti and finally the interface. Objects are joined by plain
// assignment after AddComponent, so a new component needs its channels and references set here
// too. Components that must hear each other get the address of the same shared event object, above
// all the one LevelEventSo. Sounds, meshes, materials and level records are handed over by
// address, so the content has to outlive the scene.
PlayableAudio MakeSound(GameObject* owner, const AudioClip& clip) {
    auto* source = owner->AddComponent<AudioSource>();
    return PlayableAudio{source, &clip};
}
}  // namespace

// Expects content.assets and content.templates to be set, as both are dereferenced unchecked. The
// content is const, yet the templates it points to are changed here.
void BuildLevelScene(const GameContent& content) {
    const GameAssets& a = *content.assets;
    auto& levelEventSo = SharedAssets::Get<LevelEventSo>();

    // The board wears the looks chosen in the shop, read once as the scene is built: what is
    // chosen while it plays shows from the next board.
    const BoardLookSo& look = a.BoardLook(ThemeShop::Chosen(ThemeKind::Board).number);
    // The templates are shared, so both looks are written on every build, replacing those of the
    // previous level. This comes before the controller is given the screw template further down.
    content.templates->nutSet = &a.NutSet(ThemeShop::Chosen(ThemeKind::NutSet).number);
    content.templates->screwMaterial = &look.screw;
    DrawList::SetBackdrop(look.backdropBottom, look.backdropTop);

    auto* camera = GameObject::Create("Main Camera");
    // Aims at the middle of the board: pitched down 50 degrees from a height of 9, the view meets
    // y = 0 about 9 / tan(50) = 7.55 ahead, at z = -7.6 + 7.55 = -0.05. Change height, distance
    // and pitch together.
    camera->transform.SetPosition({0, 9.0f, -7.6f});
    camera->transform.SetEulerAngles({50, 0, 0});
    camera->AddComponent<Camera>()->fieldOfView = 52;
    auto* framing = camera->AddComponent<BoardCamera>();
    framing->footprintRadius = BoardMeshes::NutRadius + 0.05f;
    // Up to the top of a nut hovering at the spawn point.
    framing->reachHeight = BoardTemplates::NutStartHeight +
                           BoardTemplates::NutOffset * SingleScrewData::ShownCapacity + 0.45f +
                           BoardMeshes::NutHeight * 0.5f;

    auto* services = GameObject::Create("Services");
    services->AddComponent<HapticManager>();
    auto* audio = services->AddComponent<AudioManager>();
    // Each sound gets an AudioSource of its own, so this object carries seven; reach them through
    // these fields, since a lookup by type can't tell them apart.
    audio->pickNutSound = MakeSound(services, a.pickNutSound);
    audio->placeNutSound = MakeSound(services, a.placeNutSound);
    audio->winSound = MakeSound(services, a.winSound);
    audio->loseSound = MakeSound(services, a.loseSound);
    audio->screwCompletedSound = MakeSound(services, a.screwCompletedSound);
    audio->buttonClickSound = MakeSound(services, a.buttonClickSound);
    audio->refusedMoveSound = MakeSound(services, a.refusedMoveSound);

    auto* levels = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    levels->levelEventSo = &levelEventSo;
    // One entry per level number, a bad record played by its stand-in (LevelPack).
    for (const auto& slot : a.pack.PlayedLevelSlots()) {
        levels->levelDatas.push_back(&a.pack.levelDatas[static_cast<size_t>(slot.record)]);
        levels->levelStandIns.push_back(slot.standIn);
    }
    for (const auto& slot : a.pack.PlayedSecondaryLevelSlots()) {
        levels->secondaryLevelDatas.push_back(
            &a.pack.secondaryLevelDatas[static_cast<size_t>(slot.record)]);
        levels->secondaryLevelStandIns.push_back(slot.standIn);
    }

    auto* clicks = GameObject::Create("ClickManager")->AddComponent<ClickManager>();
    clicks->levelEventSo = &levelEventSo;
    // The power-up buttons of the interface fetch this channel by the same call, which is what
    // links them to the managers.
    clicks->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();

    auto* board = GameObject::Create("Board");
    auto* plate = GameObject::Create("Plate", &board->transform);
    // Lowered by half its 0.1 height scale, so a unit-high mesh centred on its origin has its top
    // at the board's y = 0.
    plate->transform.SetLocalPosition({0, -0.05f, 0});
    plate->transform.SetLocalScale({5.4f, 0.1f, 7.2f});
    auto* plateRenderer = plate->AddComponent<MeshRenderer>();
    plateRenderer->mesh = &a.meshes.plate;
    plateRenderer->material = &look.plate;
    // Set this late because the plate doesn't exist yet when the camera is made.
    framing->plate = &plate->transform;

    auto* controllerObject = GameObject::Create("ScrewController", &board->transform);
    auto* controller = controllerObject->AddComponent<ScrewController>();
    controller->screwPrefab = &content.templates->screw;
    controller->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    controller->levelEventSo = &levelEventSo;
    controller->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    auto* noWayOut = controllerObject->AddComponent<NoWayOutChecker>();
    noWayOut->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
    noWayOut->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    noWayOut->levelEventSo = &levelEventSo;

    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    game->powerUpEventSo = &SharedAssets::Get<PowerUpEventSo>();
    game->uiEventSo = &SharedAssets::Get<UIEventSo>();
    game->dailyEventSo = &SharedAssets::Get<DailyEventSo>();

    // Four bursts over the board, each with a child effect, played one after another on a win.
    auto* confetti = GameObject::Create("Confetti")->AddComponent<ConfettieController>();
    confetti->levelEventSo = &levelEventSo;
    // Spots and colours are matched by index, so both arrays and the loop's count must change
    // together.
    const Vector3 spots[4] = {
        {-1.6f, 3.2f, 0.8f}, {1.6f, 3.2f, 0.8f}, {-0.8f, 3.6f, -0.8f}, {0.8f, 3.6f, -0.8f}};
    const glm::vec4 colours[4] = {
        {1, 0.3f, 0.35f, 1}, {0.3f, 0.6f, 1, 1}, {1, 0.85f, 0.2f, 1}, {0.4f, 0.9f, 0.4f, 1}};
    for (int i = 0; i < 4; ++i) {
        auto* burst =
            GameObject::Create("ConfettiBurst" + std::to_string(i), &confetti->transform());
        burst->transform.SetPosition(spots[i]);
        auto* effect = burst->AddComponent<ParticleSystem>();
        effect->startColor = colours[i];
        effect->burstCount = 60;
        effect->startSpeed = 4.5f;
        effect->durationSeconds = 1.6f;
        auto* streamers =
            GameObject::Create("Streamers", &burst->transform)->AddComponent<ParticleSystem>();
        streamers->startColor = {1, 1, 1, 1};
        streamers->burstCount = 25;
        streamers->startSize = 0.06f;
        // Only the outer effect is listed, in the order of the spots; the streamers hang below it
        // as a child and have no entry.
        confetti->particles.push_back(effect);
    }

    // The level tip keeps this manager's address, so the manager must live as long as the
    // interface.
    BuildLevelUI(content, *levels);
}
