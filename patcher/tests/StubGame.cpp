// The game as the patcher's tests see it: writes "launched.marker" beside itself, then stays running
// while a file "hold" lies beside it.
#include <cstdio>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace
{
void Pause()
{
#ifdef _WIN32
	Sleep(50);
#else
	usleep(50000);
#endif
}

bool Exists(const std::string& path)
{
	FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		return false;
	std::fclose(file);
	return true;
}
} // namespace

int main(int, char** argv)
{
	std::string folder = argv[0] != nullptr ? argv[0] : "";
	const size_t slash = folder.find_last_of("\\/");
	folder = slash == std::string::npos ? std::string() : folder.substr(0, slash + 1);
	if (FILE* marker = std::fopen((folder + "launched.marker").c_str(), "wb"))
	{
		std::fputs("started\n", marker);
		std::fclose(marker);
	}
	// Bounded, so a test that fails before it removes the file leaves nothing running.
	for (int i = 0; i < 1200 && Exists(folder + "hold"); ++i)
		Pause();
	return 0;
}
