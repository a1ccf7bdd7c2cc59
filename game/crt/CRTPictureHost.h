#pragma once

// What the picture chain's materials ask of the game about the picture as a whole: whether the CRT
// simulation is in use, the pixel aspect ratio and the filmic strength. The game implements it and
// installs itself while it lives; without a host the chain shows the plain picture (no simulation,
// pixel aspect 1, no filmic look).
class CRTPictureHost
{
public:
	virtual ~CRTPictureHost() = default;

	// True while "CRT"/"Sim" is set and "HighPerfMode" is not.
	virtual bool IsCRTSimInUse() = 0;
	// The pixel aspect ratio of the current mode (width over height of one game pixel).
	virtual float CurrentPixelAspectRatio() = 0;
	// The filmic strength, 0 while the filmic look is off.
	virtual float CurrentFilmicScalar() = 0;

	// The installed host, or null.
	static CRTPictureHost* Installed();
	// Installs host (null removes it); the game installs itself when built and removes itself when
	// it dies.
	static void Install(CRTPictureHost* host);

	// The installed host's answers, or the plain picture's when none is installed.
	static bool UseCRTSim();
	static float PixelAspectRatio();
	static float FilmicScalar();
};
