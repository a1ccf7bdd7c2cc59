// The item-icon atlas ("ItemIcon_Atlas.ndd", a cooked definition): read by name through the definition
// manager and the stream sources, then into the dialog box's icon records, as a dialog's format block
// reads it.
#include "FuzzSupport.h"
#include "data/NDefMgr.h"
#include "ui/NDialogProviderComponent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "ItemIcon_Atlas.ndd");
	NUtilMap<ItemIconInfo, NHashedString> icons;
	NDialogProviderComponent::ReadItemIconAtlas(
	    NDefMgr::GetInstance()->GetDefMapRef(NHashedString("ItemIcon_Atlas.ndd")), icons);
	// The manager keeps the tree it read; the next input is a new file.
	NDefMgr::DestroyInstance();
	return 0;
}
