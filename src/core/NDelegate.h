#pragma once

#include "core/NUtilVector.h"

// Fills the unused argument places of NDelegate, and stands for "no result" in place of R.
struct VOID_TYPE
{
};

template <typename... T> struct NDelegateTypeList
{
};

// The real argument list: the places before the first VOID_TYPE.
template <typename Acc, typename... Rest> struct NDelegateArgs;
template <typename... Acc> struct NDelegateArgs<NDelegateTypeList<Acc...>>
{
	using type = NDelegateTypeList<Acc...>;
};
template <typename... Acc, typename First, typename... Rest>
struct NDelegateArgs<NDelegateTypeList<Acc...>, First, Rest...>
{
	using type = typename NDelegateArgs<NDelegateTypeList<Acc..., First>, Rest...>::type;
};
template <typename... Acc, typename... Rest> struct NDelegateArgs<NDelegateTypeList<Acc...>, VOID_TYPE, Rest...>
{
	using type = NDelegateTypeList<Acc...>;
};

template <typename R, typename ArgList> class NDelegateBase;

template <typename R, typename... Args> class NDelegateBase<R, NDelegateTypeList<Args...>>
{
public:
	typedef R (*UFuncType)(Args...);

	NDelegateBase() : DefaultResult() {}

	// Calls every non-null function in index order (functions appended during the call run too) and
	// returns the last result, or DefaultResult when none ran.
	R operator()(Args... args) const
	{
		R result = DefaultResult;
		for (uint32_t i = 0; i < Functions.Count; ++i)
		{
			if (Functions.Data[i] != nullptr)
				result = Functions.Data[i](args...);
		}
		return result;
	}

	// Registered functions; callers push to register. The same function may be pushed twice.
	NUtilVector<UFuncType> Functions;
	// The result when no function runs; zero, false or null at construction.
	R DefaultResult;
};

template <typename... Args> class NDelegateBase<VOID_TYPE, NDelegateTypeList<Args...>>
{
public:
	typedef void (*UFuncType)(Args...);

	// Calls every non-null function in index order; functions appended during the call run too.
	void operator()(Args... args) const
	{
		for (uint32_t i = 0; i < Functions.Count; ++i)
		{
			if (Functions.Data[i] != nullptr)
				Functions.Data[i](args...);
		}
	}

	NUtilVector<UFuncType> Functions;
};

// The multicast callback: a list of plain function pointers taking the real arguments (A1 up to the
// last place that is not VOID_TYPE) and returning R (nothing when R is VOID_TYPE).
// Copying assigns Functions by the vector's assignment and copies DefaultResult.
template <typename R, typename A1 = VOID_TYPE, typename A2 = VOID_TYPE, typename A3 = VOID_TYPE,
          typename A4 = VOID_TYPE, typename A5 = VOID_TYPE>
class NDelegate : public NDelegateBase<R, typename NDelegateArgs<NDelegateTypeList<>, A1, A2, A3, A4, A5>::type>
{
};
