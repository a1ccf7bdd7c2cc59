// The Windows programs as files: the 32-bit wexfold.exe we ship and the x86-64 one the wine tests run
// are console programs for their machines that load only system DLLs (the C and C++ runtimes are
// linked in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace
{

uint32_t Read16(const std::string& bytes, size_t at)
{
	if (at + 2 > bytes.size())
		return 0;
	return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
	       static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

uint32_t Read32(const std::string& bytes, size_t at)
{
	return Read16(bytes, at) | Read16(bytes, at + 2) << 16;
}

// What the test reads of a PE file's headers.
struct NPEHeaders
{
	uint32_t Machine = 0;
	uint32_t Magic = 0;
	uint32_t Subsystem = 0;
	std::vector<std::string> Imports;
};

// The file offset of an address in the image, through the section table; 0 when no section holds it.
size_t FileOffset(const std::string& bytes, size_t sections, uint32_t count, uint32_t rva)
{
	for (uint32_t i = 0; i < count; ++i)
	{
		const size_t section = sections + i * 40;
		const uint32_t address = Read32(bytes, section + 12);
		const uint32_t size = std::max(Read32(bytes, section + 8), Read32(bytes, section + 16));
		if (rva >= address && rva < address + size)
			return Read32(bytes, section + 20) + (rva - address);
	}
	return 0;
}

NPEHeaders ReadPE(const std::string& bytes)
{
	NPEHeaders headers;
	if (bytes.size() < 0x40 || bytes.compare(0, 2, "MZ") != 0)
		return headers;
	const size_t pe = Read32(bytes, 0x3C);
	if (bytes.compare(pe, 4, std::string("PE\0\0", 4)) != 0)
		return headers;
	headers.Machine = Read16(bytes, pe + 4);
	const uint32_t sectionCount = Read16(bytes, pe + 6);
	const size_t optional = pe + 24;
	headers.Magic = Read16(bytes, optional);
	headers.Subsystem = Read16(bytes, optional + 68);
	// The data directories follow the fixed part: 96 bytes in PE32, 112 in PE32+; the imports are the second.
	const size_t directories = optional + (headers.Magic == 0x20B ? 112 : 96);
	const uint32_t importRva = Read32(bytes, directories + 8);
	const size_t sections = optional + Read16(bytes, pe + 20);
	size_t descriptor = FileOffset(bytes, sections, sectionCount, importRva);
	for (; descriptor != 0 && descriptor + 20 <= bytes.size(); descriptor += 20)
	{
		const uint32_t nameRva = Read32(bytes, descriptor + 12);
		if (nameRva == 0)
			break;
		const size_t name = FileOffset(bytes, sections, sectionCount, nameRva);
		std::string dll = name != 0 ? std::string(bytes.c_str() + name) : std::string("?");
		std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
		headers.Imports.push_back(dll);
	}
	return headers;
}

TEST(WindowsPrograms, AreConsoleProgramsLoadingOnlySystemDLLs)
{
	struct NCase
	{
		const char* Path;
		uint32_t Machine;
		uint32_t Magic;
	};
	const NCase cases[] = {
	    {"windows-i686/patcher/wexfold.exe", 0x14C, 0x10B},
	    {"windows-x86_64/patcher/wexfold.exe", 0x8664, 0x20B},
	    {"windows-x86_64/patcher/stubgame.exe", 0x8664, 0x20B},
	};
	const std::set<std::string> system = {"kernel32.dll", "user32.dll", "shell32.dll", "ws2_32.dll",
	                                      "psapi.dll",    "msvcrt.dll", "advapi32.dll"};
	for (const NCase& c : cases)
	{
		const std::string bytes = testsupport::ReadFile(testsupport::BuildPath(c.Path));
		if (bytes.empty())
			GTEST_SKIP() << c.Path << " is not built (no mingw-w64 compilers)";
		const NPEHeaders headers = ReadPE(bytes);
		EXPECT_EQ(headers.Machine, c.Machine) << c.Path;
		EXPECT_EQ(headers.Magic, c.Magic) << c.Path;
		EXPECT_EQ(headers.Subsystem, 3u) << c.Path << ": the console subsystem";
		EXPECT_FALSE(headers.Imports.empty()) << c.Path;
		for (const std::string& dll : headers.Imports)
			EXPECT_TRUE(system.count(dll) == 1) << c.Path << " imports " << dll;
	}
}

} // namespace
