// A small program over the core runtime: entities made of components, tickables ticked in the
// engine's three groups (with tickables created and destroyed mid-tick), a tagged worker thread
// and the log. Every line goes to standard output and to Log.txt in the user's logs folder.
#include <SDL.h>

#include "core/NComponent.h"
#include "core/NPlatform.h"
#include "core/NCore.h"
#include "core/NEntity.h"
#include "core/NHandleTable.h"
#include "core/NLog.h"
#include "core/NLogger.h"
#include "core/NStringMgr.h"
#include "core/NThreadTagger.h"
#include "core/NTickable.h"
#include "core/NTickableManager.h"
#include "core/NTimer.h"
#include "core/NUtilVector.h"
#include "core/NWander.h"

namespace
{
// The demo's settings: logging on, no window.
class DemoCore : public NCore
{
public:
	bool DoLogging() override { return true; }
	bool IsCommandLineTool() override { return true; }
};

class DemoHealthComponent : public NComponent
{
	NRTTI_DECLARE(DemoHealthComponent, NComponent)

public:
	explicit DemoHealthComponent(EEnforcement) : NComponent(EEnforcement_None) {}
	int Health = 100;
};

class DemoArmouredHealthComponent : public DemoHealthComponent
{
	NRTTI_DECLARE(DemoArmouredHealthComponent, DemoHealthComponent)

public:
	explicit DemoArmouredHealthComponent(EEnforcement) : DemoHealthComponent(EEnforcement_None) { Health = 150; }
};

class DemoRandomComponent : public NComponent
{
	NRTTI_DECLARE(DemoRandomComponent, NComponent)

public:
	// Sorts before every other component of its entity.
	explicit DemoRandomComponent(EEnforcement) : NComponent(EEnforcement_None) { SortKey = -100; }
};

// Logs its two passes; a spawner creates a child during its first calculate pass, and the child
// (ticked first in the post step) creates and destroys tickables while the post step runs.
class DemoTicker : public NTickableEngine
{
public:
	DemoTicker(const char* name, int priority, int role) : Name(name), Role(role) { SetPriority(priority); }
	~DemoTicker() override
	{
		delete Child;
		delete Late;
	}

	void Tick_CalcUpdate(float dt, unsigned char mask) override
	{
		NLogf("%s: calculate dt %.4f group %u", Name, dt, static_cast<unsigned>(mask));
		if (Role == 1 && Child == nullptr)
		{
			Child = new DemoTicker("child", -5, 2);
			NLog("spawner: created child during the tick");
		}
		if (Role == 2 && Late == nullptr && dt == 0.0f)
		{
			Late = new DemoTicker("late", 0, 0);
			DemoTicker* brief = new DemoTicker("brief", 0, 0);
			delete brief;
		}
	}
	void Tick_CommitUpdate(float dt, unsigned char mask) override
	{
		NLogf("%s: commit dt %.4f group %u", Name, dt, static_cast<unsigned>(mask));
	}

	const char* Name;
	int Role;
	DemoTicker* Child = nullptr;
	DemoTicker* Late = nullptr;
};

class DemoFixed : public NTickableGameFixed
{
public:
	void Tick_CalcUpdate(float dt, unsigned char mask) override
	{
		NLogf("fixed: calculate dt %.4f group %u", dt, static_cast<unsigned>(mask));
	}
	void Tick_CommitUpdate(float, unsigned char) override {}
};

int DemoWorker(void* data)
{
	NThreadTagger* tagger = static_cast<NThreadTagger*>(data);
	NLogf("worker: running as %s", tagger->GetThreadName(0).getString());
	return 0;
}

void BuildEntities()
{
	NLog("#### Entities");
	NEntity* entity = new NEntity(EEnforcement_None);
	entity->AddComponent<DemoArmouredHealthComponent>();
	entity->AddComponent<DemoRandomComponent>();
	DemoHealthComponent* health = entity->GetComponent<DemoHealthComponent>();
	NLogf("entity key %u: health %d from class %s", entity->GetHandle().Key, health->Health,
	      health->GetClassName().getString());
	NLogf("entity of the health component: key %u", Resolve<NEntity>(health)->GetHandle().Key);

	NUtilVector<NComponent*> components;
	entity->FillOutComponentList(components);
	components.sort(&NComponent::CompareComponents, nullptr, false);
	for (uint32_t i = 0; i < components.Count; ++i)
		NLogf("component %u: %s (sort key %d)", i, components.Data[i]->GetClassName().getString(),
		      components.Data[i]->SortKey);

	// A saved entity destroyed and rebuilt keeps its key, so stored handles reach the new one.
	const uint32_t guid = 0x00C0FFEE;
	const NHandle stored = entity->GetHandle();
	NHandleTable::GetInstance()->ReserveHandle(guid, stored.Key);
	delete entity;
	NLogf("after destroy, stored handle %u resolves to %s", stored.Key, stored.Get() ? "an entity" : "nothing");
	NEntity* rebuilt = new NEntity(EEnforcement_None);
	NHandleTable::GetInstance()->TryClaimHandleReservation(rebuilt, guid);
	NLogf("after rebuild, stored handle %u resolves to %s", stored.Key,
	      stored.Get() == rebuilt ? "the rebuilt entity" : "something else");
	delete rebuilt;
}

void RunTicks()
{
	NLog("#### Ticks");
	DemoTicker spawner("spawner", 1, 1);
	DemoTicker steady("steady", 0, 0);
	DemoFixed fixed;
	NWander wander;
	NTickableManager* manager = NTickableManager::GetInstance();
	for (int frame = 0; frame < 2; ++frame)
	{
		gTimer->update();
		NLogf("frame %d", frame);
		manager->Tick(static_cast<float>(gTimer->DeltaSeconds), 1);
		manager->Tick(1.0f / 60.0f, 2);
		manager->Tick(1.0f / 30.0f, 4);
		const NVec2 offset = wander.GetWander();
		NLogf("wander offset %.4f %.4f", offset.x, offset.y);
		NStringMgr::GetInstance()->update();
	}
}

void RunThread()
{
	NLog("#### Threads");
	NThreadTagger* tagger = NThreadTagger::GetInstance();
	NThread* thread = tagger->CreateTaggedThread(&DemoWorker, tagger, "Demo Thread");
	if (thread != nullptr)
		NThreadWait(thread);
	NLogf("tagged threads now: %d, this one is %s", tagger->GetThreadCount(), tagger->GetThreadName(0).getString());
}
} // namespace

int main(int, char**)
{
	NCore::Instance = new DemoCore();
	gTimer->init();
	NLog("#### Core demo");
	NLogf("log file: %s", NLogger::GetInstance()->GetLogPath().c_str());

	BuildEntities();
	RunTicks();
	RunThread();

	NLog("#### Shutdown");
	NLogger::GetInstance()->ShutDown();
	while (NThreadTagger::ThreadsAreActive())
		SDL_Delay(1);

	NHandleTable::bShutDown = true;
	NHandleTable::DestroyInstance();
	NTickableManager::DestroyInstance();
	NStringMgr::DestroyInstance();
	delete NLogger::Instance;
	NThreadTagger::DestroyInstance();
	NCore::WantsToQuit = true;
	NCore::DestroyInstance();
	return 0;
}
