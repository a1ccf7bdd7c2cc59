#include "input/NInputRecorder.h"

#include <cmath>
#include <cstdio>

#include "core/NHashedString.h"
#include "data/NBinaryReader.h"
#include "data/NLittleEndian.h"
#include "input/NControlConfig.h"
#include "input/NInputHost.h"

NInputRecorder* NInputRecorder::Instance = nullptr;

namespace
{

constexpr uint32_t RecordingMagic = NLittleEndian::MagicWord('.', 'n', 'i', 'r');
constexpr int32_t PlaybackLeadIn = 60;

} // namespace

NInputRecorder::NInputRecorder()
{
	SetPriority(-10000);
}

NInputRecorder* NInputRecorder::GetInstance()
{
	if (Instance == nullptr)
		Instance = new NInputRecorder();
	return Instance;
}

void NInputRecorder::DestroyInstance()
{
	delete Instance;
	Instance = nullptr;
}

void NInputRecorder::ToggleRecording()
{
	LeadIn = 0;
	if (Mode == Mode_Recording)
	{
		StopRecordingPlayback();
		return;
	}
	if (Mode == Mode_Playing)
		StopRecordingPlayback();
	Mode = Mode_Recording;
	PopulateRecChannels();
}

void NInputRecorder::TogglePlayback()
{
	LeadIn = PlaybackLeadIn;
	if (Mode == Mode_Playing)
	{
		StopRecordingPlayback();
		return;
	}
	if (Mode == Mode_Recording)
		StopRecordingPlayback();
	PopulateRecChannels();
	Mode = Mode_Playing;
	bEventsPending = true;
}

void NInputRecorder::StopRecordingPlayback()
{
	if (Mode == Mode_Idle)
		return;
	Mode = Mode_Idle;
	CurrentTick = 0;
	Channels.clear();
	LeadIn = 0;
}

void NInputRecorder::Clear()
{
	Mode = Mode_Idle;
	CurrentTick = 0;
	Channels.clear();
	Events.clear();
	LeadIn = 0;
	FixedStep = 0.0f;
}

void NInputRecorder::PopulateRecChannels()
{
	// Pausing, the console, menus and prompts are not part of a replayed run.
	NUtilVector<NHashedString> excluded;
	excluded.push(NHashedString("General", false));
	excluded.push(NHashedString("Utility", false));
	excluded.push(NHashedString("Menus", false));
	excluded.push(NHashedString("VisOnly", false));
	Channels.clear();
	NControlConfig::GetInstance()->ExportRecordableDataHeader(Channels, excluded);
}

bool NInputRecorder::CanAdvance(float, uint8_t) const
{
	if (LeadIn > 0)
		return false;
	return !NInputHost::CallGamePaused();
}

void NInputRecorder::Tick_CommitUpdate(float, unsigned char mask)
{
	if ((mask & 2) != 0 && LeadIn > 0)
		--LeadIn;
}

void NInputRecorder::Tick_CalcUpdate(float dt, unsigned char mask)
{
	if ((mask & 2) == 0 || !CanAdvance(dt, mask))
		return;
	NControlConfig* config = NControlConfig::GetInstance();
	if (Mode == Mode_Recording)
	{
		config->ExportRecordableDataFrameDelta(Channels);
		for (uint32_t j = 0; j < Channels.Count; ++j)
		{
			const float delta = Channels.Data[j].delta;
			if (delta == 0.0f || std::isnan(delta))
				continue;
			RecEvent event;
			event.channel = static_cast<int32_t>(j);
			event.value = Channels.Data[j].value;
			event.tick = CurrentTick;
			Events.push(event);
		}
	}
	else if (Mode == Mode_Playing)
	{
		if (Channels.Count == 0)
			bEventsPending = false;
		else
		{
			bool waiting = false;
			for (uint32_t j = 0; j < Channels.Count; ++j)
			{
				RecChannel& channel = Channels.Data[j];
				int32_t k = channel.cursor < 0 ? 0 : channel.cursor;
				for (; static_cast<uint32_t>(k) < Events.Count; ++k)
				{
					const RecEvent& event = Events.Data[k];
					// An event still to come keeps the playback pending, the list's last one too: the
					// end of a recording is the step that applies its last change.
					if (event.tick > CurrentTick)
					{
						waiting = true;
						break;
					}
					if (event.channel == static_cast<int32_t>(j))
					{
						channel.value = event.value;
						channel.cursor = k;
					}
				}
			}
			if (!waiting)
				bEventsPending = false;
			config->ImportRecordableDataFrame(Channels);
		}
	}
	if (Mode != Mode_Idle)
		++CurrentTick;
	else
		CurrentTick = 0;
}

bool NInputRecorder::SaveToDisk(const char* path) const
{
	using namespace NLittleEndian;
	FILE* file = path != nullptr ? std::fopen(path, "wb") : nullptr;
	if (file == nullptr)
		return false;
	bool ok = WriteU32(file, RecordingMagic) && WriteU16(file, 1) && WriteU16(file, 1) && WriteF32(file, FixedStep) &&
	          WriteI32(file, static_cast<int32_t>(Events.Count));
	// On disk an event is channel, tick, value.
	for (uint32_t i = 0; ok && i < Events.Count; ++i)
		ok = WriteI32(file, Events.Data[i].channel) && WriteI32(file, Events.Data[i].tick) &&
		     WriteF32(file, Events.Data[i].value);
	// A write that failed (a full disk) leaves a cut file behind; it is not reported as saved.
	const bool closed = std::fclose(file) == 0;
	return ok && closed;
}

bool NInputRecorder::ReadHeader(NBinaryReader& reader, float& fixedStep, int32_t& count)
{
	uint32_t magic = 0;
	int16_t majorVersion = 0;
	int16_t minorVersion = 0;
	// The magic is read and not checked.
	if (!reader.ReadU32LE(magic) || !reader.ReadI16LE(majorVersion) || !reader.ReadI16LE(minorVersion))
		return false;
	if (majorVersion > 1 || (majorVersion == 1 && minorVersion > 0))
	{
		if (!reader.ReadF32LE(fixedStep))
			return false;
		// A step that is not a finite length of time would stall or flood the fixed steps it drives;
		// it reads as none recorded, as in files older than the step.
		if (!std::isfinite(fixedStep) || fixedStep < 0.0f)
			fixedStep = 0.0f;
	}
	return reader.ReadI32LE(count);
}

bool NInputRecorder::HasRecordingHeader(const char* path)
{
	NBinaryReader reader;
	float fixedStep = 0.0f;
	int32_t count = 0;
	return reader.OpenPath(path) && ReadHeader(reader, fixedStep, count);
}

void NInputRecorder::ReadEvents(NBinaryReader& reader)
{
	int32_t count = 0;
	if (!ReadHeader(reader, FixedStep, count))
		return;
	// A file shorter than its count announces keeps the events read up to its end.
	for (int32_t i = 0; i < count; ++i)
	{
		RecEvent event;
		if (!reader.ReadI32LE(event.channel) || !reader.ReadI32LE(event.tick) || !reader.ReadF32LE(event.value))
			return;
		// Events of a channel this configuration does not have would address no control.
		if (event.channel < 0 || static_cast<uint32_t>(event.channel) >= Channels.Count)
			continue;
		Events.push(event);
	}
}

void NInputRecorder::LoadFromDisk(const char* path)
{
	Clear();
	PopulateRecChannels();
	NBinaryReader reader;
	if (reader.OpenPath(path))
		ReadEvents(reader);
}

void NInputRecorder::LoadFromPackage(const NString& path)
{
	Clear();
	PopulateRecChannels();
	// The reader stops at the entry's end: a pack handle would run on into the following entries.
	NBinaryReader reader;
	if (!path.IsEmpty() && reader.Open(path.getString(), 3))
		ReadEvents(reader);
}
