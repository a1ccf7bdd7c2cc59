/*
 * Keeps the one installed host in a file-local pointer that it does not own, and forwards the
 * static questions to it after a null check at each call.
 */
#include "crt/CRTPictureHost.h"

namespace
{
CRTPictureHost* InstalledHost = nullptr;
}

CRTPictureHost* CRTPictureHost::Installed()
{
	return InstalledHost;
}

void CRTPictureHost::Install(CRTPictureHost* host)
{
	InstalledHost = host;
}

bool CRTPictureHost::UseCRTSim()
{
	return InstalledHost != nullptr && InstalledHost->IsCRTSimInUse();
}

float CRTPictureHost::PixelAspectRatio()
{
	return InstalledHost != nullptr ? InstalledHost->CurrentPixelAspectRatio() : 1.0f;
}

float CRTPictureHost::FilmicScalar()
{
	return InstalledHost != nullptr ? InstalledHost->CurrentFilmicScalar() : 0.0f;
}
