/*
 * Records when an effect was last started and derives from game time whether it still runs, so
 * nothing has to be updated or stopped.
 */
#include "Platform/Render/ParticleSystem.h"

#include "Platform/Core/GameObject.h"
#include "Platform/Core/Time.h"

void ParticleSystem::Play(bool withChildren) {
    ++_playCount;
    _startedAtNs = Time::TimeNs();
    if (!withChildren) return;
    // Children are played without their own children, as this loop already reaches those;
    // recursing would count them twice.
    for (auto* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->Play(false);
}

bool ParticleSystem::IsPlaying() const {
    return _startedAtNs >= 0 &&
           Time::TimeNs() - _startedAtNs < static_cast<int64_t>(durationSeconds * 1e9);
}

ParticleSystem::~ParticleSystem() {
    DrawList::Leave(this);
}
void ParticleSystem::OnEnable() {
    DrawList::Join(this);
}
void ParticleSystem::OnDisable() {
    DrawList::Leave(this);
}
