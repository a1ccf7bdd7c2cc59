// The master palette file, "nes_palette_w_trans.pal", read by the sub-palette manager as it is made.
#include "FuzzSupport.h"
#include "presentation/NSubPalMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "nes_palette_w_trans.pal");
	NSubPalMgr mgr;
	// Every key names a cell of the grid, and every special key answers.
	for (NUtilMapIter<POINT, unsigned int> it(mgr.KeyCells); it.IsValid(); it.next())
	{
		const POINT& cell = it.GetValue();
		if (cell.x < 0 || cell.x >= NSubPalMgr::kColumns || cell.y < 0 || cell.y >= NSubPalMgr::kRows)
			__builtin_trap();
		(void)mgr.GetShiftedColor(mgr.Colors[cell.y * NSubPalMgr::kColumns + cell.x], 3);
	}
	(void)mgr.GetColor(0xFF000002u);
	return 0;
}
