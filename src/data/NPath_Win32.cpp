// The paths' Win32 part: the working folder and the program's folder from its module file name.
#include "data/NPath.h"

#include <windows.h>

NString NPath::GetCurrDir()
{
	char buffer[MAX_PATH];
	const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
	if (length == 0 || length >= MAX_PATH)
		return NString();
	return NString(buffer);
}

NString NPath::GetExecDir()
{
	char buffer[MAX_PATH];
	const DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
	if (length == 0 || length >= MAX_PATH)
		return NString();
	buffer[length] = 0;
	char* slash = nullptr;
	for (char* c = buffer; *c != 0; ++c)
	{
		if (*c == '\\' || *c == '/')
			slash = c;
	}
	if (slash == nullptr)
		return NString();
	slash[1] = 0;
	return NString(buffer);
}
