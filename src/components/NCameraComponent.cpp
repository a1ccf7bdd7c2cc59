/*
 * Supplies drawing with a view-projection matrix and a position, both moved by one screen shake
 * that all camera components share. The camera comes from the game host whenever definition data
 * is applied, and may be null. The fixed-step commit advances the shake to the current game time,
 * and the two GetModified methods read the result, scaled by the accessibility setting, without
 * changing it.
 */
#include "components/NCameraComponent.h"

#include <cstdlib>

#include "components/NComponentGameHost.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsClock.h"

const NComponentTableRow NCameraComponent::CreationRow{&NComponentTableRow::Handle<NCameraComponent>,
                                                       {"Cam", "Camera"}};

NCameraShake NCameraComponent::Shake;

NCameraComponent::NCameraComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NCameraComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	camera = NComponentGameHost::CallGetDefaultCameraForComponents();
	static const NHashedString adaptableKey("Adaptable");
	if (node.KeyValues.exists(adaptableKey))
		Adaptable = node.GetKeyValue(adaptableKey).GetBool();
}

NHashedString NCameraComponent::GetSerialDataTag()
{
	static const NHashedString tag("Camera", false);
	return tag;
}

void NCameraComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

void NCameraComponent::Tick_CalcUpdate(float, unsigned char) {}

void NCameraComponent::Tick_CommitUpdate(float, unsigned char mask)
{
	// The rendered-frame tick must not step the shake.
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	UpdateShake(NPhysicsClock::GameTime());
}

// A second call with the same time finds the record up to date and does nothing, so several camera
// components do not speed up the fade.
void NCameraComponent::UpdateShake(float now)
{
	NCameraShake& s = Shake;
	// One update per period since the last one: after a pause, or on the first update (last time
	// -1), the loop catches up, and the first of those updates usually fades the shake out.
	while (now > s.LastUpdateTime + s.Period)
	{
		// Measured before the last time moves on, so it covers the whole remaining gap. With the
		// default rate and a gap of 1/24 s, a is 0.125 and an intensity of 8 drops to 7; a gap of
		// 1/3 s or more removes it all.
		const float elapsed = now - s.LastUpdateTime;
		const float next = s.LastUpdateTime + s.Period;
		// A period too small to move the last time in float (a late game time, or a zero period)
		// would never let the loop end: the record is then up to date.
		const bool bStuck = !(next > s.LastUpdateTime);
		s.LastUpdateTime = bStuck ? now : next;

		float a = elapsed * s.FadeRate;
		a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
		s.Intensity = s.Intensity + (0.0f - s.Intensity) * a;
		// A proportional fade only approaches zero, so the cut-off is what ends the shake.
		if (s.Intensity < 0.5f)
			s.Intensity = 0.0f;

		const float theta = static_cast<float>(std::rand()) * 4.656613e-10f * 6.2831855f;
		// One angle feeds both axes, a quarter turn apart, so the offset lies on an ellipse with
		// radii XScale and YScale.
		s.OffsetX = TableSine(theta + 1.5707964f) * s.XScale;
		s.OffsetY = TableSine(theta) * s.YScale;
		s.OffsetZ = s.OffsetZ * s.ZFactor;
		if (bStuck)
			break;
	}
}

float NCameraComponent::TableSine(float x)
{
	// The factor is 256 / (2 pi), table steps per radian: pi / 2 lands on entry 64.
	const float t = x * 40.743664f;
	const int i = static_cast<int>(t);
	const float f = t - static_cast<float>(i);
	// The remainder of a negative int is negative in C++, so 256 is added before the second
	// modulo: -1 becomes 255. The next entry wraps from 255 to 0.
	const int a = ((i % 256) + 256) % 256;
	const int b = (a + 1) % 256;
	return (1.0f - f) * sintable[a] + f * sintable[b];
}

float NCameraComponent::ShakeScale()
{
	NConfigFile* config = NConfigFile::GetInstance();
	const ConfigVariable* variable =
	    config != nullptr ? config->Access(NHashedString("Accessibility"), NHashedString("ScreenShake")) : nullptr;
	if (variable == nullptr || variable->Type == ConfigVarType_None)
		return 1.0f;
	return variable->Value.Float;
}

NMat4 NCameraComponent::GetModifiedViewProj()
{
	if (camera == nullptr)
		return CreateScaleMatrix(1.0f);
	if (Adaptable)
	{
		float W = 1.0f, H = 1.0f, w = 1.0f, h = 1.0f;
		NComponentGameHost::CallGetRenderSurface(W, H, w, h);
		NMat4 out = CreateScaleMatrix(0.0f);
		// The viewport size is a fraction of the surface: 1920 pixels at 0.5 give a scale of 2 /
		// 960, so x = 0 maps to -1 and x = 960 to 1. The negative Y scale makes y grow downwards
		// from the top.
		out.m[0] = 2.0f / (W * w);
		out.m[5] = -2.0f / (H * h);
		out.m[10] = 1.0f / (camera->FarPlane - camera->NearPlane);
		out.m[12] = -1.0f;
		out.m[13] = 1.0f;
		out.m[14] = 0.5f;
		out.m[15] = 1.0f;
		return out;
	}
	if (Shake.Intensity >= 0.5f)
	{
		const float k = ShakeScale() * Shake.Intensity;
		const NMat4 offset = CreateTranslationMatrix(NVec3(-k * Shake.OffsetX, k * Shake.OffsetY, -k * Shake.OffsetZ));
		// The translation sits between view and projection, so the shake moves the picture along
		// the camera's axes, not the world's.
		return camera->getViewMatrix() * offset * camera->getProjMatrix();
	}
	return camera->getViewProjMatrix();
}

NVec3 NCameraComponent::GetModifiedPos()
{
	if (camera == nullptr)
		return NVec3();
	NVec3 p = camera->Pos;
	// The same threshold as in GetModifiedViewProj, so position and matrix start and stop shaking
	// together.
	if (Shake.Intensity >= 0.5f)
	{
		const float k = ShakeScale() * Shake.Intensity;
		p = p + NVec3(Shake.OffsetX, Shake.OffsetY, Shake.OffsetZ) * k;
	}
	return p;
}
