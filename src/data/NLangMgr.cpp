#include "data/NLangMgr.h"

#include "data/NLangSens.h"

NLangMgr* NLangMgr::Instance = nullptr;

NLangMgr* NLangMgr::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NLangMgr();
	return Instance;
}

void NLangMgr::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NLangMgr::Register(NLangSens* object)
{
	Objects.push(object);
}

void NLangMgr::Unregister(NLangSens* object)
{
	Objects.eraseElement(object);
}

void NLangMgr::InvalidateAll()
{
	// The count is read on every pass: an object registered by a callback is notified too.
	for (uint32_t i = 0; i < Objects.Count; ++i)
		Objects.Data[i]->OnLanguageChanged();
}
