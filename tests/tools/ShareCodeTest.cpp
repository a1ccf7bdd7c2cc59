/*
 * Runs the built sharecode program as a separate process and judges it by its exit code and by
 * what it prints. Each test first checks that the program is there, then starts it through the
 * shell and collects both output streams as one text. For a round trip, the code is cut out of the
 * text printed by "pack" and handed to a second run with "unpack".
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/NAscii.h"

namespace
{
// The tool sits at the build folder's root; this test runs from tests/tools under it.
std::string ToolPath()
{
	// readlink does not end the text with a zero, so its returned length is used; a failed call
	// leaves the path empty.
	char self[PATH_MAX] = {};
	const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
	std::string path = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string();
	path = path.substr(0, path.rfind('/'));
	return path + "/../../sharecode";
}

// An ExitCode of -1 means that the shell could not be started or did not exit normally.
struct ToolRun
{
	std::string Output;
	int ExitCode = -1;
};

ToolRun RunTool(const std::string& arguments)
{
	ToolRun run;
	// A cross build runs the tool through the emulator named in TAVRIN_TOOL_EMULATOR.
	const char* emulator = std::getenv("TAVRIN_TOOL_EMULATOR");
	const std::string prefix = emulator != nullptr && *emulator != '\0' ? std::string(emulator) + " " : std::string();
	// The shell splits arguments at spaces, and 2>&1 brings the usage text into the same pipe.
	FILE* pipe = popen((prefix + ToolPath() + " " + arguments + " 2>&1").c_str(), "r");
	if (pipe == nullptr)
		return run;
	char buffer[256];
	while (fgets(buffer, sizeof(buffer), pipe) != nullptr)
		run.Output += buffer;
	const int status = pclose(pipe);
	run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	return run;
}

std::string CodeOf(const std::string& output)
{
	const std::string prefix = "Base 32 string: ";
	const size_t at = output.find(prefix);
	// Empty when the line is missing, which the caller's length check then reports.
	if (at == std::string::npos)
		return std::string();
	const size_t end = output.find('\n', at);
	return output.substr(at + prefix.size(), end - at - prefix.size());
}
} // namespace

TEST(ShareCodeTool, TestPackPrintsTheKnownCode)
{
	ASSERT_EQ(access(ToolPath().c_str(), X_OK), 0) << "build the sharecode target first: " << ToolPath();
	const ToolRun run = RunTool("testpack");
	EXPECT_EQ(run.ExitCode, 0);
	EXPECT_EQ(run.Output, "Base 32 string: WVQWYWS\nRecovered value: 0xdeadbeef\n");
}

TEST(ShareCodeTool, PackedValuesUnpackAgain)
{
	ASSERT_EQ(access(ToolPath().c_str(), X_OK), 0) << ToolPath();
	for (const char* value : {"deadbeef", "0x1F", "0", "FFFFFFFF"})
	{
		const ToolRun packed = RunTool(std::string("pack ") + value);
		EXPECT_EQ(packed.ExitCode, 0) << value;
		const std::string code = CodeOf(packed.Output);
		// Each symbol carries 5 bits: 12 hold 60, too few, and 13 hold 65.
		EXPECT_EQ(code.size(), 13u) << "64 bits make 13 symbols: " << packed.Output;
		EXPECT_EQ(code.find_first_not_of("0123456789BCDFGHJKLMNPQRSTVWXYZ-"), std::string::npos) << code;

		char expected[64];
		// Built from the number and not from the argument's spelling: "0x1F" is expected back as
		// 0x0000001f.
		std::snprintf(expected, sizeof(expected), "Recovered value: 0x%08x\n",
		              static_cast<unsigned>(std::stoul(value, nullptr, 16)));
		EXPECT_EQ(RunTool("unpack " + code).Output, expected) << code;

		std::string lower = code;
		for (char& c : lower)
			c = NAsciiToLower(c);
		EXPECT_EQ(RunTool("unpack " + lower).Output, expected) << "codes read in either case";
	}
}

TEST(ShareCodeTool, WrongArgumentsPrintUsage)
{
	ASSERT_EQ(access(ToolPath().c_str(), X_OK), 0) << ToolPath();
	for (const char* arguments : {"", "pack", "unpack", "frobnicate x"})
	{
		const ToolRun run = RunTool(arguments);
		EXPECT_EQ(run.ExitCode, 2) << arguments;
		EXPECT_NE(run.Output.find("usage: sharecode"), std::string::npos) << arguments;
	}
}
