/*
 * Turns 32-bit keys into object pointers through one global map, searched anew on each
 * dereference, so a handle whose object was unregistered reads null. Registrations and
 * reservations draw fresh keys from the same counter. A reservation ties a GUID to a key ahead of
 * its object; claiming it moves the object's registration to that key, and handles made from it
 * earlier start to resolve.
 */
#include "core/NHandle.h"

#include "core/NHandleTable.h"
#include "core/NRTTIBase.h"

NHandleTable* NHandleTable::Instance = nullptr;
uint32_t NHandleTable::NextKey = 1;
bool NHandleTable::bShutDown = false;

NHandle::NHandle(uint32_t key) : Key(key)
{
	NHandleTable::GetInstance()->IncRefCt(key);
}

NHandle::~NHandle()
{
	// Once shutdown has begun the table may be gone; a dying handle must not bring it back.
	if (!NHandleTable::bShutDown)
		NHandleTable::GetInstance()->DecRefCt(Key);
}

NHandle::operator NRTTIBase*() const
{
	return Get();
}

NRTTIBase* NHandle::operator->() const
{
	return Get();
}

NRTTIBase* NHandle::Get() const
{
	return NHandleTable::GetInstance()->GetResource(Key);
}

bool NHandle::operator==(const NHandle& other) const
{
	return Get() == other.Get();
}

NHandleTable::~NHandleTable() = default;

void NHandleTable::DestroyInstance()
{
	delete Instance;
	// NextKey is not reset, so a handle left over from this table finds nothing in the next one
	// instead of whatever is registered there first.
	Instance = nullptr;
}

NHandleTable* NHandleTable::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NHandleTable();
	return Instance;
}

NHandle NHandleTable::AddHandle(NRTTIBase* object)
{
	const uint32_t key = NextKey;
	Records[key].Object = object;
	NHandle handle(key);
	++NextKey;
	return handle;
}

void NHandleTable::RemoveHandle(NHandle handle)
{
	if (NHandleRecord* record = Records(handle.Key))
	{
		record->Object = nullptr;
		Records.remove(handle.Key);
	}
}

NRTTIBase* NHandleTable::GetResource(uint32_t key) const
{
	if (key == 0)
		return nullptr;
	const NHandleRecord* record = Records(key);
	return record != nullptr ? record->Object : nullptr;
}

void NHandleTable::IncRefCt(uint32_t) {}

void NHandleTable::DecRefCt(uint32_t) {}

NHandle NHandleTable::ReserveHandle(uint32_t guid, uint32_t key)
{
	if (ReservedKeys.exists(guid))
		return NHandle();
	if (key == 0)
		key = NextKey++;
	// insert takes the value before the key. With NextKey at 5, reserving GUID 70 with key 0 files
	// 70 -> 5 here and 5 -> 70 below, and leaves NextKey at 6.
	ReservedKeys.insert(key, guid);
	ReservedGUIDs.insert(guid, key);
	return NHandle(key);
}

uint32_t NHandleTable::LookUpReservationFromGUID(uint32_t guid)
{
	if (const unsigned int* key = ReservedKeys(guid))
		return *key;
	// guid has no reservation at this point, so ReserveHandle cannot answer with the null handle.
	return ReserveHandle(guid, 0).Key;
}

uint32_t NHandleTable::LookUpReservationFromKey(uint32_t key)
{
	if (const unsigned int* guid = ReservedGUIDs(key))
		return *guid;
	return 0xFFFFFFFFu;
}

void NHandleTable::TryClaimHandleReservation(NRTTIBase* object, uint32_t guid)
{
	if (object == nullptr)
		return;
	const unsigned int* found = ReservedKeys(guid);
	if (found == nullptr)
		return;
	// Copied out first, because found points into the entry that the next line removes.
	const uint32_t reserved = *found;
	ReservedKeys.remove(guid);
	ReservedGUIDs.remove(reserved);

	// The object's own key dies for good; handles made from the reservation now reach it.
	RemoveHandle(object->SelfHandle);
	object->SelfHandle.Key = reserved;
	Records[reserved].Object = object;
}

void NHandleTable::ClearReservations()
{
	ReservedKeys.clear();
	ReservedGUIDs.clear();
}

void NHandleTable::DropReservation(uint32_t guid)
{
	const unsigned int* found = ReservedKeys(guid);
	if (found == nullptr)
		return;
	const uint32_t key = *found;
	ReservedKeys.remove(guid);
	// A later reservation of the same key for another GUID owns the reverse entry; it stays.
	const unsigned int* reverse = ReservedGUIDs(key);
	// If key 5 was reserved for GUID 70 and then for 71, the entry reads 5 -> 71, and dropping 70
	// must leave it.
	if (reverse != nullptr && *reverse == guid)
		ReservedGUIDs.remove(key);
}
