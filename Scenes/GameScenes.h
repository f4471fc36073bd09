#pragma once
// Registers the game's scenes (0: the start scene, 1: the level scene) with the engine.

class Engine;
struct CommandLine;

void RegisterGameScenes(Engine& engine, const CommandLine& options);
