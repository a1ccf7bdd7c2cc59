#pragma once

#include <string>
#include <vector>

#include "core/NColor.h"
#include "core/NMat4.h"
#include "core/NVector.h"
#include "presentation/NGameView.h"
#include "render/NShaderParam.h"

class NRenderGroup;
class NRenderer;

// Helpers of the HUD, font and backdrop tests.
namespace hudtest
{

// The tests' GL window: 1280 x 720, hidden, made before the first test runs and kept to the program's
// end, with the built "Engine.npk" (shader sets, font, atlases) added as a stream source.
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

// Null when no GL window could be made; GLFailure tells why.
NRenderer* Renderer();
const std::string& GLFailure();

// A game view whose render size and menu frame the test sets; installed while it lives. By default
// the 1280 x 720 window with its menu frame.
class TestView : public NGameView
{
public:
	TestView() { NGameView::Install(this); }
	~TestView() override { NGameView::Install(nullptr); }

	int GetRenderWidth() const override { return Width; }
	int GetRenderHeight() const override { return Height; }
	float GetRenderAspect() const override { return (float)Width / (float)Height; }
	float GetMenuInvHalfWidth() const override { return InvHalfWidth; }
	float GetMenuInvHalfHeight() const override { return InvHalfHeight; }
	float GetMenuXOffset() const override { return XOffset; }
	float GetMenuYOffset() const override { return YOffset; }

	int Width = WindowWidth;
	int Height = WindowHeight;
	float InvHalfWidth = 1.0f / (384.0f * (16.0f / 9.0f));
	float InvHalfHeight = 1.0f / 384.0f;
	float XOffset = 0.25f;
	float YOffset = 0.0f;
};

// A mapping without a shader pass that keeps the last value an informant set through it.
class RecordingMapping : public NShaderParamMapping
{
public:
	enum EKind
	{
		None,
		Float,
		Vector,
		Matrix,
		String,
	};

	explicit RecordingMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_NONE, 1) {}

	void SetFloatValue(float value) override
	{
		Kind = Float;
		FloatValue = value;
	}
	void SetVectorValue(const NVec4& value) override
	{
		Kind = Vector;
		VectorValue = value;
	}
	void SetMatrixValue(const NMat4& value) override
	{
		Kind = Matrix;
		MatrixValue = value;
	}
	void SetStringValue(NHashedString value) override
	{
		Kind = String;
		StringValue = value;
	}

	EKind Kind = None;
	float FloatValue = 0.0f;
	NVec4 VectorValue;
	NMat4 MatrixValue;
	NHashedString StringValue;
};

// A picture read back from a render target, top row first.
struct Picture
{
	int Width = 0;
	int Height = 0;
	std::vector<NColor8> Pixels;

	NColor8 At(int x, int y) const { return Pixels[(size_t)y * (size_t)Width + (size_t)x]; }
};

// Draws the groups, in order, into a new width x height target cleared to clearColour and reads
// the target back.
Picture DrawGroups(const std::vector<NRenderGroup*>& groups, int width, int height, NColor8 clearColour);

} // namespace hudtest

#define REQUIRE_HUD_GL()                                                                                               \
	do                                                                                                                 \
	{                                                                                                                  \
		if (hudtest::Renderer() == nullptr)                                                                            \
			FAIL() << "no GL renderer: " << hudtest::GLFailure();                                                      \
	} while (0)
