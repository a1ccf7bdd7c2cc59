#pragma once

#include <cstdint>
#include <utility>

#include "core/NSort.h"

// The growable array. The buffer is one array of Capacity constructed elements: slots from Count to
// Capacity - 1 are live objects (default-constructed, or values left behind when setSize shrank the
// count). Capacity doubles from 1 when full and halves, once per removal, when at most a quarter is
// in use, unless bNoShrink is set or the capacity does not exceed MinCapacity.
// Elements are read and written directly through Data[0 .. Count - 1]; nothing is bounds-checked.
// Pointers into the buffer stay valid until the next reallocation.
template <typename T> class NUtilVector
{
public:
	// Comparison for sort: negative when a goes first, positive when b goes first, 0 when equal.
	typedef int (*CompareFunc)(const T* a, const T* b, void* userData);

	NUtilVector() {}
	NUtilVector(const NUtilVector& other) { copyFrom(other); }
	~NUtilVector()
	{
		delete[] Data;
		Data = nullptr;
		Count = 0;
		Capacity = 0;
		MinCapacity = 0;
		bNoShrink = false;
	}

	NUtilVector& operator=(const NUtilVector& other)
	{
		copyFrom(other);
		return *this;
	}

	// Sizes this vector to other's count, copies its elements, then takes its minimum capacity and
	// no-shrink flag (the halving on the way uses this vector's own flag).
	void copyFrom(const NUtilVector& other)
	{
		if (&other == this)
			return;
		setSize(other.Count);
		for (uint32_t i = 0; i < Count; ++i)
			Data[i] = other.Data[i];
		setMinCapacity(other.MinCapacity);
		setNoShrink(other.bNoShrink);
	}

	// Appends a copy of value (taken before any reallocation, so pushing an own element is safe).
	void push(const T& value)
	{
		T copyValue(value);
		grow();
		Data[Count] = copyValue;
		++Count;
	}

	// Inserts a copy of value at index, or at the end when index is past it.
	void insert(const T& value, uint32_t index)
	{
		T copyValue(value);
		grow();
		const uint32_t oldCount = Count;
		++Count;
		const uint32_t at = index < oldCount ? index : oldCount;
		for (uint32_t i = oldCount; i > at; --i)
			Data[i] = Data[i - 1];
		Data[at] = copyValue;
	}

	// Pushes each element of other in order.
	void append(const NUtilVector& other)
	{
		// Read the count once: appending a vector to itself doubles it rather than running forever.
		const uint32_t n = other.Count;
		for (uint32_t i = 0; i < n; ++i)
			push(other.Data[i]);
	}

	// Pushes value unless an equal element (operator==) is already present.
	void pushUniqueElement(const T& value)
	{
		for (uint32_t i = 0; i < Count; ++i)
		{
			if (Data[i] == value)
				return;
		}
		push(value);
	}

	// Removes n elements from start, keeping the order of the rest; nothing when the range does not
	// lie within the count. The vacated slots are reset to T's empty value; the halving rule runs once.
	void erase(uint32_t start, uint32_t n)
	{
		if (start >= Count || Count == 0 || Count - start < n)
			return;
		for (uint32_t i = start + n; i < Count; ++i)
			Data[i - n] = Data[i];
		for (uint32_t i = Count - n; i < Count; ++i)
			Data[i] = T();
		Count -= n;
		checkDeallocate();
	}

	// Erases the first element equal to value; nothing when absent.
	void eraseElement(const T& value)
	{
		for (uint32_t i = 0; i < Count; ++i)
		{
			if (Data[i] == value)
			{
				erase(i, 1);
				return;
			}
		}
	}

	// Grows or shrinks the count one slot at a time; new slots keep whatever the buffer holds there.
	void setSize(uint32_t n)
	{
		while (Count < n)
		{
			grow();
			++Count;
		}
		while (Count > n)
		{
			// The test uses the count before the decrement.
			if (canHalve())
			{
				Capacity /= 2;
				copy(true);
			}
			--Count;
		}
	}

	// Count becomes 0, then the halving rule runs once.
	void clear()
	{
		Count = 0;
		checkDeallocate();
	}

	// Releases the buffer; MinCapacity and bNoShrink are kept.
	void free()
	{
		delete[] Data;
		Data = nullptr;
		Count = 0;
		Capacity = 0;
	}

	// The halving rule, once: halves Capacity when the flag allows, Count <= Capacity / 4 and
	// MinCapacity < Capacity. An empty vector of capacity 1 releases its buffer.
	void checkDeallocate()
	{
		if (canHalve())
		{
			Capacity /= 2;
			copy(true);
		}
	}

	// Sets the minimum, doubles until the capacity reaches it, then runs the halving rule once.
	void setMinCapacity(uint32_t minCapacity)
	{
		MinCapacity = minCapacity;
		while (Capacity < minCapacity)
		{
			Capacity *= 2;
			copy(false);
		}
		checkDeallocate();
	}

	// Sets the no-shrink flag; clearing it runs the halving rule once.
	void setNoShrink(bool noShrink)
	{
		bNoShrink = noShrink;
		if (!noShrink)
			checkDeallocate();
	}

	// Reallocates the buffer to the current Capacity, keeping elements 0 .. Count - 1. Growing from a
	// capacity of 0 makes it 1; shrinking to 0 releases the buffer.
	void copy(bool shrinking)
	{
		if (shrinking && Capacity == 0)
		{
			delete[] Data;
			Data = nullptr;
			return;
		}
		if (Capacity == 0)
			Capacity = 1;
		T* newData = new T[Capacity];
		T* oldData = Data;
		Data = newData;
		if (oldData == nullptr)
			return;
		// The old buffer goes next, so elements move (a type without a move assignment is copied): a
		// tree of elements that hold their children by value is then not copied on every growth.
		for (uint32_t i = 0; i < Count; ++i)
			newData[i] = std::move(oldData[i]);
		delete[] oldData;
	}

	// Exchanges the contents, capacities and flags of the two vectors without copying an element.
	void swap(NUtilVector& other)
	{
		std::swap(Count, other.Count);
		std::swap(Capacity, other.Capacity);
		std::swap(MinCapacity, other.MinCapacity);
		std::swap(bNoShrink, other.bNoShrink);
		std::swap(Data, other.Data);
	}

	// Sorts the elements: QuickSort when stable is false, else a cocktail sort that keeps equal
	// elements in their order. Elements are swapped as raw bytes.
	void sort(CompareFunc compare, void* userData, bool stable)
	{
		if (Data == nullptr || Count <= 1)
			return;
		if (!stable)
		{
			QuickSort(Data, Count, compare, userData);
			return;
		}
		uint32_t lo = 0;
		uint32_t hi = Count - 1;
		for (;;)
		{
			bool swapped = false;
			for (uint32_t i = lo; i < hi; ++i)
			{
				if (compare(&Data[i], &Data[i + 1], userData) > 0)
				{
					NSwapRaw(&Data[i], &Data[i + 1]);
					swapped = true;
				}
			}
			if (!swapped)
				return;
			--hi;
			if (lo == hi)
				return;
			swapped = false;
			for (uint32_t i = hi; i > lo; --i)
			{
				if (compare(&Data[i], &Data[i - 1], userData) < 0)
				{
					NSwapRaw(&Data[i], &Data[i - 1]);
					swapped = true;
				}
			}
			if (!swapped)
				return;
			++lo;
			if (lo == hi)
				return;
		}
	}

	uint32_t Count = 0;
	uint32_t Capacity = 0;
	uint32_t MinCapacity = 0;
	bool bNoShrink = false;
	T* Data = nullptr;

private:
	// Makes room for one more element: doubles the capacity when Count + 1 exceeds it.
	void grow()
	{
		if (Count + 1 > Capacity)
		{
			Capacity *= 2;
			copy(false);
		}
	}

	bool canHalve() const { return !bNoShrink && Count <= Capacity / 4 && MinCapacity < Capacity; }
};
