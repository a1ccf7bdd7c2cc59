/*
 * Returns a fixed string literal, which callers must not free.
 */
#include "app/Tavrin.h"

const char* Tavrin_Info::GetConfigString()
{
	return "Tavrin:  _Qesk _FINALRELEASE _PLAT_LINUX\r\n";
}
