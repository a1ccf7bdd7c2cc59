#pragma once

// The game's build text, in the form of the engine libraries' build texts.
class Tavrin_Info
{
public:
	static const char* GetConfigString();
};
