#pragma once

// The first step of start-up; the constructor does all the work: moves the working folder to the
// program's folder (left as it was when that cannot be found), adds that folder as the first stream
// source (so loose files beside the program win over every pack added later), starts every SDL
// subsystem and the frame clock. The framework creates it, keeps it in Instance and deletes it at once.
class NStartup
{
public:
	NStartup();

	static NStartup* Instance;
};
