// The animation ticks of a room's 100 actors against the room's whole fixed step (physics and
// animation), taken in the same run: each iteration is one fixed step, and the animation part is
// timed inside it. Each actor idles, walks (scrubbed by its velocity), jumps (frames from its vertical
// speed) and attacks now and then with attachment points on four of six frames.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "components/NAnimComponent.h"
#include "BenchRoom.h"
#include "core/NEntity.h"
#include "data/NDefFileNode.h"
#include "physics/NCollisionComponent.h"
#include "physics/NCollisionResult.h"
#include "physics/NPhysicsClock.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NSpatialComponent.h"

namespace
{
using namespace benchroom;

// A sequence of count equal frames over duration; the frames from first to last hold the point.
NAnimSequence* MakeSequence(NAnimComponent* anim, const char* name, int count, float duration, float priority,
                            int first = -1, int last = -1)
{
	NAnimSequence* seq = new NAnimSequence(anim, NHashedString(name));
	seq->Duration = duration;
	seq->Priority = priority;
	for (int i = 0; i < count; ++i)
	{
		NAnimFrame* frame = new NAnimFrame;
		frame->UVScaleX = frame->UVScaleY = 0.125f;
		frame->SpSclX = frame->SpSclY = 32.0f;
		if (i >= first && i <= last)
		{
			NAttachmentPointInstance point;
			point.Template.Name = NHashedString("Blade");
			point.Template.AutoSpawn = NHashedString("");
			point.Location = NVec3(static_cast<float>(10 + i), -4.0f, 0.0f);
			frame->Attachments.push(point);
		}
		seq->Frames.push(frame);
		seq->TotalWeight += 1.0f;
	}
	anim->Sequences.push(seq);
	return seq;
}

void AddAnimation(NEntity* entity)
{
	NAnimComponent* anim = entity->AddComponent<NAnimComponent>();
	MakeSequence(anim, "Idle", 4, 1.0f, 0.0f)->Loop = true;
	NAnimSequence* walk = MakeSequence(anim, "Walk", 8, 2.0f, 1.0f);
	walk->Loop = true;
	walk->Scrub = 32.0f;
	walk->ScrubX = 1.0f;
	MakeSequence(anim, "Jump", 5, 1.0f, 2.0f)->Jump = true;
	MakeSequence(anim, "Attack", 6, 0.5f, 3.0f, 1, 4);
	anim->DefaultSeqName = NHashedString("Idle");
	anim->GetDefaultSeq()->bPlaying = true;
}

void BM_AnimTicksOfARoomStep(benchmark::State& state)
{
	StepClock clock;
	const RoomGlobals globals(clock);

	std::vector<std::unique_ptr<NEntity>> tiles;
	AddTileRoom(tiles, true);
	std::vector<std::unique_ptr<NEntity>> bodies;
	std::vector<NPhysicsComponent*> physics;
	std::vector<NAnimComponent*> anims;
	for (int i = 0; i < 100; ++i)
	{
		bodies.push_back(RoomBody(i));
		physics.push_back(bodies.back()->GetComponent<NPhysicsComponent>());
		physics.back()->MaxJumps = 2;
		physics.back()->PostLoad(NHandle(), false);
		AddAnimation(bodies.back().get());
		anims.push_back(bodies.back()->GetComponent<NAnimComponent>());
	}

	const float dt = 1.0f / 60.0f;
	const NHashedString walk("Walk");
	const NHashedString jump("Jump");
	const NHashedString attack("Attack");
	int64_t step = 0;
	double animSeconds = 0.0;
	double stepSeconds = 0.0;
	for (auto _ : state)
	{
		const auto stepStart = std::chrono::steady_clock::now();
		clock.Time += dt;
		// The animation ticks first (priority -100), with what the actors chose to play.
		const auto animStart = std::chrono::steady_clock::now();
		for (size_t i = 0; i < anims.size(); ++i)
		{
			const int64_t phase = step + static_cast<int64_t>(i) * 7;
			NAnimComponent* anim = anims[i];
			if (phase % 90 == 0)
				anim->Play(walk, false);
			if (phase % 50 == 0)
				anim->Play(jump, true);
			if (phase % 50 == 20)
				anim->Stop(jump, true);
			if (phase % 120 == 60)
				anim->Play(attack, true);
			anim->DoAnimUpdate(dt);
		}
		const auto animEnd = std::chrono::steady_clock::now();
		WalkAndJump(physics, step, dt);
		CommitBodies(physics, dt);
		const auto stepEnd = std::chrono::steady_clock::now();
		animSeconds += std::chrono::duration<double>(animEnd - animStart).count();
		stepSeconds += std::chrono::duration<double>(stepEnd - stepStart).count();
		++step;
	}
	state.counters["anim_us"] = benchmark::Counter(animSeconds * 1e6 / static_cast<double>(step));
	state.counters["step_us"] = benchmark::Counter(stepSeconds * 1e6 / static_cast<double>(step));
	state.counters["anim_share"] = benchmark::Counter(stepSeconds > 0.0 ? animSeconds / stepSeconds : 0.0);

	bodies.clear();
	tiles.clear();
}

} // namespace

BENCHMARK(BM_AnimTicksOfARoomStep)->Unit(benchmark::kMicrosecond);
