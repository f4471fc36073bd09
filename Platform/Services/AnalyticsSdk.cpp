/*
 * Maps the analytics enums to fixed text names, one switch per enum. The returned views point at
 * string literals, so they stay valid for the whole run. No switch has a default label, so a
 * compiler that checks enum coverage can warn about an enumerator left without a name.
 */
#include "Platform/Services/AnalyticsSdk.h"

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Fail:
            return "fail";
        case ProgressionStatus::Complete:
            return "complete";
    }
    // Reached only by a value outside the cases, such as a cast integer, which then reads the same
    // as Start.
    return "start";
}

std::string_view AdActionName(AdAction action) {
    switch (action) {
        case AdAction::RewardReceived:
            return "reward_received";
    }
    return "reward_received";
}

std::string_view AdTypeName(AdType type) {
    switch (type) {
        case AdType::RewardedVideo:
            return "rewarded_video";
    }
    return "rewarded_video";
}

std::string_view TrackingAuthorizationStatusName(TrackingAuthorizationStatus status) {
    switch (status) {
        case TrackingAuthorizationStatus::NotDetermined:
            return "not_determined";
        case TrackingAuthorizationStatus::Restricted:
            return "restricted";
        case TrackingAuthorizationStatus::Denied:
            return "denied";
        case TrackingAuthorizationStatus::Authorized:
            return "authorized";
    }
    return "not_determined";
}
