/*
 * Plays the part of a consent SDK. An update or a form load settles its result on the main thread,
 * and the SDK thread hands it to the game's handler after a configured delay. A new status or a
 * user's answer is posted back to the main thread just before the handler is called. The state
 * lives in one Core owned by the service; forms and pending answers hold it weakly, so one that
 * arrives after the service is gone changes nothing, though its handler still runs.
 */
#include "Platform/Services/SimulatedConsent.h"

// Sections: state and the answer file; the form; the service.

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Platform/Core/AssetFields.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/MainThreadQueue.h"
#include "Platform/Core/SavedFiles.h"
#include "Platform/Core/TextFile.h"
#include "Platform/Core/Time.h"
#include "Platform/Services/SdkCallbackThread.h"
#include "Platform/Services/ServicesState.h"

namespace fs = std::filesystem;

namespace {
class SimForm;
int64_t SecondsToNs(double seconds) {
    return static_cast<int64_t>(std::llround(seconds * 1e9));
}
}  // namespace

// --- state and the answer file (main thread) ---

struct SimulatedConsent::Core {
    std::shared_ptr<SdkCallbackThread> thread;
    SimulatedConsentConfig config;
    // Written on the main thread but atomic, since the game's handlers run on the SDK thread and
    // may ask for it there.
    std::atomic<ConsentStatus> status{ConsentStatus::Unknown};
    bool fileRead = false;
    std::optional<ConsentAnswer> stored;
    std::shared_ptr<SimForm> showingForm;

    int64_t DueIn(double seconds) const { return Time::RunTimeNs() + SecondsToNs(seconds); }

    void Note(std::string_view what, std::string_view answer = {}) const {
        if (ServicesState* s = RunState<ServicesState>::Find(); s && s->consentListener)
            s->consentListener(what, status.load(), answer);
    }

    void ReadAnswerFile() {
        if (fileRead) return;
        // Set before reading, so there is one attempt per run: a bad file is reported once and not
        // read again at the next Update.
        fileRead = true;
        const fs::path& file = config.answerFile;
        if (file.empty()) return;
        std::error_code ec;
        if (!fs::exists(file, ec)) return;  // never answered
        const std::string name = file.string();
        std::string text, error;
        if (!ReadTextFile(file, text, error)) {
            Log::Error(error + "; consent is asked again");
            return;
        }
        AssetFields r{name};
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            Log::Error(r.Message("", "not a JSON object; consent is asked again"));
            return;
        }
        // Dismiss is left out, so a file that says "dismiss" is reported and counts as unanswered.
        static constexpr ConsentAnswer Answers[] = {ConsentAnswer::Accept, ConsentAnswer::Decline};
        ConsentAnswer answer{};
        if (const nlohmann::json* v = r.Required(j, "answer", "answer");
            v && r.OneOf<ConsentAnswer>(*v, "answer", Answers, AnswerName, answer))
            stored = answer;
        else
            Log::Error(r.Error() + "; consent is asked again");
    }

    // Replaces the file in one step, so a crash leaves the old answer or the new one.
    void WriteAnswerFile() const {
        const fs::path& file = config.answerFile;
        if (file.empty() || !stored) return;
        std::error_code ec;
        if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
        // The temporary file sits in the same folder, since a rename can replace a file in one
        // step only within one file system.
        fs::path tmp = file;
        tmp += ".tmp";
        std::string why;
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << nlohmann::json{{"answer", AnswerName(*stored)}}.dump() << '\n';
            // Closing flushes the buffer, so a full disk shows in the stream's state before the
            // rename replaces the old answer.
            out.close();
            if (!out) why = std::strerror(errno);
        }
        if (why.empty()) {
            fs::rename(tmp, file, ec);
            if (ec) why = ec.message();
        }
        if (why.empty()) SavedFiles::Changed();
        if (!why.empty()) {
            fs::remove(tmp, ec);
            Log::Error(file.string() + ": can't be written (" + why +
                       "); the consent answer is kept for this run only");
        }
    }
};

using Core = SimulatedConsent::Core;

namespace {
template <class F>
void OnMain(const std::weak_ptr<Core>& weak, F step) {
    // The weak pointer is locked when the step runs, not when it is posted, so steps left over
    // from a destroyed service are dropped.
    MainThreadQueue::Post([weak, step = std::move(step)]() mutable {
        if (auto core = weak.lock()) step(*core);
    });
}

// --- the form ---

class SimForm final : public ConsentForm, public std::enable_shared_from_this<SimForm> {
public:
    explicit SimForm(std::weak_ptr<Core> core) : _core(std::move(core)) {}

    void Show(DismissedHandler onDismissed) override {
        auto core = _core.lock();
        if (!core) return;
        core->Note("form_shown");
        // A configured error wins, then a second show of this form, then another form on screen.
        // An attempt marks the form as shown even if it fails.
        std::optional<FormError> error = core->config.showError;
        if (!error && _shown) error = FormError{5, "The consent form has already been shown."};
        if (!error && core->showingForm) error = FormError{5, "Another consent form is showing."};
        _shown = true;
        if (error) {
            core->thread->Schedule(Time::RunTimeNs(), [onDismissed, error] { onDismissed(error); });
            return;
        }
        _onDismissed = std::move(onDismissed);
        core->showingForm = shared_from_this();
        if (!core->config.waitForUser)
            Answer(*core, core->config.formAnswer, core->DueIn(core->config.answerSeconds));
    }

    // Main thread: the user's answer reaches the game at dueNs (the first one given counts).
    void Answer(Core& core, ConsentAnswer answer, int64_t dueNs) {
        auto self = shared_from_this();
        core.thread->Schedule(dueNs, [self, answer] {
            // Several answers can be waiting: if Accept is called 0.3 s into a simulated answer of
            // 1 s, that one goes through and the later one stops here.
            if (self->_answered.exchange(true)) return;
            OnMain(self->_core, [self, answer](Core& c) {
                if (c.showingForm == self) c.showingForm.reset();
                // A dismissal leaves the stored answer and the status as they were; the form still
                // goes and the status is noted again.
                if (answer != ConsentAnswer::Dismiss) {
                    c.stored = answer;
                    c.status = ConsentStatus::Obtained;
                    c.Note("answer", SimulatedConsent::AnswerName(answer));
                    c.WriteAnswerFile();
                }
                c.Note("status");
            });
            // Called on the SDK thread without waiting for the step above; the new status holds
            // only once that step has run on the main thread.
            if (self->_onDismissed) self->_onDismissed(std::nullopt);
        });
    }

private:
    std::weak_ptr<Core> _core;
    DismissedHandler _onDismissed;
    bool _shown = false;
    std::atomic<bool> _answered{false};
};
}  // namespace

// --- the service ---

SimulatedConsent::SimulatedConsent(std::shared_ptr<SdkCallbackThread> thread,
                                   SimulatedConsentConfig config)
    : _core(std::make_shared<Core>()) {
    _core->thread = std::move(thread);
    _core->config = std::move(config);
}

SimulatedConsent::~SimulatedConsent() = default;

void SimulatedConsent::Update(const ConsentRequestParameters& parameters, UpdateHandler onUpdated) {
    _core->Note("request");
    // Has to come before stored is tested: an answer kept from an earlier run gives Obtained even
    // when the debug geography is EEA.
    _core->ReadAnswerFile();
    std::optional<FormError> error = _core->config.updateError;
    ConsentStatus next = ConsentStatus::NotRequired;
    if (_core->stored)
        next = ConsentStatus::Obtained;
    else if (parameters.consentDebugSettings.debugGeography == DebugGeography::EEA)
        next = ConsentStatus::Required;
    std::weak_ptr<Core> weak = _core;
    _core->thread->Schedule(_core->DueIn(_core->config.responseSeconds),
                            [weak, next, error, onUpdated] {
                                // A failed update leaves the status as it was; only the handler
                                // hears of it.
                                if (!error)
                                    OnMain(weak, [next](Core& c) {
                                        c.status = next;
                                        c.Note("status");
                                    });
                                if (onUpdated) onUpdated(error);
                            });
}

bool SimulatedConsent::IsConsentFormAvailable() const {
    return _core->config.formAvailable;
}

ConsentStatus SimulatedConsent::GetConsentStatus() const {
    return _core->status.load();
}

// For the main thread, as stored has no lock. With no answer only NotRequired allows personalized
// ads; Unknown and Required don't, so the result is false until the first update is answered.
bool SimulatedConsent::PersonalizedAdsAllowed() const {
    // The last answer given holds, from the moment it reaches the main thread.
    if (_core->stored) return *_core->stored == ConsentAnswer::Accept;
    return _core->status.load() == ConsentStatus::NotRequired;
}

// The handler gets either an error with a null form or a new form that has not been shown yet, so
// showing again takes another load.
void SimulatedConsent::LoadConsentForm(LoadFormHandler onLoaded) {
    std::optional<FormError> error = _core->config.loadError;
    if (!error && !_core->config.formAvailable)
        error = FormError{3, "No available form can be built."};
    std::shared_ptr<ConsentForm> form;
    if (!error) form = std::make_shared<SimForm>(_core);
    _core->thread->Schedule(_core->DueIn(_core->config.responseSeconds), [form, error, onLoaded] {
        if (onLoaded) onLoaded(form, error);
    });
}

// Changes count from the next call on; results already scheduled, a simulated answer included,
// keep the values they were made with.
SimulatedConsentConfig& SimulatedConsent::Config() {
    return _core->config;
}

void SimulatedConsent::SetFormAnswer(ConsentAnswer answer) {
    _core->config.formAnswer = answer;
}

bool SimulatedConsent::IsFormShowing() const {
    return _core->showingForm != nullptr;
}

void SimulatedConsent::Accept() {
    if (_core->showingForm)
        _core->showingForm->Answer(*_core, ConsentAnswer::Accept, Time::RunTimeNs());
}

void SimulatedConsent::Decline() {
    if (_core->showingForm)
        _core->showingForm->Answer(*_core, ConsentAnswer::Decline, Time::RunTimeNs());
}

std::optional<ConsentAnswer> SimulatedConsent::StoredAnswer() const {
    return _core->stored;
}

// These words are both what the answer file holds and what the listener gets; changing one makes
// earlier answer files count as unanswered.
std::string_view SimulatedConsent::AnswerName(ConsentAnswer answer) {
    switch (answer) {
        case ConsentAnswer::Accept:
            return "accept";
        case ConsentAnswer::Decline:
            return "decline";
        case ConsentAnswer::Dismiss:
            return "dismiss";
    }
    return "dismiss";
}
