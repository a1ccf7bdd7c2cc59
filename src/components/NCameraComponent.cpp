#include "components/NCameraComponent.h"

#include <cstdlib>

#include "components/NComponentGameHooks.h"
#include "data/NConfigFile.h"
#include "data/NDefFileNode.h"
#include "physics/NPhysicsClock.h"

const NComponentTableRow NCameraComponent::CreationRow{&NComponentTableRow::Handle<NCameraComponent>,
                                                       {"Cam", "Camera"}};

NCameraShake NCameraComponent::Shake;

const float NCameraComponent::sintable[256] = {
    0.000000f,  0.024541f,  0.049068f,  0.073565f,  0.098017f,  0.122411f,  0.146730f,  0.170962f,  0.195090f,
    0.219101f,  0.242980f,  0.266713f,  0.290285f,  0.313682f,  0.336890f,  0.359895f,  0.382683f,  0.405241f,
    0.427555f,  0.449611f,  0.471397f,  0.492898f,  0.514103f,  0.534998f,  0.555570f,  0.575808f,  0.595699f,
    0.615232f,  0.634393f,  0.653173f,  0.671559f,  0.689541f,  0.707107f,  0.724247f,  0.740951f,  0.757209f,
    0.773010f,  0.788346f,  0.803208f,  0.817585f,  0.831470f,  0.844854f,  0.857729f,  0.870087f,  0.881921f,
    0.893224f,  0.903989f,  0.914210f,  0.923880f,  0.932993f,  0.941544f,  0.949528f,  0.956940f,  0.963776f,
    0.970031f,  0.975702f,  0.980785f,  0.985278f,  0.989177f,  0.992480f,  0.995185f,  0.997290f,  0.998795f,
    0.999699f,  1.000000f,  0.999699f,  0.998795f,  0.997290f,  0.995185f,  0.992480f,  0.989177f,  0.985278f,
    0.980785f,  0.975702f,  0.970031f,  0.963776f,  0.956940f,  0.949528f,  0.941544f,  0.932993f,  0.923880f,
    0.914210f,  0.903989f,  0.893224f,  0.881921f,  0.870087f,  0.857729f,  0.844854f,  0.831470f,  0.817585f,
    0.803208f,  0.788346f,  0.773010f,  0.757209f,  0.740951f,  0.724247f,  0.707107f,  0.689541f,  0.671559f,
    0.653173f,  0.634393f,  0.615232f,  0.595699f,  0.575808f,  0.555570f,  0.534998f,  0.514103f,  0.492898f,
    0.471397f,  0.449611f,  0.427555f,  0.405241f,  0.382683f,  0.359895f,  0.336890f,  0.313682f,  0.290285f,
    0.266713f,  0.242980f,  0.219101f,  0.195090f,  0.170962f,  0.146730f,  0.122411f,  0.098017f,  0.073565f,
    0.049068f,  0.024541f,  0.000000f,  -0.024541f, -0.049068f, -0.073565f, -0.098017f, -0.122411f, -0.146730f,
    -0.170962f, -0.195090f, -0.219101f, -0.242980f, -0.266713f, -0.290285f, -0.313682f, -0.336890f, -0.359895f,
    -0.382683f, -0.405241f, -0.427555f, -0.449611f, -0.471397f, -0.492898f, -0.514103f, -0.534998f, -0.555570f,
    -0.575808f, -0.595699f, -0.615232f, -0.634393f, -0.653173f, -0.671559f, -0.689541f, -0.707107f, -0.724247f,
    -0.740951f, -0.757209f, -0.773010f, -0.788346f, -0.803208f, -0.817585f, -0.831470f, -0.844854f, -0.857729f,
    -0.870087f, -0.881921f, -0.893224f, -0.903989f, -0.914210f, -0.923880f, -0.932993f, -0.941544f, -0.949528f,
    -0.956940f, -0.963776f, -0.970031f, -0.975702f, -0.980785f, -0.985278f, -0.989177f, -0.992480f, -0.995185f,
    -0.997290f, -0.998795f, -0.999699f, -1.000000f, -0.999699f, -0.998795f, -0.997290f, -0.995185f, -0.992480f,
    -0.989177f, -0.985278f, -0.980785f, -0.975702f, -0.970031f, -0.963776f, -0.956940f, -0.949528f, -0.941544f,
    -0.932993f, -0.923880f, -0.914210f, -0.903989f, -0.893224f, -0.881921f, -0.870087f, -0.857729f, -0.844854f,
    -0.831470f, -0.817585f, -0.803208f, -0.788346f, -0.773010f, -0.757209f, -0.740951f, -0.724247f, -0.707107f,
    -0.689541f, -0.671559f, -0.653173f, -0.634393f, -0.615232f, -0.595699f, -0.575808f, -0.555570f, -0.534998f,
    -0.514103f, -0.492898f, -0.471397f, -0.449611f, -0.427555f, -0.405241f, -0.382683f, -0.359895f, -0.336890f,
    -0.313682f, -0.290285f, -0.266713f, -0.242980f, -0.219101f, -0.195090f, -0.170962f, -0.146730f, -0.122411f,
    -0.098017f, -0.073565f, -0.049068f, -0.024541f,
};

NCameraComponent::NCameraComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void NCameraComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                           bool bFromSave)
{
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	camera = NComponentGameHooks::DefaultCamera();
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
	if ((mask & ETickGroup_GameFixed) == 0)
		return;
	UpdateShake(NPhysicsClock::GameTime());
}

void NCameraComponent::UpdateShake(float now)
{
	NCameraShake& s = Shake;
	// One update per period since the last one: after a pause, or on the first update (last time
	// -1), the loop catches up, and the first of those updates usually fades the shake out.
	while (now > s.LastUpdateTime + s.Period)
	{
		const float elapsed = now - s.LastUpdateTime;
		const float next = s.LastUpdateTime + s.Period;
		// A period too small to move the last time in float (a late game time, or a zero period)
		// would never let the loop end: the record is then up to date.
		const bool bStuck = !(next > s.LastUpdateTime);
		s.LastUpdateTime = bStuck ? now : next;

		float a = elapsed * s.FadeRate;
		a = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
		s.Intensity = s.Intensity + (0.0f - s.Intensity) * a;
		if (s.Intensity < 0.5f)
			s.Intensity = 0.0f;

		const float theta = static_cast<float>(std::rand()) * 4.656613e-10f * 6.2831855f;
		s.OffsetX = TableSine(theta + 1.5707964f) * s.XScale;
		s.OffsetY = TableSine(theta) * s.YScale;
		s.OffsetZ = s.OffsetZ * s.ZFactor;
		if (bStuck)
			break;
	}
}

float NCameraComponent::TableSine(float x)
{
	const float t = x * 40.743664f;
	const int i = static_cast<int>(t);
	const float f = t - static_cast<float>(i);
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
		NComponentGameHooks::RenderSurface(W, H, w, h);
		NMat4 out = CreateScaleMatrix(0.0f);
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
		return camera->getViewMatrix() * offset * camera->getProjMatrix();
	}
	return camera->getViewProjMatrix();
}

NVec3 NCameraComponent::GetModifiedPos()
{
	if (camera == nullptr)
		return NVec3();
	NVec3 p = camera->Pos;
	if (Shake.Intensity >= 0.5f)
	{
		const float k = ShakeScale() * Shake.Intensity;
		p = p + NVec3(Shake.OffsetX, Shake.OffsetY, Shake.OffsetZ) * k;
	}
	return p;
}
