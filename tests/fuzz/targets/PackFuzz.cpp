// Packs: opened as the stream manager opens a source pack, then every entry listed and read.
#include "FuzzSupport.h"
#include "data/NPackFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	const std::string path = fuzzsupport::WriteInput(data, size, "input.npk");
	NPackFile pack;
	if (!pack.OpenForRead(path.c_str()))
		return 0;
	NUtilVector<NString> names;
	pack.ListFiles(names, "*");
	for (int i = 0; i < pack.GetEntryCount(); ++i)
	{
		char* buffer = nullptr;
		int length = 0;
		pack.GetEntry(i, buffer, length);
		delete[] buffer;
	}
	for (uint32_t i = 0; i < names.Count; ++i)
	{
		FILE* handle = nullptr;
		if (pack.popen(&handle, names.Data[i].getString()) == 0 && handle != nullptr)
			std::fclose(handle);
	}
	(void)pack.Close();
	return 0;
}
