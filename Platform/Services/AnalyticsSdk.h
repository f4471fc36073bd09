#pragma once
// What the game needs from an analytics SDK: initialisation (and whether it was asked for),
// the iOS app-tracking authorisation request, progression events, ad events and design events
// (anything else worth counting: an id of up to five colon-separated parts, and a value). A phone
// SDK sits behind this through an adapter; the desktop and headless builds use LocalAnalytics.
//
// Main thread only. The tracking answer, too, is delivered on the main thread, exactly once
// per request and in a later frame than the request.

#include <functional>
#include <string_view>

enum class ProgressionStatus { Start, Fail, Complete };
enum class AdAction { RewardReceived };
enum class AdType { RewardedVideo };
enum class TrackingAuthorizationStatus { NotDetermined, Restricted, Denied, Authorized };

class AnalyticsSdk {
public:
    using TrackingHandler = std::function<void(TrackingAuthorizationStatus status)>;

    virtual ~AnalyticsSdk() = default;
    // Whether Initialize has already been called in this run.
    virtual bool IsInitializeRequested() const = 0;
    // Asks the user (on iOS, the operating system's dialog) whether the app may track them.
    virtual void RequestTrackingAuthorization(TrackingHandler onAnswer) = 0;
    virtual void Initialize() = 0;
    // p1 and p2: the first and second tier of the progression ("World", "3").
    virtual void NewProgressionEvent(ProgressionStatus status, std::string_view p1,
                                     std::string_view p2) = 0;
    virtual void NewAdEvent(AdAction action, AdType type, std::string_view network,
                            std::string_view placement) = 0;
    // eventId: "Part1:Part2:...", most general first ("Shop:Purchase:Sword"); value: an amount
    // that goes with it (a price).
    virtual void NewDesignEvent(std::string_view eventId, float value) = 0;
};

// The texts these values travel as: "start", "fail", "complete"; "reward_received";
// "rewarded_video"; "not_determined", "restricted", "denied", "authorized".
std::string_view ProgressionStatusName(ProgressionStatus status);
std::string_view AdActionName(AdAction action);
std::string_view AdTypeName(AdType type);
std::string_view TrackingAuthorizationStatusName(TrackingAuthorizationStatus status);
