#pragma once

// A fake of the world objects' host (ObjectsHost): it installs itself while it lives and answers from
// its public members (no group manager until a test sets one).
#include "objects/ObjectsHost.h"

class FakeObjectsHost : public ObjectsHost
{
public:
	FakeObjectsHost() { ObjectsHost::Install(this); }
	~FakeObjectsHost() override { ObjectsHost::Remove(this); }
	FakeObjectsHost(const FakeObjectsHost&) = delete;
	FakeObjectsHost& operator=(const FakeObjectsHost&) = delete;

	NEntity* GetGroupManager() override { return GroupManager; }

	NEntity* GroupManager = nullptr;
};
