#include "Platform/Store/PlayerPrefs.h"

#include <memory>

#include "Platform/Store/KeyValueStore.h"

namespace {
KeyValueStore* g_store = nullptr;
std::unique_ptr<KeyValueStore>& MemoryStore() {
    static std::unique_ptr<KeyValueStore> memory = std::make_unique<KeyValueStore>();
    return memory;
}
}  // namespace

KeyValueStore& PlayerPrefs::Store() { return g_store ? *g_store : *MemoryStore(); }
void PlayerPrefs::Use(KeyValueStore* store) { g_store = store; }
void PlayerPrefs::Reset() {
    g_store = nullptr;
    MemoryStore() = std::make_unique<KeyValueStore>();
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
}
void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
bool PlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }
void PlayerPrefs::DeleteKey(std::string_view key) { Store().DeleteKey(key); }
