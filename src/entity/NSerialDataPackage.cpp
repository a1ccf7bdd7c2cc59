/*
 * Names a new package's top node and keeps one constant empty package.
 */
#include "entity/NSerialDataPackage.h"

NSerialDataPackage::NSerialDataPackage()
{
	// Static, so the name is built only once.
	static const NHashedString DefaultTopLevelNodeName("KVPs", false);
	TopNode.Name = DefaultTopLevelNodeName;
}

const NSerialDataPackage& NSerialDataPackage::GetEmptyPackage()
{
	static const NSerialDataPackage EmptyPackage;
	return EmptyPackage;
}
