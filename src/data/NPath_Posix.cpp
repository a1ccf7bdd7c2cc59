// The paths' POSIX part: the working folder and the program's folder from /proc.
#include "data/NPath.h"

#include <limits.h>
#include <unistd.h>

NString NPath::GetCurrDir()
{
	// A folder deeper than a fixed 260-byte buffer must still be answered whole.
	char buffer[PATH_MAX];
	if (getcwd(buffer, sizeof(buffer)) == nullptr)
		return NString();
	return NString(buffer);
}

NString NPath::GetExecDir()
{
	char buffer[PATH_MAX];
	const ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
	if (length <= 0)
		return NString();
	buffer[length] = 0;
	char* slash = nullptr;
	for (char* c = buffer; *c != 0; ++c)
	{
		if (*c == '/')
			slash = c;
	}
	if (slash == nullptr)
		return NString();
	slash[1] = 0;
	return NString(buffer);
}
