#include "SpriteSheets.h"

#include <algorithm>
#include <cstring>

#include "ContentCanvas.h"
#include "PixelFont.h"

using namespace contentgen;

namespace
{

constexpr int Cell = 16;

constexpr Colour Hair{112, 52, 20, 255};
constexpr Colour Skin{248, 188, 140, 255};
constexpr Colour Eye{24, 16, 40, 255};
// The tunic is the figure's largest patch of one colour, a red no tile of the city and no other sprite
// uses: the picture shows master-palette colours only, and the crate takes the palette's oranges.
constexpr Colour Tunic{204, 82, 82, 255};
constexpr Colour Belt{88, 40, 8, 255};
constexpr Colour Trousers{40, 56, 136, 255};
constexpr Colour Boots{56, 32, 16, 255};

// How the limbs of one frame of the player stand.
struct Pose
{
	// Each leg's horizontal shift from its standing column and its lift (rows) off the ground.
	int FrontLegX, FrontLegLift, BackLegX, BackLegLift;
	// Whether the arms are raised (in the air) or hang at the sides swinging by armSwing columns.
	bool ArmsUp;
	int ArmSwing;
	// Rows the head and body sink onto bent legs (landing, crouching).
	int Drop = 0;
	// The eye looks up; seen from behind (climbing: hair over the head, one arm up, the other down).
	bool LookUp = false;
	bool Back = false;
	bool LeftArmUp = false;
};

// The player's figure facing right in the cell whose left edge is x0: hair and head on top, the tunic
// with its belt, trousers and boots on the cell's bottom row unless a leg is lifted.
void DrawFigure(Canvas& sheet, int x0, const Pose& pose)
{
	const int d = pose.Drop;
	// Head: hair over the crown and down the back, the face to the right (from behind: all hair).
	sheet.FillRect(x0 + 5, d, 6, 2, Hair);
	sheet.FillRect(x0 + 5, d + 2, 6, 4, pose.Back ? Hair : Skin);
	sheet.FillRect(x0 + 4, d + 1, 2, 4, Hair);
	if (!pose.Back)
		sheet.Set(x0 + (pose.LookUp ? 10 : 9), d + (pose.LookUp ? 2 : 3), Eye);
	// Arms behind the body, then the body over them.
	if (pose.Back)
	{
		sheet.FillRect(x0 + 3, d + (pose.LeftArmUp ? 0 : 7), 2, 4, Skin);
		sheet.FillRect(x0 + 11, d + (pose.LeftArmUp ? 7 : 0), 2, 4, Skin);
	}
	else if (pose.ArmsUp)
	{
		sheet.FillRect(x0 + 3, d + 3, 2, 4, Skin);
		sheet.FillRect(x0 + 11, d + 3, 2, 4, Skin);
	}
	else
	{
		sheet.FillRect(x0 + 3 - pose.ArmSwing, d + 7, 2, 4, Skin);
		sheet.FillRect(x0 + 11 + pose.ArmSwing, d + 7, 2, 4, Skin);
	}
	sheet.FillRect(x0 + 4, d + 6, 8, 5, Tunic);
	sheet.FillRect(x0 + 4, d + 10, 8, 1, Belt);
	// Legs: two columns of trousers and a boot each, the front one to the right; bent legs are shorter.
	const auto leg = [&](int x, int lift)
	{
		const int height = 4 - lift - d;
		if (height > 0)
			sheet.FillRect(x0 + x, 11 + d, 3, height, Trousers);
		sheet.FillRect(x0 + x, 15 - lift, 3 + (lift > 0 ? 0 : 1), 1, Boots);
	};
	leg(5 + pose.BackLegX, pose.BackLegLift);
	leg(8 + pose.FrontLegX, pose.FrontLegLift);
}

constexpr Colour Steel{200, 208, 224, 255};
constexpr Colour Hilt{136, 96, 32, 255};

// The figure standing in the cell at (x0, y0) of a row below the first: drawn on the first row's
// shapes, then moved down by copying row by row.
void DrawStandingAt(Canvas& sheet, int x0, int y0, bool crouched)
{
	Canvas figure(Cell, Cell);
	DrawFigure(figure, 0, Pose{0, 0, 0, 0, false, 0});
	const int drop = crouched ? 4 : 0;
	for (int y = 0; y + drop < Cell; ++y)
		for (int x = 0; x < Cell; ++x)
		{
			// A crouch folds the legs: the rows above the knees move down, the boots stay.
			const int from = crouched && y + drop >= 11 ? (y + drop >= 15 ? 15 : 11 + (y + drop - 11) / 2) : y;
			const Colour c = figure.Get(x, from);
			if (c.A != 0)
				sheet.Set(x0 + x, y0 + y + drop, c);
		}
}

// The attacks and throws facing right, on the row at y0: the wind-up (arm and blade raised behind),
// the slash (arm and blade straight ahead), the throw (arm forward and up, the hand open) and the
// crouched slash (the figure folded, the blade low).
void DrawAttackRow(Canvas& sheet, int y0)
{
	DrawStandingAt(sheet, 0, y0, false);
	sheet.FillRect(1, y0 + 2, 2, 5, Skin);
	sheet.FillRect(1, y0 + 0, 1, 3, Steel);
	sheet.Set(2, y0 + 3, Hilt);

	DrawStandingAt(sheet, Cell, y0, false);
	sheet.FillRect(Cell + 11, y0 + 7, 3, 2, Skin);
	sheet.Set(Cell + 14, y0 + 7, Hilt);
	sheet.FillRect(Cell + 15, y0 + 7, 1, 2, Steel);

	DrawStandingAt(sheet, 2 * Cell, y0, false);
	sheet.FillRect(2 * Cell + 11, y0 + 4, 2, 3, Skin);
	sheet.FillRect(2 * Cell + 13, y0 + 3, 2, 2, Skin);

	DrawStandingAt(sheet, 3 * Cell, y0, true);
	sheet.FillRect(3 * Cell + 11, y0 + 11, 3, 2, Skin);
	sheet.Set(3 * Cell + 14, y0 + 11, Hilt);
	sheet.FillRect(3 * Cell + 15, y0 + 11, 1, 2, Steel);
}

// The items' sprites, 64 x 32 in 16 x 16 cells. The first row: the bomb (a black ball in a pale rim,
// with a lit fuse), the blast (a yellow and red starburst), the boomerang and the knife; the second: the
// axe and the spin disc, then two empty cells. A secondary weapon shows one picture thrown and lying on
// the floor. The bomb's black and its rim lie at the two ends of the brightness scale, so one of them
// stands out against every colour a room is drawn in, dark or light, whatever its hue; each weapon, in
// the same way, shows pale steel or wood inside a black outline.
bool WriteItemsSheet(const std::string& path)
{
	const Colour rim{248, 240, 224, 255};
	const Colour shell{16, 16, 16, 255};
	const Colour shine{248, 248, 248, 255};
	const Colour fuse{160, 128, 88, 255};
	const Colour spark{252, 224, 64, 255};
	const Colour flame{232, 72, 32, 255};
	// The weapons' colours, cells of the master palette: steel and its shade, the pale wood of the
	// boomerang and its shade, the dark wood of a grip or a haft, light and dark brass, a blue hub.
	const Colour edge{250, 250, 250, 255};
	const Colour steel{190, 190, 190, 255};
	const Colour paleWood{255, 217, 178, 255};
	const Colour wood{204, 143, 82, 255};
	const Colour darkWood{140, 84, 28, 255};
	const Colour brass{255, 255, 178, 255};
	const Colour darkBrass{204, 204, 82, 255};
	const Colour hub{82, 82, 204, 255};
	Canvas sheet(4 * Cell, 2 * Cell);
	// The ball's rows 5 to 14, each 2 x half wide about x 8; the black fills the rows one pixel in from
	// the rim: a row's black is as wide as the narrowest of it and its neighbours, less one pixel a side.
	const auto half = [](int y) { return y < 0 || y > 9 ? 0 : (y < 5 ? 2 + y : 11 - y); };
	for (int y = 0; y < 10; ++y)
	{
		sheet.FillRect(8 - half(y), 5 + y, 2 * half(y), 1, rim);
		const int inner = std::min({half(y - 1), half(y), half(y + 1)}) - 1;
		if (inner > 0)
			sheet.FillRect(8 - inner, 5 + y, 2 * inner, 1, shell);
	}
	sheet.FillRect(6, 8, 2, 2, shine);
	sheet.FillRect(8, 2, 1, 3, fuse);
	sheet.Set(9, 1, spark);
	for (int i = 0; i < Cell; ++i)
	{
		sheet.Set(Cell + i, i, flame);
		sheet.Set(Cell + Cell - 1 - i, i, flame);
		sheet.Set(Cell + i, 7, spark);
		sheet.Set(Cell + 7, i, spark);
	}
	sheet.FillRect(Cell + 5, 5, 6, 6, spark);

	// The boomerang: two arms of pale wood meeting at a rounded elbow at the top, spread wide and reaching
	// down to either side, each shaded along its underside.
	Sprite boomerang(sheet, 2 * Cell, 0, Cell, Cell);
	for (int i = 0; i < 7; ++i)
	{
		const int top = 5 + (2 * i + 1) / 3;
		boomerang.Rect(7 - i, top, 1, 2, paleWood);
		boomerang.Rect(8 + i, top, 1, 2, paleWood);
		boomerang.Rect(7 - i, top + 2, 1, 1, wood);
		boomerang.Rect(8 + i, top + 2, 1, 1, wood);
	}
	boomerang.Rect(7, 4, 2, 1, paleWood);
	boomerang.Rect(6, 8, 4, 1, wood);
	boomerang.Dot(1, 11, Clear);
	boomerang.Dot(14, 11, Clear);
	boomerang.Outline(shell);

	// The knife, point up and to the right: a broad steel blade with a bright edge along its lower side,
	// narrowing to the point, a brass guard across it, a dark wooden grip and a brass pommel.
	Sprite knife(sheet, 3 * Cell, 0, Cell, Cell);
	for (int t = 1; t <= 6; ++t)
	{
		knife.Dot(6 + t, 8 - t, steel);
		knife.Rect(7 + t, 8 - t, t < 6 ? 2 : 1, 1, edge);
	}
	knife.Dot(14, 1, edge);
	for (int k = 0; k < 5; ++k)
		knife.Dot(4 + k, 6 + k, brass);
	for (int t = 0; t < 3; ++t)
		knife.Rect(3 + t, 12 - t, 2, 1, darkWood);
	knife.Rect(1, 13, 2, 2, brass);
	knife.Outline(shell);

	// The axe: a steel head, a half disc with a bright edge round its rim, on a slanted dark wooden haft.
	Sprite axe(sheet, 0, Cell, Cell, Cell);
	axe.Disc(8.5f, 6.0f, 5.5f, edge);
	axe.Disc(8.5f, 6.0f, 4.0f, steel);
	axe.Rect(0, 0, 7, Cell, Clear);
	axe.Rect(5, 4, 2, 4, steel);
	for (int i = 0; i < 12; ++i)
		axe.Rect(3 + i / 2, 14 - i, 2, 1, darkWood);
	axe.Outline(shell);

	// The spin disc: a steel ring with a bright rim, notched in four places, round a brass plate and a
	// blue hub.
	Sprite disc(sheet, Cell, Cell, Cell, Cell);
	disc.Disc(8.0f, 8.0f, 6.5f, edge);
	disc.Disc(8.0f, 8.0f, 5.0f, steel);
	disc.Disc(8.0f, 8.0f, 3.5f, darkBrass);
	disc.Disc(8.0f, 8.0f, 1.5f, hub);
	disc.Rect(7, 1, 2, 3, Clear);
	disc.Rect(7, 12, 2, 3, Clear);
	disc.Rect(1, 7, 3, 2, Clear);
	disc.Rect(12, 7, 3, 2, Clear);
	disc.Outline(shell);
	return WriteDDS(path, sheet);
}

// The overworld walker seen from above, 64 x 16: facing north, south, east and west, one cell each: a
// round head of hair over the tunic's shoulders, the face showing on the side it faces.
bool WriteMapfarerSheet(const std::string& path)
{
	Canvas sheet(4 * Cell, Cell);
	for (int i = 0; i < 4; ++i)
	{
		const int x0 = i * Cell;
		sheet.FillRect(x0 + 3, 7, 10, 6, Tunic);
		sheet.FillRect(x0 + 3, 12, 10, 1, Belt);
		sheet.FillRect(x0 + 4, 2, 8, 7, Hair);
	}
	// South: the face below the hair; east and west: the face on that side.
	sheet.FillRect(Cell + 5, 5, 6, 4, Skin);
	sheet.Set(Cell + 6, 6, Eye);
	sheet.Set(Cell + 9, 6, Eye);
	sheet.FillRect(2 * Cell + 8, 4, 4, 4, Skin);
	sheet.Set(2 * Cell + 10, 5, Eye);
	sheet.FillRect(3 * Cell + 4, 4, 4, 4, Skin);
	sheet.Set(3 * Cell + 5, 5, Eye);
	return WriteDDS(path, sheet);
}

// The player's sheet with the hair, tunic and trousers in the colours given (the playable characters
// share the figure and differ in their clothes).
bool WritePlayerSheet(const std::string& path, Colour hair = Hair, Colour tunic = Tunic, Colour trousers = Trousers)
{
	static const Pose poses[] = {
	    {0, 0, 0, 0, false, 0},                        // standing
	    {1, 0, -1, 1, false, 1},                       // walk: stride, back foot lifting
	    {0, 1, 0, 0, false, 0},                        // walk: passing, front foot up
	    {-1, 1, 1, 0, false, -1},                      // walk: stride the other way
	    {0, 0, 0, 1, false, 0},                        // walk: passing, back foot up
	    {1, 2, -1, 1, true, 0},                        // rising, arms up, knees drawn
	    {1, 1, -1, 0, false, 1},                       // falling, arms out
	    {1, 0, -1, 0, false, 1, 2},                    // landing: knees giving
	    {1, 0, -1, 0, false, 0, 4},                    // crouching
	    {0, 0, 0, 0, false, 0, 0, true},               // looking up
	    {0, 0, 0, 1, false, 0, 0, false, true, true},  // climbing: left hand up
	    {0, 1, 0, 0, false, 0, 0, false, true, false}, // climbing: right hand up
	};
	// Sixteen cells wide and four rows: a texture's sides are powers of two. The movement on the first
	// row (the cells after the poses stay empty), the attacks and throws on the third.
	Canvas sheet(16 * Cell, 4 * Cell);
	for (size_t i = 0; i < sizeof poses / sizeof poses[0]; ++i)
		DrawFigure(sheet, static_cast<int>(i) * Cell, poses[i]);
	DrawAttackRow(sheet, 2 * Cell);
	const auto same = [](Colour a, Colour b) { return a.R == b.R && a.G == b.G && a.B == b.B && a.A == b.A; };
	for (int y = 0; y < sheet.Height; ++y)
		for (int x = 0; x < sheet.Width; ++x)
		{
			const Colour c = sheet.Get(x, y);
			if (same(c, Hair))
				sheet.Set(x, y, hair);
			else if (same(c, Tunic))
				sheet.Set(x, y, tunic);
			else if (same(c, Trousers))
				sheet.Set(x, y, trousers);
		}
	return WriteDDS(path, sheet);
}

// A wooden crate: a dark frame, planks across and a brace from corner to corner.
bool WriteCrateSheet(const std::string& path)
{
	const Colour frame{92, 52, 20, 255};
	const Colour plank{184, 120, 56, 255};
	const Colour seam{136, 84, 36, 255};
	Canvas sheet(Cell, Cell);
	sheet.FillRect(0, 0, Cell, Cell, frame);
	sheet.FillRect(2, 2, Cell - 4, Cell - 4, plank);
	for (int y = 5; y < Cell - 2; y += 4)
		sheet.FillRect(2, y, Cell - 4, 1, seam);
	for (int i = 2; i < Cell - 2; ++i)
	{
		sheet.Set(i, i, frame);
		sheet.Set(i + 1 < Cell - 2 ? i + 1 : i, i, frame);
	}
	return WriteDDS(path, sheet);
}

// The world objects, 64 x 16: the secret (a gem in a dark niche) and the pop block (riveted stone) in
// the first two 16 x 16 cells, the elevator's 32 x 8 platform top right and the caller's 16 x 8 pad
// below its left half.
bool WriteWorldObjectsSheet(const std::string& path)
{
	const Colour niche{32, 24, 56, 255};
	const Colour gem{80, 208, 232, 255};
	const Colour glint{232, 248, 248, 255};
	const Colour stone{152, 152, 168, 255};
	const Colour mortar{88, 88, 104, 255};
	const Colour rivet{216, 216, 224, 255};
	const Colour steel{96, 112, 128, 255};
	const Colour rail{200, 168, 40, 255};
	const Colour pad{56, 136, 72, 255};
	Canvas sheet(4 * Cell, Cell);
	// Secret: the niche, a diamond-shaped gem and its glint.
	sheet.FillRect(1, 1, Cell - 2, Cell - 2, niche);
	for (int row = 0; row < 8; ++row)
	{
		const int half = row < 4 ? row + 1 : 8 - row;
		sheet.FillRect(8 - half, 4 + row, 2 * half, 1, gem);
	}
	sheet.Set(6, 6, glint);
	// Pop block: stone with a mortar border and four rivets.
	sheet.FillRect(Cell, 0, Cell, Cell, mortar);
	sheet.FillRect(Cell + 1, 1, Cell - 2, Cell - 2, stone);
	for (const int x : {3, 12})
		for (const int y : {3, 12})
			sheet.Set(Cell + x, y, rivet);
	// Elevator: a steel deck with a yellow rail along its top.
	sheet.FillRect(2 * Cell, 0, 2 * Cell, 8, steel);
	sheet.FillRect(2 * Cell, 0, 2 * Cell, 2, rail);
	// Caller: a green pad on a steel base.
	sheet.FillRect(2 * Cell, 8, Cell, 8, steel);
	sheet.FillRect(2 * Cell + 2, 8, Cell - 4, 3, pad);
	return WriteDDS(path, sheet);
}

// The doors, 64 x 32: three doors of 16 x 32 side by side, wood, brass and iron (the last cell stays
// empty). Each is an arched frame around its leaf, with planks or bands and a handle on the right.
bool WriteDoorSheet(const std::string& path)
{
	const Colour frame{56, 40, 32, 255};
	const Colour handle{232, 200, 72, 255};
	const struct
	{
		Colour Leaf, Band;
	} doors[3] = {
	    {{168, 104, 48, 255}, {120, 72, 32, 255}},  // wood
	    {{216, 168, 64, 255}, {160, 112, 32, 255}}, // brass
	    {{120, 128, 144, 255}, {72, 80, 96, 255}},  // iron
	};
	Canvas sheet(4 * Cell, 2 * Cell);
	for (int i = 0; i < 3; ++i)
	{
		const int x0 = i * Cell;
		// The frame, its arch cut at the top corners, and the leaf inside it.
		sheet.FillRect(x0 + 1, 2, Cell - 2, 2 * Cell - 2, frame);
		sheet.FillRect(x0 + 3, 0, Cell - 6, 2, frame);
		sheet.FillRect(x0 + 3, 4, Cell - 6, 2 * Cell - 4, doors[i].Leaf);
		sheet.FillRect(x0 + 5, 2, Cell - 10, 2, doors[i].Leaf);
		for (int y = 9; y < 2 * Cell; y += 8)
			sheet.FillRect(x0 + 3, y, Cell - 6, 1, doors[i].Band);
		sheet.FillRect(x0 + Cell - 6, 17, 2, 2, handle);
	}
	return WriteDDS(path, sheet);
}

} // namespace

// The title's logo, 128 x 32: the game's name in two lines of the pixel font drawn at twice its size,
// gold with a dark outline, "VARNHOLT" above "SELVANE".
bool WriteLogoSheet(const std::string& path)
{
	const Colour gold{248, 200, 64, 255};
	const Colour shade{200, 120, 24, 255};
	const Colour outline{40, 16, 8, 255};
	Canvas sheet(128, 32);
	const auto line = [&](const char* text, int y0, bool fill)
	{
		const int length = static_cast<int>(std::strlen(text));
		const int x0 = (128 - length * 12 + 2) / 2;
		for (int i = 0; i < length; ++i)
		{
			const uint8_t* rows = pixelfont::Rows(static_cast<unsigned char>(text[i]));
			for (int row = 0; row < pixelfont::GlyphHeight; ++row)
				for (int col = 0; col < pixelfont::GlyphWidth; ++col)
				{
					if ((rows[row] & (0x10 >> col)) == 0)
						continue;
					const int x = x0 + i * 12 + col * 2, y = y0 + row * 2;
					if (fill)
					{
						const Colour c = row < 4 ? gold : shade;
						sheet.FillRect(x, y, 2, 2, c);
					}
					else
						sheet.FillRect(x - 1, y - 1, 4, 4, outline);
				}
		}
	};
	line("VARNHOLT", 1, false);
	line("SELVANE", 17, false);
	line("VARNHOLT", 1, true);
	line("SELVANE", 17, true);
	return WriteDDS(path, sheet);
}

// The save screen's slot frame, 32 x 32: a stone ring on which the slot's character stands.
bool WriteSlotFrameSheet(const std::string& path)
{
	const Colour rim{120, 120, 136, 255};
	const Colour inner{56, 56, 72, 255};
	Canvas sheet(32, 32);
	sheet.Circle(16.0f, 16.0f, 15.0f, 12.0f, rim);
	sheet.Circle(16.0f, 16.0f, 12.0f, 10.0f, inner);
	return WriteDDS(path, sheet);
}

bool WriteSpriteSheets(const std::string& folder)
{
	const bool player = WritePlayerSheet(folder + "/vireo_sheet.dds");
	// The three other playable characters: Starling in green, Grackle in black and purple, Thrush in brown.
	const bool starling =
	    WritePlayerSheet(folder + "/starling_sheet.dds", {232, 200, 80, 255}, {56, 152, 72, 255}, {88, 64, 40, 255});
	const bool grackle =
	    WritePlayerSheet(folder + "/grackle_sheet.dds", {24, 24, 40, 255}, {104, 56, 152, 255}, {32, 32, 48, 255});
	const bool thrush =
	    WritePlayerSheet(folder + "/thrush_sheet.dds", {160, 96, 48, 255}, {176, 128, 72, 255}, {96, 72, 56, 255});
	const bool crate = WriteCrateSheet(folder + "/crate_sheet.dds");
	const bool objects = WriteWorldObjectsSheet(folder + "/worldobjects_sheet.dds");
	const bool doors = WriteDoorSheet(folder + "/door_sheet.dds");
	const bool items = WriteItemsSheet(folder + "/items_sheet.dds");
	const bool mapfarer = WriteMapfarerSheet(folder + "/mapfarer_sheet.dds");
	const bool logo = WriteLogoSheet(folder + "/logo_sheet.dds");
	const bool slot = WriteSlotFrameSheet(folder + "/threeslot_sheet.dds");
	return player && starling && grackle && thrush && crate && objects && doors && items && mapfarer && logo && slot;
}
