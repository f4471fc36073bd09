#include "Scenes/BoardTemplates.h"

#include "Platform/Core/SharedAssets.h"
#include "Platform/Input/BoxCollider.h"
#include "Platform/Input/CapsuleCollider.h"
#include "Platform/Input/LayerMask.h"
#include "Platform/Render/MeshRenderer.h"
#include "Platform/Render/ParticleSystem.h"
#include "Scenes/GameAssets.h"
#include "Scripts/Data/ScrewEventSo.h"
#include "Scripts/Nuts/SingleNut.h"
#include "Scripts/Screw/SingleScrew.h"

std::unique_ptr<BoardTemplates> BoardTemplates::Make(const GameAssets& assets) {
    auto owned = std::make_unique<BoardTemplates>();
    BoardTemplates& t = *owned;
    t.nutSet = &assets.nutMaterialSo;
    t.screwMaterial = &assets.screwMaterial;
    const Template* nutTemplate = &t.nut;
    const GameAssets* a = &assets;
    const BoardTemplates* looks = &t;
    t.nut = {"Nut", [a, looks](GameObject& root) {
                 auto* renderer = root.AddComponent<MeshRenderer>();
                 renderer->mesh = &a->meshes.nut;
                 auto* nut = root.AddComponent<SingleNut>();
                 nut->nutMaterialSo = looks->nutSet;
                 nut->nutAnimationSo = &a->nutAnimationSo;
                 nut->nutMeshRenderer = renderer;
             }};
    t.screw = {
        "Screw", [a, nutTemplate, looks](GameObject& root) {
            root.layer = LayerMask::NameToLayer("Screw");
            auto* rod = root.AddComponent<MeshRenderer>();
            rod->mesh = &a->meshes.rod;
            rod->material = looks->screwMaterial;
            auto* base = GameObject::Create("Base", &root.transform);
            auto* baseRenderer = base->AddComponent<MeshRenderer>();
            baseRenderer->mesh = &a->meshes.base;
            baseRenderer->material = looks->screwMaterial;
            // What a press picks the screw by, fitted to what is drawn so that a press lands on
            // the screw under the finger (the camera looks down: a shape reaching above or
            // behind what is drawn would cover the stacks of the row behind). Boxes as wide as
            // the gap to the next screw of a row (1 apart) allows and as deep as the nuts: the
            // stack (its height follows the nuts, SingleScrew) and the lifted nut; round the rod
            // a capsule from the base to just above its tip. The first is the screw's main one.
            const float halfWidth = 0.49f, halfDepth = 0.35f;
            auto* stackShape = root.AddComponent<BoxCollider>();
            stackShape->size = {2 * halfWidth, 1, 2 * halfDepth};
            auto* rodShape = root.AddComponent<CapsuleCollider>();
            rodShape->radius = 0.17f;
            rodShape->height = BoardMeshes::RodHeight + 0.06f;
            rodShape->center = {0, 0.5f * rodShape->height, 0};
            auto* liftedShape = root.AddComponent<BoxCollider>();
            const float hover = NutStartHeight + NutOffset * SingleScrewData::ShownCapacity + 0.45f;
            liftedShape->center = {0, hover, 0};
            liftedShape->size = {2 * halfWidth, BoardMeshes::NutHeight + 0.1f, 2 * halfDepth};
            liftedShape->SetEnabled(false);

            auto* start = GameObject::Create("NutStartPoint", &root.transform);
            start->transform.SetLocalPosition({0, NutStartHeight, 0});
            auto* spawn = GameObject::Create("NutSpawnPoint", &root.transform);
            spawn->transform.SetLocalPosition({0, hover, 0});

            // Shown once the screw is finished, and for the rest of the level.
            auto* cap = GameObject::Create("CompletedCap", &root.transform);
            cap->transform.SetLocalPosition({0, BoardMeshes::RodHeight - 0.03f, 0});
            auto* capRenderer = cap->AddComponent<MeshRenderer>();
            capRenderer->mesh = &a->meshes.cap;
            capRenderer->material = &a->completedMaterial;
            cap->SetActive(false);

            // A red disc under the screw, flashed with its rod when it refuses a nut.
            auto* refused = GameObject::Create("RefusedMark", &root.transform);
            refused->transform.SetLocalPosition({0, 0.015f, 0});
            refused->transform.SetLocalScale({1.9f, 0.15f, 1.9f});
            auto* refusedRenderer = refused->AddComponent<MeshRenderer>();
            refusedRenderer->mesh = &a->meshes.cap;
            refusedRenderer->material = &a->refusedMaterial;
            refused->SetActive(false);

            // Round the foot of the screw a hint points to, wider than a nut so that it shows
            // round a full stack; the rod above the stack lights up with it.
            auto* ring = GameObject::Create("MarkedRing", &root.transform);
            ring->transform.SetLocalPosition({0, 0.005f, 0});
            auto* ringRenderer = ring->AddComponent<MeshRenderer>();
            ringRenderer->mesh = &a->meshes.ring;
            ringRenderer->material = &a->hintMaterial;
            ring->SetActive(false);

            auto* effect = GameObject::Create("CompletedParticle", &root.transform);
            effect->transform.SetLocalPosition({0, 2.0f, 0});
            auto* burst = effect->AddComponent<ParticleSystem>();
            burst->startColor = {1.0f, 0.85f, 0.3f, 1};
            burst->burstCount = 40;
            auto* sparkles =
                GameObject::Create("Sparkles", &effect->transform)->AddComponent<ParticleSystem>();
            sparkles->startColor = {1, 1, 1, 1};
            sparkles->burstCount = 20;
            sparkles->startSize = 0.05f;

            auto* screw = root.AddComponent<SingleScrew>();
            screw->nutPrefab = nutTemplate;
            screw->nutStartPoint = &start->transform;
            screw->nutSpawnPoint = &spawn->transform;
            screw->nutOffset = NutOffset;
            screw->nutAnimationSo = &a->nutAnimationSo;
            screw->screwEventSo = &SharedAssets::Get<ScrewEventSo>();
            screw->screwCompletedParticle = burst;
            screw->baseRenderer = baseRenderer;
            screw->markedMaterial = &a->hintMaterial;
            screw->markedRing = ring;
            screw->rodRenderer = rod;
            screw->completedCap = cap;
            screw->completedMaterial = &a->completedMaterial;
            screw->refusedMark = refused;
            screw->refusedMaterial = &a->refusedMaterial;
            screw->stackPickShape = stackShape;
            screw->liftedPickShape = liftedShape;
            screw->nutHalfHeight = 0.5f * BoardMeshes::NutHeight;
        }};
    return owned;
}
