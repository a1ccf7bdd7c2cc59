// A dialog tree walked as a conversation goes: the input is a cooked definition "input.ndd" whose
// "DialogProvider" blocks (formats and trees) are given to a dialog provider on an entity; the live
// tree is then made from the template and walked to its end, choosing options in turn.
//
// The entity and its provider live for the whole process; per input the template is cleared and the
// definition manager starts empty.
#include <cstdint>

#include "FuzzSupport.h"
#include "core/NEntity.h"
#include "data/NDefMgr.h"
#include "ui/NDialogComponent.h"
#include "ui/NDialogProviderComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	static NEntity* speaker = []
	{
		fuzzsupport::UseFolderAsStreamSource();
		NEntity* entity = new NEntity(EEnforcement_None);
		entity->AddComponent<NDialogProviderComponent>();
		return entity;
	}();
	NDialogProviderComponent* provider = speaker->GetComponent<NDialogProviderComponent>();
	fuzzsupport::WriteInput(data, size, "input.ndd");
	const NDefFileNode& root = NDefMgr::GetInstance()->GetDefMapRef(NHashedString("input.ndd"));
	const NHashedString tag("DialogProvider", false);
	for (uint32_t i = 0; i < root.Children.Count; ++i)
		if (root.Children.Data[i].Name == tag)
			provider->ApplyDefinitionData(root.Children.Data[i], NUtilVector<NString>(), false);
	if (provider->TryInitFromTemplate())
	{
		// Each advance is bounded by the provider's own traversal budget; a conversation of more than
		// 256 steps is walked no further.
		for (int step = 0; step < 256; ++step)
		{
			bool returned = false;
			StackedTemplate restored;
			if (!provider->AdvanceDialog(step % 3 - 1, (step & 4) != 0, returned, restored, (step & 8) != 0, false))
				break;
		}
	}
	provider->ClearTemplate();
	NDefMgr::DestroyInstance();
	return 0;
}
