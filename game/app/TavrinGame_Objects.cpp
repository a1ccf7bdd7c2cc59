// The order in which the player tries the start points.
#include "app/TavrinGame.h"

#include <cstdint>

#include "core/NEntity.h"
#include "objects/DebugStartComponent.h"
#include "physics/NSpatialComponent.h"

int TavrinGame::SortDebugStartHandles(NHandle const* a, NHandle const* b, void*)
{
	if (a == nullptr || b == nullptr)
		return 0;
	const DebugStartComponent* first = Resolve<DebugStartComponent>(a->Get());
	const DebugStartComponent* second = Resolve<DebugStartComponent>(b->Get());
	if (first == nullptr || second == nullptr)
		return 0;
	if (first->Priority != second->Priority)
	{
		// Priorities come from definitions: far-apart ones would overflow an int difference.
		const int64_t difference = static_cast<int64_t>(second->Priority) - static_cast<int64_t>(first->Priority);
		if (difference > INT32_MAX)
			return INT32_MAX;
		if (difference < INT32_MIN)
			return INT32_MIN;
		return static_cast<int>(difference);
	}
	NSpatialComponent* left = Resolve<NSpatialComponent>(a->Get());
	NSpatialComponent* right = Resolve<NSpatialComponent>(b->Get());
	if (left == nullptr || right == nullptr)
		return 0;
	// Equal x answers 1 whichever comes first; the engine's sorts stay bounded with such an answer.
	return left->GetPosition().x < right->GetPosition().x ? -1 : 1;
}
