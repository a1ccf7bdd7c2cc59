#include "components/NHandlerComponent.h"

#include "core/NEntity.h"
#include "core/NUtilVector.h"

const NComponentTableRow NHandlerComponent::CreationRow{&NComponentTableRow::Handle<NHandlerComponent>, {"Handler"}};

namespace
{
// Whether list already holds the object.
bool Seen(const NUtilVector<NRTTIBase*>& list, const NRTTIBase* object)
{
	for (uint32_t i = 0; i < list.Count; ++i)
	{
		if (list.Data[i] == object)
			return true;
	}
	return false;
}
} // namespace

NHandlerComponent::NHandlerComponent(EEnforcement) : NSerialComponent(EEnforcement_None) {}

NHandle NHandlerComponent::GetOutermostHandler() const
{
	// The walk is iterative and remembers the entities it passed: a loop of handlers (an entity its
	// own handler included) would otherwise never end. It stops at the first repeat and answers the
	// last distinct entity, the one whose handler led back into the chain.
	NUtilVector<NRTTIBase*> passed;
	passed.push(Owner);
	const NHandlerComponent* current = this;
	NHandle answer = ::GetHandle(Owner);
	for (;;)
	{
		NRTTIBase* handler = current->MyHandler.Get();
		if (handler == nullptr)
			return answer;
		NEntity* handlerEntity = Resolve<NEntity>(handler);
		if (Seen(passed, handlerEntity != nullptr ? handlerEntity : handler))
			return answer;
		const NHandlerComponent* next = Resolve<NHandlerComponent>(handler);
		if (next == nullptr)
			return current->MyHandler;
		passed.push(handlerEntity != nullptr ? handlerEntity : handler);
		answer = ::GetHandle(next->Owner);
		current = next;
	}
}

void NHandlerComponent::SetHandler(NHandle handler)
{
	MyHandler = handler;
	// The walk remembers the entities it passed, this owner first: a loop of pass-through handlers
	// would otherwise never end. It keeps the last distinct entity, the one whose handler leads back.
	NUtilVector<NRTTIBase*> passed;
	passed.push(Owner);
	for (;;)
	{
		NRTTIBase* object = MyHandler.Get();
		const NHandlerComponent* next = Resolve<NHandlerComponent>(object);
		if (next == nullptr || !next->PassThrough)
			return;
		passed.push(Resolve<NEntity>(object));
		const NEntity* following = Resolve<NEntity>(next->MyHandler.Get());
		if (following != nullptr && Seen(passed, following))
			return;
		MyHandler = next->MyHandler;
	}
}

void NHandlerComponent::ApplyDefinitionData(const NDefFileNode& node, const NUtilVector<NString>& templates,
                                            bool bFromSave)
{
	static const NHashedString MyHandlerKey("MyHandler", false);
	static const NHashedString PassThroughKey("PassThrough", false);
	NDefinedComponent::ApplyDefinitionData(node, templates, bFromSave);
	(void)DoEZLoad(node, MyHandlerKey, MyHandler);
	if (const NString* passThrough = node.KeyValues(PassThroughKey))
		PassThrough = passThrough->GetBool();
}

NHashedString NHandlerComponent::GetSerialDataTag()
{
	static const NHashedString tag("Handler", false);
	return tag;
}

void NHandlerComponent::CollateSerialData(NDefFileNode& block, NUtilVector<NString>&)
{
	static const NHashedString MyHandlerKey("MyHandler", false);
	DoEZSave(block, MyHandlerKey, MyHandler);
}
