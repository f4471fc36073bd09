#pragma once
// The engine's stored values, reached from anywhere on the main thread.
//
// The program opens a KeyValueStore in its data folder and hands it over with Use; until
// then (and in tests) the values live in a store kept in memory only. Both belong to the
// running engine: a new engine starts with an empty in-memory store and nothing installed.

#include <cstdint>
#include <memory>
#include <string_view>

#include "Platform/Core/RunState.h"

class KeyValueStore;
class StoreBatch;

// The stored values of one run (the Engine holds it; see RunState.h).
struct PlayerPrefsState {
    PlayerPrefsState();
    ~PlayerPrefsState();
    KeyValueStore* installed = nullptr;  // the program's, outliving the engine
    std::unique_ptr<KeyValueStore> memory;
};

class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Stores the batch's values together (KeyValueStore::Write).
    static void Write(const StoreBatch& batch);

    // The store the calls go to; nullptr goes back to the in-memory one.
    static void Use(KeyValueStore* store);
    static KeyValueStore& Store();
};
