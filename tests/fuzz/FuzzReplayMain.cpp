// The main of a fuzz target built without the fuzzing engine: runs every file named on the command
// line, and every file in every folder named there, through LLVMFuzzerTestOneInput once, in name
// order. Under the sanitizers any report ends the run with a failure, and so does an input that takes
// more than InputSeconds of processor time (a stall); a clean run prints its count.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace
{

// The processor time one input may take. The slowest seed of any target takes under a second in the
// sanitizer build; a reproducer of a stall that comes back takes many times this. Processor time, not
// wall time: a machine loaded past its cores delays the replay but leaves its processor time nearly
// as it is.
constexpr double InputSeconds = 5.0;

bool ReadWhole(const std::string& path, std::vector<uint8_t>& out)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	out.clear();
	uint8_t chunk[65536];
	size_t got = 0;
	while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
		out.insert(out.end(), chunk, chunk + got);
	std::fclose(file);
	return true;
}

void Collect(const std::string& path, std::vector<std::string>& files)
{
	struct stat info;
	if (stat(path.c_str(), &info) != 0)
		return; // a target with no saved reproducers has no folder
	if (!S_ISDIR(info.st_mode))
	{
		files.push_back(path);
		return;
	}
	DIR* dir = opendir(path.c_str());
	if (dir == nullptr)
		return;
	std::vector<std::string> names;
	while (const dirent* entry = readdir(dir))
	{
		const std::string name = entry->d_name;
		if (name != "." && name != ".." && name != "README.md")
			names.push_back(name);
	}
	closedir(dir);
	std::sort(names.begin(), names.end());
	for (const std::string& name : names)
		Collect(path + "/" + name, files);
}

} // namespace

int main(int argc, char** argv)
{
	std::vector<std::string> files;
	for (int i = 1; i < argc; ++i)
		Collect(argv[i], files);
	std::vector<uint8_t> bytes;
	for (const std::string& path : files)
	{
		if (!ReadWhole(path, bytes))
		{
			std::fprintf(stderr, "cannot read %s\n", path.c_str());
			return 1;
		}
		// A distinct empty buffer keeps the data pointer valid for an empty input.
		static const uint8_t empty = 0;
		const std::clock_t start = std::clock();
		LLVMFuzzerTestOneInput(bytes.empty() ? &empty : bytes.data(), bytes.size());
		const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
		if (seconds > InputSeconds)
		{
			std::fprintf(stderr, "%s took %.1f s of processor time, more than the %.0f s an input may take\n",
			             path.c_str(), seconds, InputSeconds);
			return 1;
		}
	}
	std::printf("%s: %zu inputs ran\n", argc > 0 ? argv[0] : "fuzz", files.size());
	return 0;
}
