#pragma once
// GetData, the level asset's capture command: the board built in the editing scene becomes
// the asset's board.
//
// It lives apart from LevelDataSo because it needs the live screw controller, and the plain
// level records must not depend on the game (the level library's solver uses them alone).
//
// What a capture keeps and what it loses: the screws in the controller's list order, each
// with its position relative to the board owner and the levels of its active nuts, bottom
// first. Ids become 0, 1, 2... in that order; every capacity goes back to 4 (a screw's own
// capacity is not read); the colour lists are empty, so every colour count and the total
// become 0; the spare count is 0. The designer sets the spare count and any other capacity
// again, then converts the levels to colours and recounts. The duration and name stay.

class LevelDataSo;
class ScrewController;

// Captures the controller's board into the level and recounts it.
void GetData(LevelDataSo& level, ScrewController& controller);
// The same with the one screw controller of the open scene. False, and the level untouched,
// when there is none.
bool GetData(LevelDataSo& level);
