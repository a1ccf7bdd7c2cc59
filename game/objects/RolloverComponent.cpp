/*
 * Collects a list of block tags from the definition and from saved data, and writes the list back
 * in the form it was read. ApplyDefinitionData may run for both sources, since it adds to the list
 * and does not clear it. The two functions must agree on the "Exception" and "Text" names, or
 * saved entries would not be read again.
 */
#include "objects/RolloverComponent.h"

#include "data/NDefFileNode.h"

namespace
{
const NHashedString& RolloverTag()
{
	static const NHashedString tag("Rollover", false);
	return tag;
}
} // namespace

const NComponentTableRow RolloverComponent::CreationRow{&NComponentTableRow::Handle<RolloverComponent>, {"Rollover"}};

RolloverComponent::RolloverComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

void RolloverComponent::ApplyDefinitionData(const NDefFileNode& block, const NUtilVector<NString>& strings,
                                            bool bFromSave)
{
	static const NHashedString ExceptionName("Exception", false);
	static const NHashedString TextKey("Text", false);
	NDefinedComponent::ApplyDefinitionData(block, strings, bFromSave);
	// A definition listing A and B followed by a save listing B and C leaves A, B, C. Children
	// without "Text" are skipped.
	for (NDefFileNodeIterator it = block.IterBegin(ExceptionName); it; it.Advance())
		if (it.Get().HasKey(TextKey))
			Exceptions.pushUniqueElement(it.Get().GetKeyValue(TextKey).GetHashed());
}

NHashedString RolloverComponent::GetSerialDataTag()
{
	return RolloverTag();
}

void RolloverComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString ExceptionName("Exception", false);
	static const NHashedString TextKey("Text", false);
	block.SetKeyValue(RolloverTag(), "True");
	for (uint32_t i = 0; i < Exceptions.Count; ++i)
	{
		NDefFileNode exception;
		exception.Name = ExceptionName;
		exception.SetKeyValue(TextKey, Exceptions.Data[i]);
		block.AddChild(exception);
	}
}
