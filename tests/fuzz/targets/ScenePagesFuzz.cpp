// The scene pages of the intro and the ending with their pictures: the input is a cooked page file and
// a picture (a little-endian 32-bit length of the page file, its bytes, then the picture's bytes),
// written to the RAM folder as "Pages.ndd" and "page.bmp" and read by name through the definition
// manager and the stream sources, as the sequences read their pages.
#include "FuzzSupport.h"
#include "core/NHashedString.h"
#include "data/NDefMgr.h"
#include "sequences/IntroScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 4)
		return 0;
	const uint32_t length = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
	                        static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
	const size_t pageBytes = length < size - 4 ? length : size - 4;
	fuzzsupport::UseFolderAsStreamSource();
	fuzzsupport::WriteInput(data + 4, pageBytes, "Pages.ndd");
	fuzzsupport::WriteInput(data + 4 + pageBytes, size - 4 - pageBytes, "page.bmp");
	{
		NUtilVector<IntroScene> pages;
		IntroScene::ReadPages(NDefMgr::GetInstance()->GetDefMapRef(NHashedString("Pages.ndd", false)), pages);
		float total = 0.0f;
		for (uint32_t i = 0; i < pages.Count; ++i)
			total += pages.Data[i].Duration + static_cast<float>(pages.Data[i].Picture.getWidth());
		(void)total;
	}
	// The manager keeps the tree it read; the next input is a new file.
	NDefMgr::DestroyInstance();
	return 0;
}
