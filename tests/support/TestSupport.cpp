#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>

#include "core/NMessageBox.h"

namespace testsupport
{
namespace
{
std::mutex gBoxMutex;
std::vector<ShownBox> gBoxes;
} // namespace

void RecordBox(const char* message, const char* title, int style)
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	gBoxes.push_back({message, title, style});
}

std::vector<ShownBox> ShownBoxes()
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	return gBoxes;
}

void ClearShownBoxes()
{
	std::lock_guard<std::mutex> lock(gBoxMutex);
	gBoxes.clear();
}

TempDir::TempDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "tavrin-test-XXXXXX").string();
	if (mkdtemp(pattern.data()) != nullptr)
		PathName = pattern;
}

TempDir::~TempDir()
{
	if (!PathName.empty())
	{
		std::error_code ec;
		std::filesystem::remove_all(PathName, ec);
	}
}

std::string TempDir::File(const std::string& name) const
{
	return PathName + "/" + name;
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const
{
	const std::string path = File(name);
	std::error_code ec;
	std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
	std::ofstream out(path, std::ios::binary | std::ios::trunc);
	out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
	return path;
}

TempDataHome::TempDataHome()
{
	if (const char* old = std::getenv("XDG_DATA_HOME"))
	{
		bHadOld = true;
		OldValue = old;
	}
	setenv("XDG_DATA_HOME", Path().c_str(), 1);
}

TempDataHome::~TempDataHome()
{
	if (bHadOld)
		setenv("XDG_DATA_HOME", OldValue.c_str(), 1);
	else
		unsetenv("XDG_DATA_HOME");
}

std::string ReadFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	if (!in)
		return {};
	return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& path)
{
	std::error_code ec;
	return std::filesystem::exists(path, ec);
}

} // namespace testsupport
