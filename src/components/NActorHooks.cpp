/*
 * Defines the hook pointers, all null at start, so callers must test one before calling it.
 */
#include "components/NActorHooks.h"

void (*NActorHooks::GameDoCheckpoint)(NHandle, NHandle, const NString&) = nullptr;
NEntity* (*NActorHooks::FindNamedEntity)(const NHashedString&) = nullptr;
uint32_t (*NActorHooks::GetFixedTimeSeed)() = nullptr;
NString (*NActorHooks::ResolveSource)(const NString&) = nullptr;
