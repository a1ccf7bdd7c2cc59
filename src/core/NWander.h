#pragma once

#include <cstdint>

#include "core/NTickable.h"
#include "core/NUtilVector.h"
#include "core/NVector.h"

// One read position on the loop: the control point it is leaving and the way (0 to 1) to the next.
struct NWanderTap
{
	int32_t PointIndex = 0;
	float Phase = 0.0f;
};

// The parameters of NWander::Init, in order.
struct NWanderParams
{
	int32_t PointCount = 32;
	int32_t TapCount = 3;
	float Falloff = 0.618034f;
	float Speed = 1.0f;
	float OutputScale = 0.5f;
};

// A smooth, endlessly varying 2D offset: several taps walk a closed loop of control points at
// speeds growing by 1 / Falloff per tap; each tap reads a cubic curve between its neighbouring
// points and the results are summed with amplitudes falling by Falloff per tap. Ticked once per
// frame (group 1); the owner sets SpeedScale and reads GetWander.
class NWander : public NTickableEngine
{
public:
	// Registers in group 1, then InitDefault.
	NWander();
	~NWander() override;

	// 3 taps at random places on the 32 fixed points, speed 1, OutputScale 1 / (sum of the tap
	// amplitudes); Falloff is kept.
	void InitDefault();
	// Takes the parameters, places the taps at random and generates a random centred loop that
	// reaches near the rim in four directions both ways. Counts that cannot give such a loop (no
	// points, too few to pass the test) fall back to the fixed loop of 32 points. SpeedScale is kept.
	void Init(const NWanderParams& params);
	// Each tap gets a random point (0 to the point count - 1) and phase (0 to 1) from rand().
	void RandomizeTaps();

	// Advances every tap by its speed times dt (seconds).
	void Tick_CalcUpdate(float dt, unsigned char group) override;
	void Tick_CommitUpdate(float dt, unsigned char group) override;

	// The current offset: the sum of the taps' curve values times their amplitudes, times
	// OutputScale.
	NVec2 GetWander() const;

	// The default loop.
	static const NVec2 FIXED_TAPS[32];
	// Most loops Init generates before it gives up and takes the fixed loop.
	static const int MaxLoopAttempts;

	float SpeedScale = 1.0f;
	int32_t PointCount = 32;
	int32_t TapCount = 3;
	float Falloff = 0.618034f;
	float Speed = 1.0f;
	float OutputScale = 1.0f;
	NUtilVector<NVec2> Points;
	NUtilVector<NWanderTap> Taps;

private:
	// Fills Points with PointCount random points of the unit disc until the loop passes the
	// acceptance test; false when MaxLoopAttempts loops all failed.
	bool GenerateLoop();
	void UseFixedLoop();
};
