#pragma once

// An object that keeps text built from the string tables: registered with NLangMgr while it lives, and
// told when the player picks another language so it can drop or rebuild that text.
class NLangSens
{
public:
	NLangSens();
	virtual ~NLangSens();
	virtual void OnLanguageChanged() = 0;

	NLangSens(const NLangSens&) = delete;
	NLangSens& operator=(const NLangSens&) = delete;
};
