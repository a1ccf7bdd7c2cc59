/*
 * Loads a named file through the stream manager and folds a null buffer or a negative length into
 * one failure result.
 */
#include "render/NRendererFiles.h"

#include "data/NStreamMgr.h"

bool RendererReadFile(const char* name, char*& buffer, int& length)
{
	buffer = nullptr;
	length = -1;
	if (name == nullptr)
		return false;
	NStreamMgr::GetInstance()->ReadContentsAllocChar(name, buffer, length, 3, true);
	if (buffer == nullptr || length < 0)
	{
		delete[] buffer;
		buffer = nullptr;
		length = -1;
		return false;
	}
	return true;
}
