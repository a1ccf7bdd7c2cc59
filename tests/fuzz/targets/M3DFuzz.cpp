// M3D meshes: the decoding half of LoadM3D (building GL buffers needs a context).
#include "FuzzSupport.h"
#include "render/NM3D.h"
#include "data/NBinaryReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data, size, "input.m3d");
	NBinaryReader file;
	if (!file.Open("input.m3d"))
		return 0;
	NM3DContent content;
	(void)ReadM3D(file, content);
	return 0;
}
