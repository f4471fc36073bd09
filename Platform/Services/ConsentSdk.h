#pragma once
// What the game needs from a user-consent SDK: request parameters with debug settings, an
// update of the consent information, the consent form (available? load, show) and the
// consent status. A phone SDK sits behind these through an adapter; the desktop and headless
// builds use SimulatedConsent.
//
// Threads: as for the ad SDK (AdSdk.h). Calls are made on the main thread; answers may arrive
// on any thread and are handed to the main thread by whoever receives them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

// Where the SDK pretends the device is, for testing; Disabled uses the real location.
enum class DebugGeography { Disabled, EEA, NotEEA };

enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

struct ConsentDebugSettings {
    DebugGeography debugGeography = DebugGeography::Disabled;
    // Devices the debug settings apply to.
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings consentDebugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
    // The text the game writes to its log.
    std::string ToString() const { return fmt::format("Error {}: {}", errorCode, message); }
};

class ConsentForm {
public:
    using DismissedHandler = std::function<void(std::optional<FormError> error)>;
    virtual ~ConsentForm() = default;
    // Shows the form; onDismissed is called when the user has closed it, or with the error
    // that kept it from showing.
    virtual void Show(DismissedHandler onDismissed) = 0;
};

class ConsentSdk {
public:
    using UpdateHandler = std::function<void(std::optional<FormError> error)>;
    // Exactly one of the two is set: the form, or the error.
    using LoadFormHandler =
        std::function<void(std::shared_ptr<ConsentForm> form, std::optional<FormError> error)>;

    virtual ~ConsentSdk() = default;
    // Asks for the consent information that applies to this user now.
    virtual void Update(const ConsentRequestParameters& parameters, UpdateHandler onUpdated) = 0;
    virtual bool IsConsentFormAvailable() const = 0;
    virtual ConsentStatus GetConsentStatus() const = 0;
    // Whether advertisements may be personalised for this user now: where consent is not
    // required, or the user gave it (in this run or an earlier one); not while it is owed or
    // after a refusal.
    virtual bool PersonalizedAdsAllowed() const = 0;
    virtual void LoadConsentForm(LoadFormHandler onLoaded) = 0;
};

// "unknown", "not_required", "required", "obtained".
std::string_view ConsentStatusName(ConsentStatus status);
// "disabled", "eea", "not_eea".
std::string_view DebugGeographyName(DebugGeography geography);
