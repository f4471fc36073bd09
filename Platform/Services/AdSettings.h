#pragma once
// The advertising settings: the three ad unit identifiers and the consent request's debug
// settings, read from a JSON file at start (Assets/Settings/AdSettings.json):
//
//   key                       default
//   bannerId                  "ca-app-pub-3940256099942544/6300978111"  (the ad SDK's test units)
//   interstitialId            "ca-app-pub-3940256099942544/1033173712"
//   rewardedId                "ca-app-pub-3940256099942544/5224354917"
//   consentTestDeviceId       "00000000-0000-0000-0000-000000000000"   (36 characters)
//   debugGeography            "eea"        ("disabled", "eea" or "not_eea")
//   tagForUnderAgeOfConsent   false
//
// Unit identifiers must be non-empty strings. A key left out takes its default. A file that
// can't be read or isn't a JSON object gets an error line naming the file, and every default
// is used; a key with a bad value gets an error line naming the file and the key, and that
// key's default is used. A release build replaces the test units with the production ones.

#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Services/ConsentSdk.h"

struct AdSettings {
    std::string bannerId = "ca-app-pub-3940256099942544/6300978111";
    std::string interstitialId = "ca-app-pub-3940256099942544/1033173712";
    std::string rewardedId = "ca-app-pub-3940256099942544/5224354917";
    std::string consentTestDeviceId = "00000000-0000-0000-0000-000000000000";
    DebugGeography debugGeography = DebugGeography::EEA;
    bool tagForUnderAgeOfConsent = false;

    // Reads the file; problems are logged as described above and never fail.
    static AdSettings Load(const std::filesystem::path& file);
    static AdSettings Parse(std::string_view text, std::string_view source);
};
