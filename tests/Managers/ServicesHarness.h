/*
 * Builds the engine, puts the simulated services in place and offers tests the means to make
 * managers, step to a given frame and read back what happened. Callbacks made with Noting and the
 * two channel subscriptions go through Note into one journal, so their order can be compared as a
 * single text.
 */
#pragma once
// A run of the engine with the simulated services, the two channels and a journal of what the
// game's callbacks and channels saw, each entry stamped with its frame.

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/App/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/SharedAssets.h"
#include "Platform/Services/LocalAnalytics.h"
#include "Platform/Services/Services.h"
#include "Platform/Services/SimulatedAdNetwork.h"
#include "Platform/Services/SimulatedConsent.h"
#include "Scripts/Data/AdEventSo.h"
#include "Scripts/Data/LevelEventSo.h"
#include "Scripts/Managers/AdManager.h"
#include "Scripts/Managers/GameAnalyticManager.h"
#include "tests/Support/Recorder.h"

struct ServicesHarness {
    // The members are built before this body runs, so the engine and the channels exist when the
    // services are put in place.
    explicit ServicesHarness(SimulatedServicesConfig config = {}) {
        Services::UseSimulated(config);
        heard.push_back(adEvents.OnRewardedAdShowed.Subscribe([this] { Note("showed"); }));
        heard.push_back(adEvents.OnRewardedAdNotReady.Subscribe([this] { Note("notready"); }));
    }

    Engine engine;
    LogRecorder log;
    AdEventSo& adEvents = SharedAssets::Get<AdEventSo>();
    LevelEventSo& levelEvents = SharedAssets::Get<LevelEventSo>();
    Journal journal;
    // Declared after the journal, so these are destroyed before the journal their callbacks write
    // to.
    std::vector<Subscription> heard;
    // The thread that builds the harness counts as the main one.
    const std::thread::id mainThread = std::this_thread::get_id();

    SimulatedAdNetwork& Network() { return *Services::SimulatedAds(); }
    SimulatedConsent& Consent() { return *Services::SimulatedConsentService(); }
    LocalAnalytics& Analytics() { return *Services::LocalAnalyticsService(); }

    AdManager* MakeAdManager(const std::function<void(AdManager&)>& configure = {}) {
        CreationScope scope;
        auto* m = GameObject::Create("AdManager")->AddComponent<AdManager>();
        m->adEventSo = &adEvents;
        m->levelEventSo = &levelEvents;
        // Runs last, so it can replace the channels as well as the settings, and still within the
        // creation scope.
        if (configure) configure(*m);
        return m;
    }

    GameAnalyticManager* MakeAnalyticManager(const char* name = "GameAnalyticManager") {
        CreationScope scope;
        auto* m = GameObject::Create(name)->AddComponent<GameAnalyticManager>();
        m->levelEventSo = &levelEvents;
        return m;
    }

    // A journal entry "what@frame"; callbacks also check they run on the main thread.
    void Note(const std::string& what) {
        journal.Add(what + "@" + std::to_string(Time::StepCount()));
        // The additional entry makes a comparison of the whole journal fail, so tests need no
        // thread check of their own.
        if (std::this_thread::get_id() != mainThread) journal.Add("OFF-MAIN:" + what);
    }
    // The function keeps its own copy of the text but points to the harness, which has to outlive
    // it.
    std::function<void()> Noting(std::string what) {
        return [this, what] { Note(what); };
    }

    // The frame is a target and not a count: RunTo(31) after RunTo(1) runs 30 frames, and a frame
    // already reached runs none.
    void RunTo(int64_t frame) {
        while (Time::StepCount() < frame) engine.RunFrame();
    }

    // The log's texts from line `from` on.
    std::vector<std::string> Texts(size_t from = 0) const {
        std::vector<std::string> out;
        for (size_t i = from; i < log.Lines().size(); ++i) out.push_back(log.Lines()[i].text);
        return out;
    }
    bool HasErrorStartingWith(const std::string& prefix) const {
        for (auto& l : log.Lines())
            if (l.level == LogLevel::Error && l.text.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

// A fresh folder under the system's temporary folder, removed at the end of the test.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        // The counter keeps folders of one process apart, and the process id those of processes
        // running side by side.
        static int n = 0;
        path = std::filesystem::temp_directory_path() /
               ("threadlock-services-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        // An earlier process with the same id may have left a folder of this name.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};
