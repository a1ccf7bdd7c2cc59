#pragma once

#include "core/NHashedString.h"
#include "core/NString.h"

#include <cstdint>

// The plan of one map of a session: which map, its set pieces, narrators, music and palettes, and where
// play starts. Copyable (deep).
struct ProcGenDetails
{
	// The map to load; its name also selects the dressing style.
	NHashedString mapName;
	// The map the exit of the level's end room leads to.
	NHashedString otherMapName;
	bool isSecondMap = false;
	// Narrator boards wanted: first (start board), middle (second start board), last (end board).
	bool hasFirstNarrator = false;
	bool hasMiddleNarrator = false;
	bool hasLastNarrator = false;
	// Region indices of the boss and miniboss rooms in the prefab map.
	int32_t bossRegion = 0;
	int32_t minibossRegion = 0;
	// Definition files of the boss and of the miniboss (".ndd").
	NString bossFile;
	NString minibossFile;
	// Half the size in rooms of the boss and miniboss regions (integer division).
	int32_t bossHalfWidth = 0;
	int32_t bossHalfHeight = 0;
	int32_t minibossHalfWidth = 0;
	int32_t minibossHalfHeight = 0;
	// Region indices and definition files of the first, middle and last narrators.
	int32_t narratorRegion[3] = {};
	NString narratorFile[3];
	// Half width and half height of the three narrator regions: first, first, middle, middle, last, last.
	int32_t narratorHalfSize[6] = {};
	// Music names: main, shop, challenge, boss and a second copy of the boss music.
	NString music[5];
	// Six (foreground, background) palette pairs: main, shop, inn, first-faction outpost,
	// second-faction outpost, challenge.
	int32_t palettes[12] = {};
	// The room where play starts.
	int32_t startRoomX = 0;
	int32_t startRoomY = 0;
	// A level of the start board and the end board only (no sections, miniboss, boss or branches): the
	// short levels a whole run's checks play ("ShortLevels" in the settings).
	bool shortLevel = false;
};

// Indices of ProcGenDetails::music.
enum PlanMusic : int32_t
{
	PlanMusic_Main = 0,
	PlanMusic_Shop = 1,
	PlanMusic_Challenge = 2,
	PlanMusic_Boss = 3,
	PlanMusic_BossCopy = 4,
};
