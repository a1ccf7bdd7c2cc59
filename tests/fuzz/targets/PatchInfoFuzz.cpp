// The patcher's patch lists: read through the stream sources as the patcher reads them, then taken
// apart into its settings and file entries.
#include "FuzzSupport.h"
#include "PatchInfo.h"
#include "data/NStreamMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::WriteInput(data, size, "LocalPatchInfo.xml");
	fuzzsupport::UseFolderAsStreamSource();
	char* text = nullptr;
	int length = -1;
	NStreamMgr::GetInstance()->ReadContentsAllocChar("LocalPatchInfo.xml", text, length,
	                                                 NStreamMgr::SOURCE_PACKS | NStreamMgr::SOURCE_FOLDERS, true);
	PatchSettings settings;
	NUtilVector<PatchFileInfo*> files;
	// A refused text must accept nothing.
	if (text != nullptr && length > 0 && !ReadPatchInfo(text, length, settings, files) && files.Count > 0)
		__builtin_trap();
	delete[] text;
	for (uint32_t i = 0; i < files.Count; ++i)
	{
		// Every accepted entry names both files; a break of that would send a request for nothing.
		if (files.Data[i]->Local.IsEmpty() || files.Data[i]->Remote.IsEmpty() ||
		    files.Data[i]->Row != static_cast<int32_t>(i))
			__builtin_trap();
		delete files.Data[i];
	}
	return 0;
}
