/*
 * Draws the patcher's console by fixed row numbers: the formatters only build text, and the row
 * functions blank their rows, place the cursor and write through WexfoldPlatform. RedrawFile joins
 * the two for one file, choosing its progress line, status and colour. Nothing is stored here, but
 * cursor and colours belong to the whole console, so two redraws must not overlap.
 */
#include "PatcherConsole.h"

#include <cstdio>

#include "WexfoldPlatform.h"

namespace
{
int ProgressRow(const PatchFileInfo& file)
{
	// The banner fills the rows above 8, so file 0 takes rows 8 and 9 and file 1 rows 10 and 11.
	return 2 * file.Row + 8;
}
} // namespace

void ClearConsole()
{
	WexfoldPlatform::ConsoleInfo info;
	// Without the console's info the height is unknown, so nothing is blanked and only the cursor
	// moves.
	if (WexfoldPlatform::GetConsoleInfo(info))
		WexfoldPlatform::BlankRows(0, info.Height);
	WexfoldPlatform::SetCursor(0, 0);
}

void PrintBanner()
{
	PrintText("\n");
	PrintText("  /\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\\n");
	PrintText("  \\                        /\n");
	PrintText("  /  Wexfold Patcher v1.2  \\\n");
	PrintText("  \\   By Drellwick Games   /\n");
	PrintText("  /                        \\\n");
	PrintText("  \\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\\/\n");
	PrintText("\n");
}

void PrintText(const char* text)
{
	WexfoldPlatform::Write(text);
}

std::string FormatProgressLine(const char* local, float fraction, int32_t total)
{
	// The format pads the percentage to five characters, so a fraction of 0.075 shows as 07.50.
	const double percent = static_cast<double>(fraction) * 100.0;
	char line[1024];
	if (total < 1024)
		std::snprintf(line, sizeof(line), "Downloading %s (%05.2f%% of %d bytes done)\n", local, percent, total);
	else
	{
		// Each division by 1024 moves up one unit: 1572864 bytes become 1536 KB, then 1.50 MB.
		float value = static_cast<float>(total) / 1024.0f;
		const char* unit = "KB";
		if (value >= 1024.0f)
		{
			value /= 1024.0f;
			unit = "MB";
			if (value >= 1024.0f)
			{
				value /= 1024.0f;
				unit = "GB";
			}
		}
		std::snprintf(line, sizeof(line), "Downloading %s (%05.2f%% of %4.2f %s done)\n", local, percent,
		              static_cast<double>(value), unit);
	}
	return line;
}

std::string FormatArrivedLine(const char* local, int32_t done)
{
	char line[1024];
	std::snprintf(line, sizeof(line), "Downloading %s (%d bytes arrived)\n", local, done);
	return line;
}

const char* GetStatusText(int code)
{
	switch (code)
	{
	case 0:
		return "(File size estimated)";
	case 2:
		return "Finished.";
	case 3:
		return "Computing checksum...";
	case 4:
		return "Checksum mismatch.";
	// Both read the same while the checksum is judged; the verdict shown after code 2 tells them
	// apart.
	case 5:
	case 6:
		return "Okay.";
	default:
		return "";
	}
}

uint16_t GetVerdictAttributes(int32_t verdict, uint16_t kept)
{
	// Each mask clears the foreground bits its colour lacks and the OR sets the others, leaving
	// the background: kept 0x17 gives 0x1E for unverified.
	switch (verdict)
	{
	case EPatchVerdict_Unverified:
		return static_cast<uint16_t>((kept & ~0x01) | 0x0E); // bright yellow
	case EPatchVerdict_Failed:
		return static_cast<uint16_t>((kept & ~0x03) | 0x0C); // bright red
	case EPatchVerdict_Matched:
		return static_cast<uint16_t>((kept & ~0x05) | 0x0A); // bright green
	default:
		return static_cast<uint16_t>(kept | 0x0F); // bright white
	}
}

std::string FormatFailureText(EHTTPFailure failure, int32_t status, const char* host)
{
	char text[512];
	switch (failure)
	{
	case EHTTPFailure_Connect:
		std::snprintf(text, sizeof(text), "Download failed: could not connect to the patch server %s.",
		              host != nullptr ? host : "");
		break;
	case EHTTPFailure_NoReply:
		std::snprintf(text, sizeof(text), "Download failed: the patch server sent no reply.");
		break;
	case EHTTPFailure_Refused:
		// A 206 is refused only when it carries another range than the one asked for.
		if (status == 206)
			std::snprintf(text, sizeof(text), "Download failed: the server sent another part of the file.");
		else if (status == 0)
			std::snprintf(text, sizeof(text), "Download failed: the server's reply is not HTTP.");
		else
			std::snprintf(text, sizeof(text), "Download failed: the server answered HTTP %d.", status);
		break;
	case EHTTPFailure_Cut:
		std::snprintf(text, sizeof(text), "Download failed: the connection ended before the whole file arrived.");
		break;
	default:
		std::snprintf(text, sizeof(text), "Download failed.");
		break;
	}
	return text;
}

void RedrawFile(const PatchFileInfo& file, int32_t done, int32_t total, int code, const char* failure)
{
	WexfoldPlatform::ConsoleInfo info;
	WexfoldPlatform::GetConsoleInfo(info);
	// Read before any colour changes, since these are the attributes put back at the end.
	const uint16_t kept = info.Attributes;
	const int row = ProgressRow(file);
	// Blanked first, or a shorter line would leave the tail of the longer one before it.
	WexfoldPlatform::BlankRows(row, 2);
	WexfoldPlatform::SetCursor(2, row);
	// A failed transfer whose reply was not the file, or was cut with no length told, knows no total: its
	// row gives what arrived.
	const std::string line = total < 0 && file.bFailed
	                             ? FormatArrivedLine(file.Local.getString(), done)
	                             : FormatProgressLine(file.Local.getString(), file.Fraction, total);
	PrintText(line.c_str());
	WexfoldPlatform::SetCursor(4, row + 1);
	if (code == 2 && failure != nullptr)
	{
		// No "Finished." and no verdict: nothing whole arrived to judge.
		WexfoldPlatform::SetAttributes(GetVerdictAttributes(EPatchVerdict_Failed, kept));
		PrintText(failure);
	}
	else
		PrintText(GetStatusText(code));
	// Codes 4 to 6 stored the verdict in earlier reports; only a final report without a failure
	// text shows it.
	if (code == 2 && failure == nullptr)
	{
		uint16_t attributes = GetVerdictAttributes(file.Verdict, kept);
		WexfoldPlatform::SetAttributes(attributes);
		switch (file.Verdict)
		{
		case EPatchVerdict_Unverified:
			PrintText(" No checksum provided. File integrity unverified.");
			break;
		case EPatchVerdict_Failed:
			PrintText(" Checksum failed.");
			// Missing bytes may explain the failed checksum, so 4096 done of 10000 adds the
			// remark.
			if (done < total)
			{
				// From a kept 0x07 the failed colour is 0x0C, and this turns it into 0x07.
				attributes = static_cast<uint16_t>((attributes & ~0x08) | 0x07); // normal white
				WexfoldPlatform::SetAttributes(attributes);
				PrintText(" File appears incomplete.");
			}
			break;
		case EPatchVerdict_Matched:
			PrintText(" Checksum matched.");
			break;
		default:
			PrintText(" File appears to be unchanged.");
			break;
		}
	}
	PrintText("\n");
	// Without this the verdict's colour would carry over into whatever is printed next.
	WexfoldPlatform::SetAttributes(kept);
}

void PrintSummaryRow(int32_t fileCount, const char* text)
{
	// One row stays empty below the files: with 3 files the last one ends on row 13 and the
	// summary is on row 15.
	const int row = 2 * fileCount + 9;
	WexfoldPlatform::BlankRows(row, 1);
	WexfoldPlatform::SetCursor(2, row);
	PrintText(text);
}

void StartActionRow(int32_t fileCount)
{
	// Two rows below the summary, so row 17 for 3 files.
	const int row = 2 * fileCount + 11;
	WexfoldPlatform::BlankRows(row, 1);
	WexfoldPlatform::SetCursor(0, row);
}
