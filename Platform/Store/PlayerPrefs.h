#pragma once
// The engine's stored values, reached from anywhere on the main thread.
//
// The program opens a KeyValueStore in its data folder and hands it over with Use; until
// then (and in tests) the values live in a store kept in memory only.

#include <cstdint>
#include <string_view>

class KeyValueStore;

class PlayerPrefs {
public:
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);

    // The store the calls go to; nullptr goes back to the in-memory one.
    static void Use(KeyValueStore* store);
    static KeyValueStore& Store();
    // Forgets the installed store and empties the in-memory one.
    static void Reset();
};
