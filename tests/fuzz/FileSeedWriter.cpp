// Writes the seeds of the targets that open their input as the game opens a file, for the forms the
// build's content does not hold: tavrin_fuzz_file_seeds <corpus folder>. Each file comes from the
// engine's own writer where one exists (BMP and NCI images, input recordings, cooked definitions).
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "data/NDefFile.h"

#if FUZZ_SEEDS_IMAGES
#include "ImageInput.h"
#endif
#if FUZZ_SEEDS_RECORDING
#include "input/NInputRecorder.h"
#endif

namespace
{

std::string Corpus;

// The target's folder when its target is built (the corpus gathering made it), else empty.
std::string FolderOf(const char* target)
{
	const std::string folder = Corpus + "/" + target;
	struct stat info;
	return stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) ? folder : std::string();
}

bool WriteBytes(const std::string& path, const std::string& bytes)
{
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
	{
		std::fprintf(stderr, "tavrin_fuzz_file_seeds: cannot write %s\n", path.c_str());
		return false;
	}
	const bool bOk = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	return std::fclose(file) == 0 && bOk;
}

#if FUZZ_SEEDS_IMAGES
bool WriteImages()
{
	static const char* const targets[fuzzimage::Kind_Count] = {"fuzz_image_bmp", "fuzz_image_tga", "fuzz_image_png",
	                                                           "fuzz_image_nci", "fuzz_image_raw", "fuzz_image_pal"};
	bool bOk = true;
	for (int kind = 0; kind < fuzzimage::Kind_Count; ++kind)
	{
		const std::string folder = FolderOf(targets[kind]);
		if (folder.empty())
			continue;
		for (int variant = 0;; ++variant)
		{
			const std::string bytes = fuzzimage::Seed(static_cast<fuzzimage::Kind>(kind), variant);
			if (bytes.empty())
				break;
			bOk = WriteBytes(folder + "/written" + std::to_string(variant), bytes) && bOk;
		}
	}
	return bOk;
}
#endif

#if FUZZ_SEEDS_RECORDING
// Three changes of two channels at a fixed step of 1/60 s, as the recorder saves them.
bool WriteRecording()
{
	const std::string folder = FolderOf("fuzz_recording");
	if (folder.empty())
		return true;
	NInputRecorder* recorder = NInputRecorder::GetInstance();
	recorder->Clear();
	recorder->FixedStep = 1.0f / 60.0f;
	const RecEvent events[3] = {{0, 1.0f, 2}, {1, -0.5f, 5}, {0, 0.0f, 9}};
	for (const RecEvent& event : events)
		recorder->Events.push(event);
	const std::string path = folder + "/three_changes.nir";
	const bool bOk = recorder->SaveToDisk(path.c_str());
	NInputRecorder::DestroyInstance();
	if (!bOk)
		std::fprintf(stderr, "tavrin_fuzz_file_seeds: cannot write %s\n", path.c_str());
	return bOk;
}
#endif

// A cooked definition of the given XML text, as the content cooker writes one.
bool WriteCooked(const char* target, const char* name, const char* xml)
{
	const std::string folder = FolderOf(target);
	if (folder.empty())
		return true;
	NDefFile def;
	NDefFile::BuildFromXMLText(def, xml, static_cast<int>(std::string(xml).size()));
	const std::string path = folder + "/" + name;
	const bool bOk = def.SaveCooked(path.c_str());
	if (!bOk)
		std::fprintf(stderr, "tavrin_fuzz_file_seeds: cannot write %s\n", path.c_str());
	return bOk;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: tavrin_fuzz_file_seeds <corpus folder>\n");
		return 2;
	}
	Corpus = argv[1];
	bool bOk = true;
#if FUZZ_SEEDS_IMAGES
	bOk = WriteImages() && bOk;
#endif
#if FUZZ_SEEDS_RECORDING
	bOk = WriteRecording() && bOk;
#endif
	// The shipped intro has no page yet: two pages, one with an escaped line break, and a second block.
	bOk = WriteCooked("fuzz_intropages", "two_pages.ndd",
	                  "<Intro><Scene Image=\"page1.bmp\" Text=\"Long ago\\nfar away\"/><Scene Image=\"page2.bmp\" "
	                  "Text=\"Strings:Intro:Page2\"/></Intro><Intro><Scene/></Intro>") &&
	      bOk;
	// Three pages naming the one picture, and a 2 x 2 picture after the page file.
	const std::string pagesFolder = FolderOf("fuzz_scenepages");
	if (!pagesFolder.empty())
	{
		NDefFile pages;
		const std::string xml = "<Intro><Scene Image=\"page.bmp\" Text=\"TavrinGame.Ending.Page1\"/>"
		                        "<Scene Image=\"page.bmp\"/><Scene Image=\"missing.bmp\" Text=\"A\\nB\"/></Intro>";
		NDefFile::BuildFromXMLText(pages, xml.data(), static_cast<int>(xml.size()));
		const std::string cookedPath = pagesFolder + "/cooked.tmp";
		bOk = pages.SaveCooked(cookedPath.c_str()) && bOk;
		std::ifstream in(cookedPath, std::ios::binary);
		const std::string cooked((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
		in.close();
		std::remove(cookedPath.c_str());
		std::string seed;
		for (int shift = 0; shift < 32; shift += 8)
			seed.push_back(static_cast<char>((cooked.size() >> shift) & 0xFF));
		seed += cooked;
		// "BM", the 14-byte file header and the 40-byte information header of 2 x 2 pixels at 24 bits,
		// then two rows of two pixels padded to 8 bytes.
		const unsigned char picture[] = {'B', 'M', 70,  0, 0, 0,   0, 0, 0, 0, 54, 0, 0,   0, 40, 0,   0,  0,
		                                 2,   0,   0,   0, 2, 0,   0, 0, 1, 0, 24, 0, 0,   0, 0,  0,   16, 0,
		                                 0,   0,   0,   0, 0, 0,   0, 0, 0, 0, 0,  0, 0,   0, 0,  0,   0,  0,
		                                 0,   0,   255, 0, 0, 255, 0, 0, 0, 0, 0,  0, 255, 0, 0,  255, 0,  0};
		seed.append(reinterpret_cast<const char*>(picture), sizeof(picture));
		bOk = WriteBytes(pagesFolder + "/pages_and_picture", seed) && bOk;
	}
	bOk = WriteCooked("fuzz_itemiconatlas", "three_icons.ndd",
	                  "<Icon Name=\"Key\" X=\"0\" Y=\"1\" SubPal=\"Gold\"/><Icon Name=\"Bomb\" X=\"2.5\" Y=\"0\"/>"
	                  "<Icon Name=\"Key\" X=\"3\" Y=\"3\" SubPal=\"Silver\"/>") &&
	      bOk;
	const std::string version = FolderOf("fuzz_version");
	if (!version.empty())
		bOk = WriteBytes(version + "/both.ini", "[Version]\r\nEngineVersion = 4321\r\nGameVersion = 99999999999\r\n") &&
		      bOk;
	return bOk ? 0 : 1;
}
