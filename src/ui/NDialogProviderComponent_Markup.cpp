#include "ui/NDialogProviderComponent.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/NEntity.h"
#include "core/NStringMgr.h"
#include "data/NLocMgr.h"
#include "entity/NLogicCore.h"
#include "input/NControlConfig.h"
#include "ui/NDialogHost.h"
#include "ui/NLocProxyComponent.h"

namespace
{
enum class EFormatArg
{
	Invalid,
	Int,
	Double,
};

// What one printf conversion in format takes: authored formats reach printf, so only a single
// conversion of d i u x X o c (an int) or f F e E g G a A (a double) is let through, with flags, a
// width and a precision ("%%" may stand anywhere). '*', 'n', length modifiers and a second
// conversion make the format invalid.
EFormatArg ClassifyFormat(const char* format)
{
	EFormatArg found = EFormatArg::Invalid;
	int conversions = 0;
	for (const char* p = format; *p != '\0'; ++p)
	{
		if (*p != '%')
			continue;
		++p;
		if (*p == '%')
			continue;
		while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
			++p;
		while (*p >= '0' && *p <= '9')
			++p;
		if (*p == '.')
		{
			++p;
			while (*p >= '0' && *p <= '9')
				++p;
		}
		if (*p == '\0')
			return EFormatArg::Invalid;
		if (std::strchr("diuxXoc", *p) != nullptr)
			found = EFormatArg::Int;
		else if (std::strchr("fFeEgGaA", *p) != nullptr)
			found = EFormatArg::Double;
		else
			return EFormatArg::Invalid;
		++conversions;
	}
	return conversions == 1 ? found : EFormatArg::Invalid;
}

// printf of one checked conversion into an NString.
NString FormatChecked(const char* format, ...)
{
	char buffer[512];
	va_list args;
	va_start(args, format);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
	const int written = std::vsnprintf(buffer, sizeof(buffer), format, args);
#pragma GCC diagnostic pop
	va_end(args);
	if (written < 0)
		return NString("");
	return NString(buffer);
}

// The text of value printed by format when it is a single int conversion; false otherwise.
bool FormatInt(const NString& format, int32_t value, NString& out)
{
	if (ClassifyFormat(format.getString()) != EFormatArg::Int)
		return false;
	out = FormatChecked(format.getString(), static_cast<int>(value));
	return true;
}

bool FormatDouble(const NString& format, double value, NString& out)
{
	if (ClassifyFormat(format.getString()) != EFormatArg::Double)
		return false;
	out = FormatChecked(format.getString(), value);
	return true;
}

// Hours, minutes and seconds of a number of seconds through the "DialogHints" formats; false for a
// value that is not a finite number of seconds within the int range, or a format that is not one int
// conversion.
bool RenderTime(float seconds, NString& out)
{
	if (!std::isfinite(seconds) || std::fabs(seconds) >= 2147483520.0f)
		return false;
	const int32_t whole = static_cast<int32_t>(seconds);
	const int32_t hours = whole / 60 / 60;
	const int32_t minutes = (whole / 60) % 60;
	const int32_t secs = whole % 60;
	NLocMgr* loc = NLocMgr::GetInstance();
	const NHashedString file("General");
	const NHashedString section("DialogHints");
	NString h;
	NString m;
	NString s;
	if (!FormatInt(loc->GetString(file, section, NHashedString("Hours")), hours, h) ||
	    !FormatInt(loc->GetString(file, section, NHashedString("Minutes")), minutes, m) ||
	    !FormatInt(loc->GetString(file, section, NHashedString("Seconds")), secs, s))
		return false;
	out = h + m + s;
	return true;
}
} // namespace

NString NDialogProviderComponent::RenderVariable(const NString& name, const NString& format)
{
	const NHashedString hashedName(name.getString());
	const NString miss(Text("['%s' not found]", hashedName.getString() != nullptr ? hashedName.getString() : ""));
	const NString lower = format.GetLower();
	if (lower == "loc")
	{
		NHashedString section = gNullStr;
		NLocProxyComponent* proxy = Owner != nullptr ? Owner->GetComponent<NLocProxyComponent>() : nullptr;
		if (proxy != nullptr && proxy->SectionOfKey.exists(hashedName))
			section = proxy->SectionOfKey[hashedName];
		return NDialogHost::CallResolveLocSource("Strings", section, hashedName);
	}
	GenericData data;
	NLogicCore::GetDataFromLiteralOrVariable(GetSelfHandle(), consumer, name, data);
	// The logic answers an unknown bare name with its own text: that is no value of the name.
	const bool bQuoted = name.GetLength() > 0 && (name.getString()[0] == '\'' || name.getString()[0] == '"');
	if (data.Type == GenDataType_String && !bQuoted && data.Data.String == name)
		return miss;
	NString out;
	switch (data.Type)
	{
	case GenDataType_Int:
		if (lower == "roman")
			return RomanNumeral(data.Data.Int);
		if (format.IsEmpty())
			return NString(Text("%d", data.Data.Int));
		return FormatInt(format, data.Data.Int, out) ? out : miss;
	case GenDataType_Float:
		if (lower == "time")
			return RenderTime(data.Data.Float, out) ? out : miss;
		if (format.IsEmpty())
			return NString(Text("%f", static_cast<double>(data.Data.Float)));
		return FormatDouble(format, static_cast<double>(data.Data.Float), out) ? out : miss;
	case GenDataType_Bool:
		return NString(data.Data.Bool ? "true" : "false");
	case GenDataType_String:
		return data.Data.String;
	case GenDataType_HashedString:
		return NString(data.Data.HashedString.getString() != nullptr ? data.Data.HashedString.getString() : "");
	default:
		return miss;
	}
}

void NDialogProviderComponent::ParseVariables(NString& target)
{
	int scan = 0;
	for (;;)
	{
		const int open = target.Find(NString("["), static_cast<unsigned>(scan));
		if (open < 0)
			break;
		const int close = target.Find(NString("]"), static_cast<unsigned>(open));
		if (close < 0)
			break;
		// Without a box the values cannot be looked up: the variable stays and the scan moves past it.
		if (consumer.Get() == nullptr)
		{
			scan = close + 1;
			continue;
		}
		const NString inside = target.Mid(static_cast<unsigned>(open + 1), static_cast<unsigned>(close - open - 1));
		const int colon = inside.Find(NString(":"), 0);
		const NString name = colon < 0 ? inside : inside.Left(colon);
		const NString format = colon < 0 ? NString("")
		                                 : inside.Mid(static_cast<unsigned>(colon + 1),
		                                              static_cast<unsigned>(inside.GetLength() - colon - 1));
		const NString replacement = RenderVariable(name, format);
		const NString after =
		    target.Mid(static_cast<unsigned>(close + 1), static_cast<unsigned>(target.GetLength() - close - 1));
		target = target.Left(open) + replacement + after;
		scan = open + replacement.GetLength();
	}
	ParseControls(target);
}

void NDialogProviderComponent::ParseControls(NString& target)
{
	static const NHashedString Img("img");
	bool bMarkupSeen = false;
	int scan = 0;
	for (;;)
	{
		const int open = target.Find(NString("{"), static_cast<unsigned>(scan));
		if (open < 0)
			break;
		const int close = target.Find(NString("}"), static_cast<unsigned>(open));
		if (close < 0)
			break;
		const NString inside = target.Mid(static_cast<unsigned>(open + 1), static_cast<unsigned>(close - open - 1));
		const int colon = inside.Find(NString(":"), 0);
		NString replacement("");
		bool bMarkup = false;
		if (colon >= 0)
		{
			const NString groupText = inside.Left(colon);
			const NString rest =
			    inside.Mid(static_cast<unsigned>(colon + 1), static_cast<unsigned>(inside.GetLength() - colon - 1));
			if (NHashedString(groupText.getString()) == Img)
			{
				const int second = rest.Find(NString(":"), 0);
				// An image code needs both a set and a glyph; without the glyph it shows nothing.
				if (second >= 0)
				{
					replacement = NString("<img>") + rest + "<img>";
					bMarkup = true;
				}
			}
			else
			{
				replacement = NControlConfig::GetInstance()->GetStringForControl(
				    bMarkup, NHashedString(groupText.getString()), NHashedString(rest.getString()));
			}
		}
		bMarkupSeen = bMarkupSeen || bMarkup;
		const NString after =
		    target.Mid(static_cast<unsigned>(close + 1), static_cast<unsigned>(target.GetLength() - close - 1));
		target = target.Left(open) + replacement + after;
		scan = open + replacement.GetLength();
	}
	if (bMarkupSeen)
		target = NString::ResolveMarkup(target);
}

void NDialogProviderComponent::RecParseVariables(NDefFileNode& block, const NHashedString& keyName)
{
	if (block.KeyValues.exists(keyName))
	{
		NString value = block.KeyValues[keyName];
		ParseVariables(value);
		block.KeyValues[keyName] = value;
	}
	for (uint32_t i = 0; i < block.Children.Count; ++i)
		RecParseVariables(block.Children.Data[i], keyName);
}
