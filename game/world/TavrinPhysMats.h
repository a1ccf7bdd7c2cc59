#pragma once

#include "core/NHashedString.h"

// The physical-material names of the tile types: one shared set, interned on first use. Collision and
// surface code compare material names against these.
struct TavrinPhysMats
{
	NHashedString None;
	NHashedString Solid;
	NHashedString Deadly;
	NHashedString Ledge;
	NHashedString Water;
	NHashedString Ice;
	NHashedString Toxic;
	NHashedString NoClimb;
	NHashedString NoEffects;
	NHashedString Ladder;
	NHashedString Soft;
	NHashedString Hard;
	NHashedString VKill;
	NHashedString HKill;
	NHashedString Crumbling;
	NHashedString Quantum;
	NHashedString Reserved;
	NHashedString Water_Exit;
	NHashedString HintEdge;
	NHashedString HintWall;
	NHashedString VoidSolid;
	NHashedString Custom;

	// The set, built from the texts "PM_XTT_None" … "PM_XTT_Custom" on the first call.
	static const TavrinPhysMats& Get();
};

// The 22 names, each a reference into the shared set (valid from the first use of any of them on).
#define PM_XTT_None (TavrinPhysMats::Get().None)
#define PM_XTT_Solid (TavrinPhysMats::Get().Solid)
#define PM_XTT_Deadly (TavrinPhysMats::Get().Deadly)
#define PM_XTT_Ledge (TavrinPhysMats::Get().Ledge)
#define PM_XTT_Water (TavrinPhysMats::Get().Water)
#define PM_XTT_Ice (TavrinPhysMats::Get().Ice)
#define PM_XTT_Toxic (TavrinPhysMats::Get().Toxic)
#define PM_XTT_NoClimb (TavrinPhysMats::Get().NoClimb)
#define PM_XTT_NoEffects (TavrinPhysMats::Get().NoEffects)
#define PM_XTT_Ladder (TavrinPhysMats::Get().Ladder)
#define PM_XTT_Soft (TavrinPhysMats::Get().Soft)
#define PM_XTT_Hard (TavrinPhysMats::Get().Hard)
#define PM_XTT_VKill (TavrinPhysMats::Get().VKill)
#define PM_XTT_HKill (TavrinPhysMats::Get().HKill)
#define PM_XTT_Crumbling (TavrinPhysMats::Get().Crumbling)
#define PM_XTT_Quantum (TavrinPhysMats::Get().Quantum)
#define PM_XTT_Reserved (TavrinPhysMats::Get().Reserved)
#define PM_XTT_Water_Exit (TavrinPhysMats::Get().Water_Exit)
#define PM_XTT_HintEdge (TavrinPhysMats::Get().HintEdge)
#define PM_XTT_HintWall (TavrinPhysMats::Get().HintWall)
#define PM_XTT_VoidSolid (TavrinPhysMats::Get().VoidSolid)
#define PM_XTT_Custom (TavrinPhysMats::Get().Custom)
