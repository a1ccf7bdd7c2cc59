// Packs: opened as the stream manager opens a source pack, then every entry listed, looked up by its
// name in upper case (the index of names) and read.
#include <string>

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
		std::string upper = names.Data[i].getString();
		for (char& c : upper)
			c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
		if (pack.Find(upper.c_str()) != pack.Find(names.Data[i].getString()))
			__builtin_trap(); // a name finds the same first entry in any case
		char* buffer = nullptr;
		int length = 0;
		if (pack.GetEntry(upper.c_str(), buffer, length) && buffer[length] != 0)
			__builtin_trap(); // an entry read is terminated
		delete[] buffer;
		FILE* handle = nullptr;
		if (pack.popen(&handle, names.Data[i].getString()) == 0 && handle != nullptr)
			std::fclose(handle);
	}
	(void)pack.Close();
	return 0;
}
