#pragma once
// The fields of the trace's snapshot line: the level in play, the board, the selection, the
// timer, how every panel and button of the level scene stands, the labels and the stored
// values. Parts not in the scene (between levels, in the start scene) are null.
//
//   level     the asset name of the level record in play     spare   its spare-screw count
//   board     per screw in board order: id, nuts (levels bottom first), capacity, completed, locked
//   selected  the Id of the screw whose nut is lifted, or null
//   timer     {"shown":..,"text":..,"countdown":..} (countdown: the level in play runs one)
//   ui        panels by class name, buttons by Component.field: active, scale (one number when
//             uniform), alpha (the group's; a button's as drawn), interactable and enabled
//             (buttons)
//   texts     rewardText, multiplierTxt, moneyTxt, timerTxt, toastMessageTxt
//   meter     the win screen's lit fields, each with the label it reads, and the field the
//             arrow stands over (null at a stop)
//   shop      open and tab (null outside the level scene), owned (keys), chosen (a key per
//             kind), balance
//   store     Level, Money, HapticStatus, SoundEffectsStatus, TimerStatus
//   paused    the game has paused itself (its pause panel is up)

#include <nlohmann/json.hpp>

struct LevelSceneParts;

class RunnerSnapshot {
public:
    static nlohmann::ordered_json Take(const LevelSceneParts& parts);
};
