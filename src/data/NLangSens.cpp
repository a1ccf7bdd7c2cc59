/*
 * Keeps each object registered with NLangMgr from construction to destruction.
 */
#include "data/NLangSens.h"

#include "data/NLangMgr.h"

NLangSens::NLangSens()
{
	NLangMgr::GetInstance()->Register(this);
}

NLangSens::~NLangSens()
{
	NLangMgr::GetInstance()->Unregister(this);
}
