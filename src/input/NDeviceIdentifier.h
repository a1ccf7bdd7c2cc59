/*
 * Packs a device's vendor and product numbers into one 32-bit key, which all the comparisons use,
 * so equality and ordering agree.
 */
#pragma once

#include <cstdint>

// A device's USB vendor and product identifiers; ordered by (vid << 16) | pid.
struct NDeviceIdentifier
{
	uint16_t vid = 0;
	uint16_t pid = 0;

	// Vendor 0x054C with product 0x05C4 packs to 0x054C05C4; FromPacked splits it back.
	uint32_t Packed() const { return (static_cast<uint32_t>(vid) << 16) | pid; }
	static NDeviceIdentifier FromPacked(uint32_t packed)
	{
		NDeviceIdentifier id;
		id.vid = static_cast<uint16_t>(packed >> 16);
		id.pid = static_cast<uint16_t>(packed & 0xFFFF);
		return id;
	}
	bool operator==(const NDeviceIdentifier& other) const { return Packed() == other.Packed(); }
	bool operator!=(const NDeviceIdentifier& other) const { return Packed() != other.Packed(); }
	bool operator<(const NDeviceIdentifier& other) const { return Packed() < other.Packed(); }
};
