#pragma once

// The picture chain on the real renderer: the game's assets made, the CRT simulation on (or the plain
// picture), the intro over, a fixed engine frame time, the game scene pass off so a test card written
// straight into "Clean Frame" is what the chain starts from. Pictures are read back top row first.
#include <string>
#include <vector>

#include "TavrinSceneRig.h"
#include "core/NColor.h"

class TavrinGame;

namespace chaintest
{

// A picture of width x height, top row first.
struct Picture
{
	int Width = 0;
	int Height = 0;
	std::vector<NColor8> Pixels;

	const NColor8& At(int x, int y) const { return Pixels[(size_t)y * Width + x]; }
	NColor8& At(int x, int y) { return Pixels[(size_t)y * Width + x]; }
};

class PictureChainRig
{
public:
	explicit PictureChainRig(bool crt);
	~PictureChainRig();

	TavrinGame* Game() const { return Rig.Game(); }
	// Switches between the CRT simulation and the plain picture.
	void SetCRT(bool crt);
	// Renders at width x height from now on (the targets that follow the render size with it).
	void SetRenderSize(int width, int height);
	// Writes a 256 x 240 card into "Clean Frame".
	void SetCard(const Picture& card);
	// One frame of every pass, after the game's preparation of the frame's picture (PrepareFramePicture).
	void Frame();
	// A target or texture by name, top row first; empty when unknown.
	static Picture Read(const char* name);
	// What the window shows after the frame (the back buffer), top row first.
	static Picture ReadWindow();

private:
	scenetest::TavrinSceneRig Rig;
};

// The test cards, 256 x 240.
Picture ChartCard(const NColor8 (&entries)[256]); // the palette file's 64 first entries in 8 x 8 blocks
Picture MixedCard();                              // bars, wedge, stripes and checkerboard in four bands
Picture StripesCard();                            // one-pixel black and white columns
Picture BarsCard();                               // eight colour bars
Picture WedgeCard();                              // sixteen grey steps
Picture WhitePixelCard();                         // one white pixel on black
Picture CheckerCard();                            // an 8-pixel checkerboard
Picture GreyCard(uint8_t);                        // one flat grey

// Writes a picture as a binary PPM; false when it cannot be written.
bool WritePPM(const std::string& path, const Picture& picture);
// Reads a binary PPM written by WritePPM; empty when the file is missing or not one.
Picture ReadPPM(const std::string& path);

} // namespace chaintest

// The built packs as stream sources (through the scene rig's window); skips the test without GL.
#define REQUIRE_CHAIN_PACKS()                                                                                          \
	if (scenetest::Renderer() == nullptr)                                                                              \
	GTEST_SKIP() << "no GL window: " << scenetest::GLFailure()
