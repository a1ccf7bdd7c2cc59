// Writes small valid files for the fuzz targets whose formats have no file in the project's content:
// tavrin_fuzz_seeds <corpus folder>. Each is made by the engine's own writer where one exists.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <cstring>
#include <initializer_list>
#include <string>
#include <utility>

#include "core/NBaseCodes.h"
#include "core/NMersenne.h"
#include "data/NLittleEndian.h"
#include "entity/NSaveBuildHost.h"
#include "entity/NSerialResource.h"

namespace
{

std::string Corpus;

FILE* Create(const char* target, const char* name)
{
	const std::string path = Corpus + "/" + target + "/" + name;
	FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		std::fprintf(stderr, "tavrin_fuzz_seeds: cannot write %s\n", path.c_str());
	return file;
}

bool WriteText(const char* target, const char* name, const std::string& text)
{
	FILE* file = Create(target, name);
	if (file == nullptr)
		return false;
	const bool bOk = std::fwrite(text.data(), 1, text.size(), file) == text.size();
	return std::fclose(file) == 0 && bOk;
}

bool WriteMersenne()
{
	FILE* file = Create("fuzz_mersenne", "seed1234");
	if (file == nullptr)
		return false;
	const bool bOk = NMersenne(1234).WriteToFile(file);
	return std::fclose(file) == 0 && bOk;
}

bool WriteShareCode()
{
	unsigned char data[8] = {0x12, 0x34, 0x56, 0x78, 0x9a, 0xbc, 0xde, 0xf0};
	unsigned char* text = nullptr;
	int textBits = 0;
	(void)Base32Encode(data, 64, text, textBits);
	// The target reads its first byte as the field count.
	const std::string code = std::string(1, char(2)) + reinterpret_cast<const char*>(text);
	delete[] text;
	return WriteText("fuzz_sharecode", "two_fields", code);
}

bool WriteWave()
{
	// 16-bit mono at 22050 Hz, eight samples.
	FILE* file = Create("fuzz_wave", "mono16.wav");
	if (file == nullptr)
		return false;
	using namespace NLittleEndian;
	bool bOk = std::fwrite("RIFF", 1, 4, file) == 4 && WriteU32(file, 36 + 16) &&
	           std::fwrite("WAVEfmt ", 1, 8, file) == 8 && WriteU32(file, 16) && WriteU16(file, 1) &&
	           WriteU16(file, 1) && WriteU32(file, 22050) && WriteU32(file, 44100) && WriteU16(file, 2) &&
	           WriteU16(file, 16) && std::fwrite("data", 1, 4, file) == 4 && WriteU32(file, 16);
	for (int i = 0; bOk && i < 8; ++i)
		bOk = WriteU16(file, static_cast<uint16_t>(i * 4000));
	return std::fclose(file) == 0 && bOk;
}

// A save file of two data sets, written by the save store itself.
bool WriteSaveFile()
{
	NSerialResource* store = NSerialResource::GetInstance();
	NSerialDataPackage package;
	NDefFileNode block;
	block.Name = NHashedString("Health", false);
	block.SetKeyValue(NHashedString("Value", false), "12");
	NDefFileNode values;
	values.Name = NHashedString("EZNode", false);
	values.SetKeyValue(NHashedString("bPreservedVis", false), "false");
	block.AddChild(values);
	package.TopNode.AddChild(block);
	package.Strings.push(NString("text"));
	store->SetSerialData(0x10, package, gNullStr);
	NSerialDataPackage stringsOnly;
	stringsOnly.Strings.push(NString("only strings"));
	store->SetSerialData(0xC0000001u, stringsOnly, gNullStr);
	store->SetSerialData(0x10, package, NHashedString("Checkpoint", false));
	const std::string path = Corpus + "/fuzz_savefile/packages.nsd";
	const bool bOk = store->SaveToDisk(path.c_str());
	NSerialResource::DestroyInstance();
	if (!bOk)
		std::fprintf(stderr, "tavrin_fuzz_seeds: cannot write %s\n", path.c_str());
	return bOk;
}

// A save whose world package holds a place and the room records of that room, as the restore target
// reads it: room (1, 0) of "City" names one GUID twice, "assign" twice and a GUID without a package.
bool WriteRoomRecordsSave()
{
	NSerialResource* store = NSerialResource::GetInstance();
	auto node = [](const char* name, std::initializer_list<std::pair<const char*, const char*>> keys)
	{
		NDefFileNode out;
		out.Name = NHashedString(name, false);
		for (const auto& key : keys)
			out.SetKeyValue(NHashedString(key.first, false), key.second);
		return out;
	};
	NDefFileNode world = node("World", {});
	world.AddChild(
	    node("EZNode",
	         {{"NextLoc.Campaign", "XP"}, {"NextLoc.Map", "City"}, {"NextLoc.Room.x", "1"}, {"NextLoc.Room.y", "0"}}));
	NDefFileNode room = node("Room", {{"X", "1"}, {"Y", "0"}});
	for (const char* guid : {"c0000000", "c0000000", "assign", "assign", "c0000002"})
	{
		NDefFileNode record = node("DynEnt", {{"GUID", guid}});
		record.AddChild(node("DefFile", {{"DefFile", "Moth.ndd"}}));
		room.AddChild(record);
	}
	NDefFileNode map = node("Map", {{"Name", "City"}});
	map.AddChild(room);
	NDefFileNode campaign = node("Campaign", {{"Name", "XP"}});
	campaign.AddChild(map);
	NDefFileNode records = node("DynEntRec", {});
	records.AddChild(campaign);
	NSerialDataPackage package;
	package.TopNode.AddChild(world);
	package.TopNode.AddChild(records);
	store->SetSerialData(0x80000002u, package, gNullStr);
	store->SetSerialData(0xC0000000u, NSerialDataPackage(), gNullStr);
	const std::string path = Corpus + "/fuzz_saverestore/room-records.nsd";
	const bool bOk = store->SaveToDisk(path.c_str());
	NSerialResource::DestroyInstance();
	if (!bOk)
		std::fprintf(stderr, "tavrin_fuzz_seeds: cannot write %s\n", path.c_str());
	return bOk;
}

// A profile's default save as the end of a run writes it: the player's, the world's and the session
// event entity's packages in "set_persistent_metadata", by a build new enough to be summarised.
class SummaryBuild final : public NSaveBuildHost
{
public:
	uint32_t GetEngineChangelist() override { return 3470; }
	uint32_t GetProjectChangelist() override { return 1096; }
};

bool WriteSummarySave()
{
	SummaryBuild build;
	NSaveBuildHost::Install(&build);
	NSerialResource* store = NSerialResource::GetInstance();
	const NHashedString set("set_persistent_metadata", false);
	// One block per GUID with an "EZNode" of key-value pairs, as the components write them.
	auto package = [](const char* blockName, std::initializer_list<std::pair<const char*, const char*>> keys)
	{
		NSerialDataPackage out;
		NDefFileNode block;
		block.Name = NHashedString(blockName, false);
		NDefFileNode values;
		values.Name = NHashedString("EZNode", false);
		for (const auto& key : keys)
			values.SetKeyValue(NHashedString(key.first, false), key.second);
		block.AddChild(values);
		out.TopNode.AddChild(block);
		return out;
	};
	store->SetSerialData(0x80000001u, package("Health", {{"Health", "6"}, {"MaxHealth", "6"}, {"Shield", "0"}}), set);
	store->SetSerialData(0x80000002u,
	                     package("World", {{"NextLoc.Map", "City"}, {"NextLoc.Campaign", "XP_Tavrin Prefabs"}}), set);
	NSerialDataPackage events = package("PlayTime", {{"PlayTime", "12.500000"}});
	events.TopNode.AddChild(package("Streak", {{"Streak", "-2"}}).TopNode.Children.Data[0]);
	store->SetSerialData(0x80000007u, events, set);
	store->SetSerialData(0x80000007u, events, gNullStr);
	const std::string path = Corpus + "/fuzz_savesummary/packages.nsd";
	const bool bOk = store->SaveToDisk(path.c_str());
	NSerialResource::DestroyInstance();
	NSaveBuildHost::Install(nullptr);
	if (!bOk)
		std::fprintf(stderr, "tavrin_fuzz_seeds: cannot write %s\n", path.c_str());
	return bOk;
}

// Two triangles over four vertices, with a normal stream before the positions: an M3D file as the
// collision loader reads it (header, tangent byte, 16-bit indices, streams).
std::string CollisionMesh()
{
	std::string out(".m3d");
	auto u8 = [&out](uint8_t v) { out.push_back(static_cast<char>(v)); };
	auto u32 = [&u8](uint32_t v)
	{
		for (int i = 0; i < 4; ++i)
			u8(static_cast<uint8_t>(v >> (8 * i)));
	};
	auto f32 = [&u32](float v)
	{
		uint32_t bits = 0;
		std::memcpy(&bits, &v, 4);
		u32(bits);
	};
	u8(2);
	u8(1);
	u8(0);
	u8(0);
	u32(2);
	u32(4);
	u32(6);
	u8(0);
	u32(2);
	for (uint16_t index : {0, 1, 2, 0, 2, 3})
	{
		u8(static_cast<uint8_t>(index));
		u8(static_cast<uint8_t>(index >> 8));
	}
	u32(1);
	u32(12);
	for (int i = 0; i < 4; ++i)
	{
		f32(0.0f);
		f32(0.0f);
		f32(1.0f);
	}
	u32(0);
	u32(12);
	const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
	for (const auto& corner : corners)
	{
		f32(corner[0]);
		f32(corner[1]);
		f32(0.0f);
	}
	return out;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2)
	{
		std::fprintf(stderr, "usage: tavrin_fuzz_seeds <corpus folder>\n");
		return 2;
	}
	Corpus = argv[1];
	bool bOk = WriteMersenne() && WriteShareCode() && WriteWave() && WriteSaveFile();
	bOk = WriteText("fuzz_sxml", "reply.xml",
	                "<?xml version=\"1.0\"?><reply status='ok'><item id=\"1\">one</item><item id='2'/></reply>") &&
	      bOk;
	bOk = WriteText("fuzz_httpreply", "text",
	                "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 5\r\n\r\nhello") &&
	      bOk;
	bOk = WriteText("fuzz_httpreply", "chunked",
	                "HTTP/1.1 200 OK\r\nContent-Type: application/xml\r\nTransfer-Encoding: chunked\r\n\r\n"
	                "5\r\n<a/>\n\r\n0\r\n\r\n") &&
	      bOk;
	bOk =
	    WriteText("fuzz_httpreply", "file-resumed",
	              "#file\nHTTP/1.1 206 Partial Content\r\nContent-Range: bytes 100-104/105\r\nContent-Length: 5\r\n\r\n"
	              "abcde") &&
	    bOk;
	bOk = WriteText("fuzz_httpreply", "file-restarted",
	                "#file\nHTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n0\r\n\r\n") &&
	      bOk;
	bOk = WriteText("fuzz_httpreply", "file-past-end",
	                "#file\nHTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */100\r\n\r\n") &&
	      bOk;
	bOk = WriteText("fuzz_collisionm3d", "square", CollisionMesh()) && bOk;
	if (std::filesystem::is_directory(Corpus + "/fuzz_savesummary"))
		bOk = WriteSummarySave() && bOk;
	if (std::filesystem::is_directory(Corpus + "/fuzz_saverestore"))
		bOk = WriteRoomRecordsSave() && bOk;
	bOk = WriteText("fuzz_pcstune", "scale", "T120 L8 O4 CDEFGAB>C") && bOk;
	bOk = WriteText("fuzz_pcstune", "dotted", "MFT200L4CC#D.D#P8<B-") && bOk;
	// A patch list, as the patcher reads it (its target exists where the patcher is built).
	if (std::filesystem::is_directory(Corpus + "/fuzz_patchinfo"))
		bOk =
		    WriteText(
		        "fuzz_patchinfo", "LocalPatchInfo.xml",
		        "<?xml version=\"1.0\"?>\n<patchinfo exe=\"Tavrin.exe\" remotepath=\"p12/\" localpath='C:\\Game\\'/>\n"
		        "<patchfile local=\"Tavrin.npk\" remote=\"Tavrin.npk\" checksum=\"1a2b3c4d\"/>\n"
		        "<patchfile local=Engine.npk remote=Engine.npk checksum=''/>\n<!-- a note -->\n") &&
		    bOk;
	// The console's memory file, as the console writes it (its target exists where the framework is built).
	if (std::filesystem::is_directory(Corpus + "/fuzz_consolememory"))
		bOk =
		    WriteText(
		        "fuzz_consolememory", "ConsoleMemory.txt",
		        "MemoryLine00: setres 1280x720\r\nMemoryLine01: zeph create\r\nMemoryLine02: \"quoted text\" 2\r\n") &&
		    bOk;
	return bOk ? 0 : 1;
}
