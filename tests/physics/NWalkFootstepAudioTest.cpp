// Footsteps played through the audio manager, with eight short sounds loaded as fixtures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AudioTestSupport.h"
#include "audio/NAudioMgr.h"
#include "audio/NSound.h"
#include "core/NEntity.h"
#include "physics/NPhysicsComponent.h"
#include "physics/NWalkComponent.h"
#include "support/TestSupport.h"

namespace
{

class WalkFootstepAudioTest : public testing::Test
{
protected:
	void SetUp() override
	{
		Dir.Write("step.wav", audiotest::WaveBytes16(audiotest::Sine(441, 300.0, 8000.0)));
		Folder = std::make_unique<audiotest::StreamFolder>(Dir.Path());
		for (const char* foot : {"Right", "Left"})
		{
			for (int n = 1; n <= 4; ++n)
			{
				const std::string name = std::string("Footstep_") + foot + "_" + std::to_string(n);
				ASSERT_NE(NAudioMgr::GetInstance()->LoadSound("step.wav", NHashedString(name.c_str(), false), gNullStr,
				                                              false),
				          nullptr)
				    << name;
			}
		}
	}

	// The one playing instance of any footstep sound of that foot, or null.
	static NSoundInst* PlayingInstance(const char* foot)
	{
		for (int n = 1; n <= 4; ++n)
		{
			const std::string name = std::string("Footstep_") + foot + "_" + std::to_string(n);
			NSound* sound =
			    dynamic_cast<NSound*>(NAudioMgr::GetInstance()->GetSound(NHashedString(name.c_str(), false)));
			if (sound != nullptr && sound->instances.Count > 0)
				return sound->instances.Data[0];
		}
		return nullptr;
	}

	testsupport::TempDir Dir;
	std::unique_ptr<audiotest::StreamFolder> Folder;
	audiotest::FreshAudio Audio;
};

TEST_F(WalkFootstepAudioTest, AStepPlaysTheRightFootsSoundAtItsVolume)
{
	ASSERT_EQ(NWalkComponent::PlayFootstep, &NWalkComponent::PlayFootstepSound) << "the audio build's player";
	std::unique_ptr<NEntity> entity(new NEntity(EEnforcement_None));
	entity->AddComponent<NPhysicsComponent>()->bGrounded = true;
	NWalkComponent* walk = entity->AddComponent<NWalkComponent>();
	std::srand(77u);
	walk->Walk(0.5f, NVec3(2.0f, 0.0f, 0.0f));
	EXPECT_EQ(walk->NextFoot, 1) << "a sound played, so the foot changed";
	NSoundInst* instance = PlayingInstance("Right");
	ASSERT_NE(instance, nullptr);
	EXPECT_FLOAT_EQ(instance->volume, 0.95f);
	EXPECT_EQ(PlayingInstance("Left"), nullptr);

	EXPECT_FALSE(NWalkComponent::PlayFootstepSound(NHashedString("Footstep_Right_9", false), 1.0f)) << "no such sound";
}

} // namespace
