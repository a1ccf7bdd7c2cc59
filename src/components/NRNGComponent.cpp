#include "components/NRNGComponent.h"

#include "entity/NDefaultQueryCallbacks.h"
#include "entity/NLogicCore.h"

const NComponentTableRow NRNGComponent::CreationRow{&NComponentTableRow::Handle<NRNGComponent>, {"RNG"}};

NRNGComponent::NRNGComponent(EEnforcement) : NSerialComponent(EEnforcement_None)
{
	SortKey = -100;
}

NHashedString NRNGComponent::GetSerialDataTag()
{
	static const NHashedString tag("RNG", false);
	return tag;
}

void NRNGComponent::CollateSerialData(NDefFileNode&, NUtilVector<NString>&) {}

float NRNGComponent::GetFloat_1Exc(const NHashedString& stream)
{
	if (!Streams.exists(stream))
		Streams.insert(static_cast<uint32_t>(stream.getID()) | 1u, stream);
	uint32_t& state = Streams[stream];
	// xorshift32: never reaches 0 from a non-zero state.
	state ^= state << 13;
	state ^= state >> 17;
	state ^= state << 5;
	// The top 24 bits as a fraction, so 1 is never reached.
	return static_cast<float>(state >> 8) * (1.0f / 16777216.0f);
}

namespace
{
// "roll" entity stream chance: true when the chance exceeds the stream's next draw. Exactly four
// tokens, else false without drawing.
bool Que_Roll(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	if (tokens.Count != 4)
		return false;
	NRNGComponent* random = NLogicCore::ResolveFromToken<NRNGComponent>(tokens.Data[1], self, other);
	if (random == nullptr)
		return false;
	const float draw = random->GetFloat_1Exc(NHashedString(tokens.Data[2].getString(), false));
	return tokens.Data[3].GetFloat() > draw;
}
} // namespace

void NRNGComponent::AddQueryRows()
{
	NDefaultQueryCallbacks::AddRow("roll", Que_Roll);
}
