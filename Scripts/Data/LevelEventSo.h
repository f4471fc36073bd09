/*
 * Bundles the level events, which listeners subscribe to directly, with an Invoke method for
 * raising each one. The two strings given to an event repeat its class and member name.
 */
#pragma once
// The life of a level: the record chosen, start, the countdown's end and extension, win, fail.

#include <string>

#include "Platform/Events/Event.h"

class LevelDataSo;
// A null record is allowed here and is written as an empty JSON string.
std::string TracePayloadJson(const LevelDataSo* levelDataSo);

class LevelEventSo {
public:
    Event<LevelEventSo, const LevelDataSo*> OnLevelDataSelected{"LevelEventSo",
                                                                "OnLevelDataSelected"};
    Event<LevelEventSo, int> OnLevelCompleted{"LevelEventSo", "OnLevelCompleted"};
    Event<LevelEventSo> OnLevelFailed{"LevelEventSo", "OnLevelFailed"};
    // AdManager subscribes to this one and loads its banner, interstitial and rewarded
    // advertisements when it is raised.
    Event<LevelEventSo> OnLevelStarted{"LevelEventSo", "OnLevelStarted"};
    Event<LevelEventSo> OnLevelDurationEnded{"LevelEventSo", "OnLevelDurationEnded"};
    Event<LevelEventSo, int> OnLevelDurationIncreased{"LevelEventSo", "OnLevelDurationIncreased"};

    // Hands on the bare pointer without copying the record, so the caller must keep it alive while
    // listeners use it.
    void InvokeOnLevelDataSelected(const LevelDataSo* levelDataSo) {
        OnLevelDataSelected.Raise(levelDataSo);
    }
    void InvokeOnLevelCompleted(int rewardCount) { OnLevelCompleted.Raise(rewardCount); }
    void InvokeOnLevelFailed() { OnLevelFailed.Raise(); }
    void InvokeOnLevelStarted() { OnLevelStarted.Raise(); }
    void InvokeOnLevelDurationEnded() { OnLevelDurationEnded.Raise(); }
    void InvokeOnLevelDurationIncreased(int duration) { OnLevelDurationIncreased.Raise(duration); }
};
