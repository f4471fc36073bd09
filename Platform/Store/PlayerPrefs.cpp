/*
 * Passes each call on to one KeyValueStore, looked up afresh in the running engine's state, so a
 * switch through Use takes effect at the next call and no values move between the two stores.
 */
#include "Platform/Store/PlayerPrefs.h"

#include <memory>

#include "Platform/Store/KeyValueStore.h"

namespace {
PlayerPrefsState& S() {
    return RunState<PlayerPrefsState>::Get();
}
}  // namespace

PlayerPrefsState::PlayerPrefsState() : memory(std::make_unique<KeyValueStore>()) {}
// Defined here, where KeyValueStore is a complete type, because unique_ptr must see its
// destructor.
PlayerPrefsState::~PlayerPrefsState() = default;

KeyValueStore& PlayerPrefs::Store() {
    PlayerPrefsState& s = S();
    return s.installed ? *s.installed : *s.memory;
}
void PlayerPrefs::Use(KeyValueStore* store) {
    // Only the pointer is kept: the caller still owns the store.
    S().installed = store;
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::Write(const StoreBatch& batch) {
    Store().Write(batch);
}
