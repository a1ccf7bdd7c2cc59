#pragma once

#include <cstdint>

#include "core/NHandle.h"
#include "core/NUtilMap.h"

class NRTTIBase;

// The value stored for one key of the handle table.
struct NHandleRecord
{
	NRTTIBase* Object = nullptr;
	// Always 0: the reference-count hooks do nothing.
	uint32_t RefCt = 0;
};

// The one global map from handle keys to live objects, plus the GUID reservations that let
// a saved reference bind to an object built later. Keys come from NextKey, start at 1 and are
// never reused. Takes no lock: main thread only.
class NHandleTable
{
public:
	NHandleTable() = default;
	// Frees the three maps only; the registered objects belong to their owners.
	virtual ~NHandleTable();

	// The table, created empty on first use.
	static NHandleTable* GetInstance();
	// Deletes the table (nothing when there is none); the next GetInstance starts empty. The
	// shutdown sequence sets bShutDown first.
	static void DestroyInstance();

	// Registers object under NextKey and returns its handle; NextKey then advances.
	NHandle AddHandle(NRTTIBase* object);
	// Unregisters the handle's key; an unregistered key leaves the table as it was.
	void RemoveHandle(NHandle handle);
	// The object of key, or null (always null for key 0).
	NRTTIBase* GetResource(uint32_t key) const;
	// Reference-count hooks; they do nothing.
	void IncRefCt(uint32_t key);
	void DecRefCt(uint32_t key);

	// Reserves key for guid (a fresh key from NextKey when key is 0) and returns a handle with
	// the reserved key; the null handle, changing nothing, when guid already has a reservation.
	NHandle ReserveHandle(uint32_t guid, uint32_t key);
	// The key reserved for guid, reserving a fresh one first when there is none; never 0.
	uint32_t LookUpReservationFromGUID(uint32_t guid);
	// The GUID reserved for key, or 0xFFFFFFFF when the key has no reservation.
	uint32_t LookUpReservationFromKey(uint32_t key);
	// Moves object to the key reserved for guid and drops the reservation; the object's old key
	// is dead from then on. Does nothing for a null object or an unreserved guid.
	void TryClaimHandleReservation(NRTTIBase* object, uint32_t guid);
	// Drops every reservation, for when the GUIDs they name start to be handed out afresh to other
	// objects. No key is given back: a handle made from a dropped reservation stays null for good,
	// and registered objects keep their keys.
	void ClearReservations();
	// Drops guid's reservation (nothing when it has none), as ClearReservations drops them all: its key
	// is not given back.
	void DropReservation(uint32_t guid);

	NUtilMap<NHandleRecord, unsigned int> Records;
	// GUID -> reserved key, and the reverse pairs.
	NUtilMap<unsigned int, unsigned int> ReservedKeys;
	NUtilMap<unsigned int, unsigned int> ReservedGUIDs;

	static NHandleTable* Instance;
	// The next key to hand out, for registrations and reservations alike; only ever increases.
	static uint32_t NextKey;
	// Set by the shutdown sequence before it deletes the table, so dying handles leave it alone.
	static bool bShutDown;
};
