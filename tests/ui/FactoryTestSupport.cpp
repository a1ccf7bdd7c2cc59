/*
 * Writes, cooks and serves test definitions from one temporary folder, with manager instances that
 * are replaced so nothing loaded by an earlier test is found again.
 */
#include "FactoryTestSupport.h"

#include <gtest/gtest.h>

#include "data/NDefFile.h"
#include "data/NDefMgr.h"
#include "data/NStreamMgr.h"
#include "entity/NDefinitionApplicator.h"

namespace entitytest
{

CookedDefs::CookedDefs()
{
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
	NStreamMgr::GetInstance()->AddSourceFolder(Dir.Path().c_str());
	NDefinitionApplicator::CreationCallbacks.clear();
}

CookedDefs::~CookedDefs()
{
	// Dir is destroyed after this body, so the managers are gone before their folder is.
	NDefinitionApplicator::CreationCallbacks.clear();
	NDefMgr::DestroyInstance();
	NStreamMgr::DestroyInstance();
}

void CookedDefs::Add(const std::string& name, const std::string& xml)
{
	NDefFile def;
	def.BuildFromXMLFile(Dir.Write(name + ".xml", xml).c_str(), true);
	// A failed ASSERT returns from Add only; the calling test goes on.
	ASSERT_TRUE(def.SaveCooked(Dir.File(name).c_str())) << name;
}

} // namespace entitytest
