#include "world/TavrinPhysMats.h"

const TavrinPhysMats& TavrinPhysMats::Get()
{
	// Built on first use rather than by each file's static initialiser, so the set exists once and
	// before anything compares against it.
	static const TavrinPhysMats set{
	    NHashedString("PM_XTT_None"),     NHashedString("PM_XTT_Solid"),    NHashedString("PM_XTT_Deadly"),
	    NHashedString("PM_XTT_Ledge"),    NHashedString("PM_XTT_Water"),    NHashedString("PM_XTT_Ice"),
	    NHashedString("PM_XTT_Toxic"),    NHashedString("PM_XTT_NoClimb"),  NHashedString("PM_XTT_NoEffects"),
	    NHashedString("PM_XTT_Ladder"),   NHashedString("PM_XTT_Soft"),     NHashedString("PM_XTT_Hard"),
	    NHashedString("PM_XTT_VKill"),    NHashedString("PM_XTT_HKill"),    NHashedString("PM_XTT_Crumbling"),
	    NHashedString("PM_XTT_Quantum"),  NHashedString("PM_XTT_Reserved"), NHashedString("PM_XTT_Water_Exit"),
	    NHashedString("PM_XTT_HintEdge"), NHashedString("PM_XTT_HintWall"), NHashedString("PM_XTT_VoidSolid"),
	    NHashedString("PM_XTT_Custom")};
	return set;
}
