#include "render/NGLObjMgr.h"

#include "render/NGLObject.h"

NGLObjMgr* NGLObjMgr::Instance = nullptr;

NGLObjMgr* NGLObjMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NGLObjMgr();
	return Instance;
}

void NGLObjMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

NGLObjMgr::~NGLObjMgr()
{
	// The list only: wrappers outliving the manager are left to the process's end, as are their GL
	// objects (the context is gone by then).
	Objects.free();
}

void NGLObjMgr::ReleaseObject(NGLObject* object)
{
	for (uint32_t i = 0; i < Objects.Count; ++i)
	{
		if (Objects.Data[i] == object)
		{
			Objects.erase(i, 1);
			break;
		}
	}
	delete object;
}
