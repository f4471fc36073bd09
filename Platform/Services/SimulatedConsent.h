#pragma once
// The consent service of the desktop and headless builds. It answers on the simulated SDKs'
// thread (SdkCallbackThread.h), at moments taken from the game clock.
//
// The simulated device is a test device outside the EEA: consent is required when the request's
// debug geography is EEA, until the user has answered the form once; it is not required
// otherwise. An answer, accept or decline, makes the status "obtained" and is kept in a small
// file in the data folder ({"answer":"accept"}), so later runs don't ask again. A file that
// can't be read or makes no sense gets an error line naming the file and the field and counts
// as no answer.
//
// The form: on the desktop it is an overlay with accept and decline buttons that waits for the
// user (waitForUser; the window draws it while IsFormShowing() and its buttons call Accept and
// Decline); headless, the simulated user gives formAnswer (the runner's "consent" script line)
// answerSeconds after the form appears. A form dismissed without an answer (formAnswer Dismiss)
// leaves consent required. Each loaded form can be shown once.
//
// The trace sees the flow (SetListener): request when the game asks for an update, status when
// the update's answer or the user's answer reaches the main thread, form_shown, and answer.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/Services/ConsentSdk.h"

class SdkCallbackThread;

enum class ConsentAnswer { Accept, Decline, Dismiss };

struct SimulatedConsentConfig {
    // Where the answer is kept; empty: for this run only.
    std::filesystem::path answerFile;
    ConsentAnswer formAnswer = ConsentAnswer::Accept;
    bool waitForUser = false;
    double responseSeconds = 0.1;  // an update's and a form load's answer
    double answerSeconds = 1.0;    // the simulated user's time to answer
    bool formAvailable = true;
    // Failures to play through: the update, the form's load or its show answers with these.
    std::optional<FormError> updateError;
    std::optional<FormError> loadError;
    std::optional<FormError> showError;
};

class SimulatedConsent : public ConsentSdk {
public:
    SimulatedConsent(std::shared_ptr<SdkCallbackThread> thread, SimulatedConsentConfig config);
    ~SimulatedConsent() override;

    void Update(const ConsentRequestParameters& parameters, UpdateHandler onUpdated) override;
    bool IsConsentFormAvailable() const override;
    ConsentStatus GetConsentStatus() const override;
    bool PersonalizedAdsAllowed() const override;
    void LoadConsentForm(LoadFormHandler onLoaded) override;

    SimulatedConsentConfig& Config();
    // The answer the simulated user gives from now on.
    void SetFormAnswer(ConsentAnswer answer);

    // The desktop overlay.
    bool IsFormShowing() const;
    void Accept();
    void Decline();

    // The answer given in this run or read from the file, if any.
    std::optional<ConsentAnswer> StoredAnswer() const;

    using Listener = void (*)(std::string_view what, ConsentStatus status, std::string_view answer);
    // The running engine's listener (it goes with the engine).
    static void SetListener(Listener listener);
    static std::string_view AnswerName(ConsentAnswer answer);

    struct Core;

private:
    std::shared_ptr<Core> _core;
};
