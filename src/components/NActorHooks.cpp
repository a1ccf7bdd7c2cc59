#include "components/NActorHooks.h"

void (*NActorHooks::GameDoCheckpoint)(NHandle, NHandle, const NString&) = nullptr;
NEntity* (*NActorHooks::FindNamedEntity)(const NHashedString&) = nullptr;
