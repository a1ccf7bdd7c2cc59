/*
 * Evaluates conditions, written as text or as definition nodes, for a given self and other. Query
 * splits a text into tokens and offers the first one to NLogicApplicator::RunQuery as a verb; if
 * it is not taken, QueryOperator compares two operands. QueryAmbiguous and QueryConditionNode call
 * each other to walk nested nodes and hand each text they reach to Query. A missing text, unknown
 * operator or unknown logic word answers false.
 */
#include "data/NDefFileNode.h"
#include "entity/GenericData.h"
#include "entity/NLogicCore.h"

namespace
{
// The operator code of a comparison word; 0 for anything else.
int OperatorCode(const NString& word)
{
	static const char* const Words[] = {"eq", "ne", "lt", "le", "gt", "ge"};
	for (int i = 0; i < 6; ++i)
	{
		// The position gives the code: "lt" at index 2 returns 3, which is case 3 in
		// QueryOperator. The list and that switch must change together.
		if (word ^ Words[i])
			return i + 1;
	}
	return 0;
}
} // namespace

bool NLogicCore::Query(const NString& text, NHandle self, NHandle other)
{
	// As in Action: the outermost query reuses one vector; a nested one tokenizes into its own.
	static NUtilVector<NString> StaticTokens;
	NUtilVector<NString> localTokens;
	NUtilVector<NString>& tokens = StaticTokens.Count > 0 ? localTokens : StaticTokens;
	StaticTokens.setNoShrink(true);

	text.Tokenize(tokens);
	bool result = false;
	if (tokens.Count > 0)
	{
		const NHashedString verb(tokens.Data[0].getString(), false);
		// The return value tells whether the verb was taken, and the answer itself arrives in
		// result. A verb that answers false therefore does not fall through to the comparison.
		if (!NLogicApplicator::RunQuery(result, verb, tokens, self, other))
			result = QueryOperator(tokens, self, other);
	}
	// A count above 0 marks StaticTokens as in use, so it must be emptied before leaving, or later
	// queries would all use their local vector.
	tokens.clear();
	return result;
}

// For "Health ge 10" with a stored float 12.5, the int 10 is cast to float, "ge" gives code 6 and
// the answer is true. Tokens after the third are ignored.
bool NLogicCore::QueryOperator(const NUtilVector<NString>& tokens, NHandle self, NHandle other)
{
	// Without its operator or right operand the comparison has nothing to compare.
	if (tokens.Count < 3)
		return false;
	const int code = OperatorCode(tokens.Data[1]);

	GenericData left;
	GetDataFromLiteralOrVariable(self, other, tokens.Data[0], left);
	GenericData right;
	GetDataFromLiteralOrVariable(self, other, tokens.Data[2], right);
	// The left operand's type decides.
	if (right.Type != left.Type)
		right = right.CastTo(left.Type);

	switch (code)
	{
	case 1:
		return left == right;
	case 2:
		return left != right;
	case 3:
		return left < right;
	case 4:
		return left <= right;
	case 5:
		return left > right;
	case 6:
		return left >= right;
	default:
		return false;
	}
}

bool NLogicCore::QueryAmbiguous(const NDefFileNode& node, NHandle self, NHandle other)
{
	static const NHashedString TextKey("Text", false);
	static const NHashedString ConditionName("Condition", false);
	// A "Text" key wins; a "Condition" child is then not looked at.
	if (const NString* text = node.KeyValues(TextKey))
		return Query(*text, self, other);
	const NDefFileNode& condition = node.GetChildByName(ConditionName);
	if (!condition.IsDummy)
		return QueryConditionNode(condition, self, other);
	return false;
}

bool NLogicCore::QueryConditionNode(const NDefFileNode& node, NHandle self, NHandle other)
{
	static const NHashedString TextKey("Text", false);
	static const NHashedString ExpressionName("Expression", false);
	static const NHashedString CombinationName("Combination", false);
	static const NHashedString LogicKey("Logic", false);

	const NDefFileNode& expression = node.GetChildByName(ExpressionName);
	// An "Expression" child settles the answer, even when it has no text; "Combination" is read
	// only without one.
	if (!expression.IsDummy)
	{
		const NString* text = expression.KeyValues(TextKey);
		return text != nullptr && Query(*text, self, other);
	}

	const NDefFileNode& combination = node.GetChildByName(CombinationName);
	if (combination.IsDummy)
		return false;
	const NString* logic = combination.KeyValues(LogicKey);
	if (logic == nullptr)
		return false;
	// The operands are copied out first: a query may run actions that change definition trees.
	NUtilVector<NDefFileNode> operands;
	for (NDefFileNodeIterator it = combination.IterBegin(ExpressionName); it; it.Advance())
		operands.push(it.Get());
	if (*logic ^ "AND")
	{
		// Stops at the first false operand, so later ones and their side effects do not run. With
		// no operands AND is true.
		for (uint32_t i = 0; i < operands.Count; ++i)
		{
			if (!QueryAmbiguous(operands.Data[i], self, other))
				return false;
		}
		return true;
	}
	if (*logic ^ "OR")
	{
		// Stops at the first true operand; with no operands OR is false.
		for (uint32_t i = 0; i < operands.Count; ++i)
		{
			if (QueryAmbiguous(operands.Data[i], self, other))
				return true;
		}
		return false;
	}
	return false;
}
