#pragma once

#include <string>

#include "core/NMat4.h"
#include "core/NVector.h"
#include "presentation/NGameView.h"
#include "render/NShaderParam.h"

class NRenderer;

// Helpers of the post-pass tests: a parameter mapping that records what a material binds, a game
// view whose values a test sets, and the GL window with the built engine pack mounted.
namespace posttest
{

// A mapping with no GL handle that remembers the last value of each kind given to it.
class NRecordingMapping : public NShaderParamMapping
{
public:
	explicit NRecordingMapping(const char* name) : NShaderParamMapping(name, nullptr, SPT_NONE, 1) {}

	void SetBoolValue(bool value) override
	{
		Set("bool");
		Bool = value;
	}
	void SetFloatValue(float value) override
	{
		Set("float");
		Float = value;
	}
	void SetVectorValue(const NVec4& value) override
	{
		Set("vector");
		Vector = value;
	}
	void SetMatrixValue(const NMat4& value) override
	{
		Set("matrix");
		Matrix = value;
	}
	void SetStringValue(NHashedString texture) override
	{
		Set("texture");
		Texture = texture;
	}

	// The kind of the last value set ("bool", "float", "vector", "matrix", "texture"), empty when none.
	std::string Kind;
	int Sets = 0;
	bool Bool = false;
	float Float = 0.0f;
	NVec4 Vector;
	NMat4 Matrix;
	NHashedString Texture;

private:
	void Set(const char* kind)
	{
		Kind = kind;
		++Sets;
	}
};

// A game view with settable values, installed for its lifetime. NewMaterial and NewFinalMaterial,
// when set, are what GetNewPreHUDPassMaterial and GetNewFinalPassMaterial hand out (once; the view
// forgets them).
class NTestGameView : public NGameView
{
public:
	NTestGameView() { NGameView::Install(this); }
	~NTestGameView() override { NGameView::Install(nullptr); }

	int GetRenderWidth() const override { return Width; }
	int GetRenderHeight() const override { return Height; }
	float GetSceneFade() const override { return Fade; }
	float GetBrightnessFactor() const override { return Brightness; }
	NMaterialInterface* GetNewPreHUDPassMaterial() override
	{
		NMaterialInterface* material = NewMaterial;
		NewMaterial = nullptr;
		++MaterialRequests;
		return material;
	}
	// NewFinalMaterial when set (once), else the engine's.
	NMaterialInterface* GetNewFinalPassMaterial() override
	{
		NMaterialInterface* material = NewFinalMaterial;
		NewFinalMaterial = nullptr;
		return material != nullptr ? material : NGameView::GetNewFinalPassMaterial();
	}

	int Width = 1;
	int Height = 1;
	float Fade = 1.0f;
	float Brightness = 1.0f;
	NMaterialInterface* NewMaterial = nullptr;
	NMaterialInterface* NewFinalMaterial = nullptr;
	int MaterialRequests = 0;
};

// The renderer on a hidden GL window, with the built "Engine.npk" added as a stream source; null
// when no window could be made (Failure() tells why).
NRenderer* Renderer();
const std::string& Failure();

// Whether two matrices hold the same sixteen floats.
bool SameMatrix(const NMat4& a, const NMat4& b);
// The identity.
NMat4 Identity();

} // namespace posttest

#define REQUIRE_POST_GL()                                                                                              \
	do                                                                                                                 \
	{                                                                                                                  \
		if (posttest::Renderer() == nullptr)                                                                           \
			FAIL() << "no GL renderer: " << posttest::Failure();                                                       \
	} while (0)
