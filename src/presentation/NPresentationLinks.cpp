/*
 * Hands out the installed links or a function-local default; destroying the installed object
 * clears the pointer, so Get falls back.
 */
#include "presentation/NPresentationLinks.h"

NPresentationLinks* NPresentationLinks::Installed = nullptr;

NPresentationLinks::~NPresentationLinks()
{
	if (Installed == this)
		Installed = nullptr;
}

NPresentationLinks& NPresentationLinks::Get()
{
	static NPresentationLinks defaults;
	return Installed != nullptr ? *Installed : defaults;
}

void NPresentationLinks::Install(NPresentationLinks* links)
{
	Installed = links;
}
