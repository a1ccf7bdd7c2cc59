#include "CharacterSheets.h"

#include "ContentCanvas.h"

using namespace contentgen;

namespace
{

// Cells of the master palette by hue and row (row 0 darkest). The television shows each colour as
// its nearest cell, so the characters take the cells themselves. The player's red tunic (red, row 2)
// is left out: the key checks find the player by that red alone. Violet and blue of row 2 and cyan of
// row 2 are left out too: they read as Grackle's tunic and as the revealed secret's gem.
constexpr Colour Navy{12, 20, 32, 255};
constexpr Colour Grey0{72, 72, 72, 255};
constexpr Colour Grey1{128, 128, 128, 255};
constexpr Colour Grey2{190, 190, 190, 255};
constexpr Colour Snow{250, 250, 250, 255};
constexpr Colour Azure0{11, 44, 76, 255};
constexpr Colour Azure1{28, 84, 140, 255};
constexpr Colour Azure2{82, 143, 204, 255};
constexpr Colour Azure3{178, 217, 255, 255};
constexpr Colour Violet0{44, 11, 76, 255};
constexpr Colour Violet3{217, 178, 255, 255};
constexpr Colour Rose1{140, 28, 84, 255};
constexpr Colour Rose2{204, 82, 143, 255};
constexpr Colour Rose3{255, 178, 217, 255};
constexpr Colour Red0{76, 11, 11, 255};
constexpr Colour Red1{140, 28, 28, 255};
constexpr Colour Orange0{76, 44, 11, 255};
constexpr Colour Orange1{140, 84, 28, 255};
constexpr Colour Orange2{204, 143, 82, 255};
constexpr Colour Yellow1{140, 140, 28, 255};
constexpr Colour Yellow2{204, 204, 82, 255};
constexpr Colour Yellow3{255, 255, 178, 255};
constexpr Colour Olive1{84, 140, 28, 255};
constexpr Colour Olive2{143, 204, 82, 255};
constexpr Colour Green0{11, 76, 11, 255};
constexpr Colour Green1{28, 140, 28, 255};
constexpr Colour Green2{82, 204, 82, 255};
constexpr Colour Spring0{11, 76, 44, 255};
constexpr Colour Spring1{28, 140, 84, 255};

// ---- Townsfolk: 12 x 16 figures facing right ----

// What a figure wears. A robe covers the legs down to the boots.
struct Outfit
{
	Colour Hair, Skin, Top, Bottom, Boots;
	bool Robe = false;
};

// The figure every townsperson shares: the head on rows 2 to 6 (hair over the crown and the back, the
// face to the right), the body on rows 7 to 11 with the arms at its sides, the legs below and the boots
// on row 14, the outline's row 15 the box's lower edge. stride spreads the legs (a walking frame).
void DrawFolk(Sprite& s, const Outfit& o, bool stride = false)
{
	s.Rect(4, 2, 5, 5, o.Skin);
	s.Rect(4, 2, 5, 2, o.Hair);
	s.Rect(4, 2, 2, 4, o.Hair);
	s.Dot(7, 4, Navy);
	s.Rect(2, 7, 2, 4, o.Top);
	s.Rect(8, 7, 2, 4, o.Top);
	s.Rect(4, 7, 4, 5, o.Top);
	s.Dot(2, 11, o.Skin);
	s.Dot(9, 11, o.Skin);
	if (o.Robe)
	{
		s.Rect(3, 12, 6, 2, o.Bottom);
		s.Rect(3, 14, 2, 1, o.Boots);
		s.Rect(7, 14, 2, 1, o.Boots);
		return;
	}
	const int back = stride ? 3 : 4, front = stride ? 7 : 6;
	s.Rect(back, 12, 2, 2, o.Bottom);
	s.Rect(front, 12, 2, 2, o.Bottom);
	s.Rect(back, 14, 2, 1, o.Boots);
	s.Rect(front, 14, 3, 1, o.Boots);
}

void Innkeeper(Sprite& s)
{
	DrawFolk(s, {Orange0, Orange2, Orange1, Orange0, Navy});
	s.Rect(5, 2, 3, 1, Orange2); // a bald crown
	s.Rect(7, 6, 2, 1, Orange0); // moustache
	s.Rect(4, 8, 4, 6, Snow);    // apron
}

void PedlarKeeper(Sprite& s)
{
	DrawFolk(s, {Orange0, Orange2, Yellow1, Orange0, Navy});
	s.Rect(1, 5, 3, 7, Orange1); // the pack on the back, strapped
	s.Rect(1, 7, 3, 1, Orange0);
	s.Rect(3, 1, 7, 1, Green1); // a green hat with a brim
	s.Rect(4, 0, 5, 1, Green1);
	s.Rect(3, 2, 7, 1, Green0);
}

void TinkerKeeper(Sprite& s)
{
	DrawFolk(s, {Orange0, Orange2, Grey1, Grey1, Navy});
	s.Rect(4, 3, 5, 1, Yellow2); // goggles pushed up on the brow
	s.Dot(7, 3, Azure3);
	s.Rect(5, 7, 2, 1, Azure1); // shirt collar under the overalls
	s.Rect(10, 9, 1, 3, Grey2); // a wrench in the hand
	s.Rect(10, 8, 2, 1, Grey2);
}

void SeekerArchivist(Sprite& s)
{
	Outfit o{Grey2, Orange2, Spring1, Spring1, Navy, true};
	DrawFolk(s, o);
	s.Rect(3, 1, 6, 2, Spring0); // hood
	s.Rect(3, 1, 2, 6, Spring0);
	s.Rect(4, 10, 5, 1, Spring0); // sash
	s.Rect(8, 8, 3, 3, Rose1);    // a book held open
	s.Dot(9, 8, Snow);
}

void VanguardQuartermaster(Sprite& s)
{
	DrawFolk(s, {Orange0, Orange2, Azure1, Grey0, Navy});
	s.Rect(4, 1, 5, 2, Grey2); // steel cap
	s.Rect(4, 3, 6, 1, Grey1);
	s.Rect(4, 11, 4, 1, Yellow2); // belt
	s.Rect(5, 8, 2, 2, Yellow2);  // the company's badge
	s.Rect(7, 6, 2, 1, Orange0);
}

void HedgeWitch(Sprite& s)
{
	Outfit o{Grey2, Orange2, Rose1, Rose1, Orange0, true};
	DrawFolk(s, o);
	s.Rect(4, 5, 1, 4, Grey2);  // long grey hair
	s.Rect(2, 2, 9, 1, Green0); // the pointed hat's brim and cone
	s.Rect(4, 1, 4, 1, Green1);
	s.Rect(5, 0, 2, 1, Green1);
	s.Rect(2, 7, 8, 1, Green1);    // a shawl
	s.Rect(10, 4, 1, 11, Orange1); // a crooked staff
	s.Dot(11, 4, Olive2);
}

void OldFerrant(Sprite& s)
{
	Outfit o{Snow, Orange2, Grey1, Grey1, Orange0, true};
	DrawFolk(s, o);
	s.Rect(6, 6, 3, 3, Snow); // the long white beard
	s.Dot(7, 9, Snow);
	s.Rect(10, 3, 1, 12, Orange1); // a walking stick
}

void PilgrimRusk(Sprite& s)
{
	DrawFolk(s, {Orange0, Orange2, Olive1, Orange0, Navy});
	s.Rect(2, 2, 9, 1, Yellow1); // a wide straw hat
	s.Rect(4, 1, 5, 1, Yellow1);
	s.Rect(2, 7, 3, 5, Olive1); // the travelling cloak falling behind
	s.Rect(1, 8, 1, 4, Olive1);
	s.Rect(10, 1, 1, 14, Orange1); // the pilgrim's staff, a shell at its head
	s.Rect(10, 0, 2, 2, Rose3);
}

void TessalyClerk(Sprite& s)
{
	Outfit o{Yellow2, Orange2, Azure2, Azure2, Navy, true};
	DrawFolk(s, o);
	s.Rect(2, 2, 2, 2, Yellow2); // hair up in a bun
	s.Rect(7, 4, 2, 1, Snow);    // spectacles
	s.Dot(7, 4, Navy);
	s.Rect(4, 7, 4, 1, Snow);  // a white collar
	s.Rect(10, 8, 1, 3, Snow); // a quill
	s.Dot(11, 7, Snow);
}

void WardenOsk(Sprite& s)
{
	Outfit o{Grey2, Orange2, Orange1, Orange1, Navy, true};
	DrawFolk(s, o);
	s.Rect(3, 1, 7, 2, Orange0); // a leather cap with a peak
	s.Rect(9, 3, 2, 1, Orange0);
	s.Rect(6, 6, 3, 1, Grey2);    // grey beard
	s.Rect(4, 10, 4, 1, Yellow2); // belt and buckle
	s.Rect(10, 2, 1, 13, Grey0);  // the warden's pike
	s.Rect(10, 0, 1, 2, Grey2);
}

void LastWarden(Sprite& s)
{
	DrawFolk(s, {Grey2, Grey2, Grey2, Grey1, Grey0});
	s.Rect(5, 4, 4, 1, Navy); // the helmet's visor slit
	s.Rect(4, 5, 5, 2, Grey1);
	s.Rect(5, 0, 3, 2, Rose2); // a plume
	s.Rect(4, 1, 1, 1, Rose2);
	s.Rect(4, 8, 3, 1, Yellow2); // gilt edge of the breastplate
	s.Rect(8, 7, 3, 6, Azure1);  // the shield with its emblem
	s.Rect(9, 9, 1, 2, Yellow2);
}

// The hooded scout: a dark cloak, a face in shadow with yellow eyes, a knife held ahead.
void SeekerLookout(Sprite& s, bool stride)
{
	DrawFolk(s, {Spring0, Navy, Green1, Green0, Navy}, stride);
	s.Rect(3, 1, 6, 2, Green0); // hood
	s.Rect(3, 1, 2, 6, Green0);
	s.Rect(7, 4, 2, 1, Yellow3);
	s.Rect(5, 4, 1, 1, Yellow3);
	s.Rect(1, 7, 2, 5, Green0); // cloak behind
	s.Rect(10, 9, 2, 1, Grey2); // knife
}

// The armoured sentry: a full helmet, a blue tabard over mail, a spear upright.
void VanguardSentry(Sprite& s, bool stride)
{
	DrawFolk(s, {Grey2, Grey1, Grey1, Grey0, Navy}, stride);
	s.Rect(4, 1, 5, 3, Grey2); // helmet with a nose guard
	s.Rect(4, 4, 5, 1, Navy);
	s.Dot(7, 5, Grey2);
	s.Rect(4, 8, 4, 4, Azure1); // tabard with a gold stripe
	s.Rect(5, 8, 1, 4, Yellow2);
	s.Rect(10, 1, 1, 14, Orange1); // spear
	s.Rect(10, 0, 1, 1, Snow);
	s.Rect(9, 1, 3, 1, Grey2);
}

bool WriteTownsfolkSheet(const std::string& path)
{
	Canvas sheet(256, 16);
	const auto cell = [&](int i) { return Sprite(sheet, i * 16, 0, 12, 16); };
	void (*const folk[])(Sprite&) = {Innkeeper,  PedlarKeeper, TinkerKeeper, SeekerArchivist, VanguardQuartermaster,
	                                 HedgeWitch, OldFerrant,   PilgrimRusk,  TessalyClerk,    WardenOsk,
	                                 LastWarden};
	int i = 0;
	for (auto draw : folk)
	{
		Sprite s = cell(i++);
		draw(s);
		s.Outline(Navy);
	}
	for (const bool stride : {false, true})
	{
		Sprite s = cell(i++);
		SeekerLookout(s, stride);
		s.Outline(Navy);
	}
	for (const bool stride : {false, true})
	{
		Sprite s = cell(i++);
		VanguardSentry(s, stride);
		s.Outline(Navy);
	}
	return WriteDDS(path, sheet);
}

// ---- Creatures, chests and the bullet: 16 x 16 cells ----

// A grey rat with a pink nose, ear and tail; 12 x 10.
void GutterRat(Sprite& s, int frame)
{
	s.Rect(4, 3, 4, 1, Grey1);
	s.Rect(3, 4, 6, 4, Grey1);
	s.Rect(8, 4, 2, 3, Grey1);
	s.Rect(4, 7, 4, 1, Grey2);
	s.Dot(10, 5, Rose2);
	s.Rect(8, 2, 2, 2, Grey1);
	s.Dot(8, 3, Rose2);
	s.Dot(9, 4, Navy);
	s.Dot(2, 6, Rose2);
	s.Dot(1, 5, Rose2);
	s.Dot(1, 4 - frame, Rose2);
	s.Dot(frame ? 5 : 4, 8, Grey0);
	s.Dot(frame ? 7 : 8, 8, Grey0);
	s.Outline(Navy);
}

// A green crawler under a dome of brambles, thorns standing up along its back; 14 x 10.
void BrambleCrawler(Sprite& s, int frame)
{
	s.Rect(4, 3, 6, 1, Green1);
	s.Rect(3, 4, 8, 1, Green1);
	s.Rect(2, 5, 10, 3, Green1);
	s.Rect(10, 5, 2, 2, Olive1); // the head, with an amber eye
	s.Dot(11, 5, Yellow3);
	for (const int x : {3, 6, 9})
		s.Dot(x + 1, 6, Green2);
	for (const int x : {4, 7})
	{
		s.Dot(x, 2, Orange1);
		s.Dot(x, 1, Orange2);
	}
	s.Dot(10, 3, Orange2);
	s.Dot(1, 5, Orange2);
	for (const int x : {3, 6, 9})
		s.Dot(x + frame, 8, Orange0);
	s.Outline(Navy);
}

// A round seed pod on a short root, split by a dark mouth on either side, bristles all over it; 12 x 12.
// The second frame opens both mouths.
void BristlePod(Sprite& s, int frame)
{
	s.Rect(5, 9, 2, 3, Olive1); // the root
	s.Disc(6.0f, 5.5f, 5.0f, Spring1);
	s.Disc(6.0f, 5.5f, 2.5f, Olive2);
	const int open = frame ? 1 : 0;
	s.Rect(0, 5 - open, 3, 1 + 2 * open, Navy);
	s.Rect(9, 5 - open, 3, 1 + 2 * open, Navy);
	for (const int x : {3, 6, 9})
		s.Dot(x, 1, Yellow2);
	s.Dot(2, 8, Yellow2);
	s.Dot(9, 8, Yellow2);
	s.Outline(Navy);
}

// A low beetle under a ridged iron shell, a pale eye under its rim; 14 x 10. The second frame lifts the
// shell's edge and steps.
void IronbackBeetle(Sprite& s, int frame)
{
	const int lift = frame ? 1 : 0;
	s.Rect(4, 2 - lift, 6, 1, Grey1);
	s.Rect(2, 3 - lift, 10, 1, Grey1);
	s.Rect(1, 4 - lift, 12, 3, Grey1);
	for (const int x : {4, 7, 10})
		s.Rect(x, 3 - lift, 1, 4, Grey2);
	s.Rect(1, 7 - lift, 12, 1, Grey0);
	s.Rect(11, 6, 3, 2, Violet0); // the head under the rim
	s.Dot(12, 6, Azure3);
	for (const int x : {3, 6, 9})
		s.Dot(x + frame, 8, Grey0);
	s.Outline(Navy);
}

// A small standing stone, rounded on top, three tally notches cut in its face; 8 x 12.
void TallyStone(Sprite& s)
{
	s.Rect(2, 0, 4, 1, Grey1);
	s.Rect(1, 1, 6, 11, Grey1);
	s.Rect(5, 2, 1, 9, Grey0);
	for (const int y : {3, 5, 7})
		s.Rect(2, y, 3, 1, Azure3);
	s.Outline(Navy);
}

// A tied sack of coins, a coin showing at its neck; 10 x 8.
void BuriedCache(Sprite& s)
{
	s.Rect(4, 0, 2, 1, Orange1);
	s.Rect(3, 1, 4, 1, Orange0);
	s.Rect(1, 2, 8, 6, Orange1);
	s.Rect(2, 3, 2, 2, Orange2);
	s.Dot(5, 1, Yellow2);
	s.Outline(Navy);
}

// A round-backed mite, an amber eye at its head, three legs gripping its surface; 10 x 10. side 0 clings
// to a floor (legs down, head right); 1, 2 and 3 are that picture turned a quarter, a half and three
// quarters of a turn clockwise (legs left, up and right), as it crawls clockwise round a block.
void LedgeMite(Sprite& s, int side)
{
	const auto put = [&](int x, int y, Colour c)
	{
		const int turned[4][2] = {{x, y}, {9 - y, x}, {9 - x, 9 - y}, {y, 9 - x}};
		s.Dot(turned[side][0], turned[side][1], c);
	};
	for (int x = 3; x <= 6; ++x)
		put(x, 2, Spring1);
	for (int x = 2; x <= 7; ++x)
		put(x, 3, Spring1);
	for (int y = 4; y <= 7; ++y)
		for (int x = 1; x <= 8; ++x)
			put(x, y, y == 4 && (x == 3 || x == 6) ? Olive2 : Spring1);
	for (int y = 5; y <= 7; ++y)
		put(9, y, Spring0); // the head
	put(9, 5, Yellow3);
	for (const int x : {2, 4, 6})
	{
		put(x, 8, Spring0);
		put(x + 1, 9, Spring0);
	}
	s.Outline(Navy);
}

// A flame with two dark eyes, its tip flickering; 8 x 8.
void CinderWisp(Sprite& s, int frame)
{
	s.Dot(frame ? 3 : 4, 1, Orange2);
	s.Rect(3, 2, 2, 1, Orange2);
	s.Rect(2, 3, 4, 1, Orange2);
	s.Rect(1, 4, 6, 2, Orange2);
	s.Rect(2, 6, 4, 1, Orange2);
	s.Rect(2, 4, 4, 2, Yellow2);
	s.Rect(3, 3, 2, 1, Yellow2);
	s.Rect(3, 5, 2, 1, Yellow3);
	s.Dot(3, 4, Navy);
	s.Dot(5, 4, Navy);
	s.Outline(Red0);
}

// A pale moth with rose eye-spots on its wings, flapping; 10 x 10.
void GloamMoth(Sprite& s, int frame)
{
	s.Rect(4, 2, 2, 7, Orange1);
	s.Dot(3, 1, Grey2);
	s.Dot(6, 1, Grey2);
	if (frame == 0)
	{
		s.Rect(1, 2, 3, 4, Violet3);
		s.Rect(6, 2, 3, 4, Violet3);
		s.Rect(2, 6, 2, 2, Violet3);
		s.Rect(6, 6, 2, 2, Violet3);
		s.Dot(2, 3, Rose2);
		s.Dot(7, 3, Rose2);
	}
	else
	{
		s.Rect(2, 4, 2, 3, Violet3);
		s.Rect(6, 4, 2, 3, Violet3);
		s.Rect(1, 5, 1, 2, Violet3);
		s.Rect(8, 5, 1, 2, Violet3);
		s.Dot(2, 5, Rose2);
		s.Dot(7, 5, Rose2);
	}
	s.Outline(Violet0);
}

// An olive bird with a yellow beak, its wing up and then down; 12 x 8.
void Reedwing(Sprite& s, int frame)
{
	s.Rect(3, 3, 6, 3, Olive1);
	s.Rect(8, 2, 2, 3, Olive1);
	s.Dot(10, 3, Yellow2);
	s.Dot(9, 3, Navy);
	s.Rect(1, 3, 2, 2, Green1);
	s.Rect(4, 5, 4, 1, Yellow1);
	if (frame == 0)
		s.Rect(4, 1, 3, 2, Olive2);
	else
		s.Rect(4, 5, 3, 2, Olive2);
	s.Outline(Navy);
}

// A pale ghost in a hooded sheet holding a lit lantern ahead, its hem waving; 12 x 12.
void LamplighterShade(Sprite& s, int frame)
{
	s.Rect(3, 1, 4, 1, Azure3);
	s.Rect(2, 2, 6, 8, Azure3);
	for (int x = 2 + frame; x < 8; x += 2)
		s.Dot(x, 10, Azure3);
	s.Dot(5, 4, Navy);
	s.Dot(7, 4, Navy);
	s.Dot(6, 6, Navy);
	s.Rect(8, 6, 1, 1, Azure3);
	s.Rect(9, 5, 2, 1, Orange1);
	s.Rect(9, 6, 2, 3, Yellow2);
	s.Dot(9, 7, Yellow3);
	s.Outline(Azure0);
}

// A chest 16 x 16: a domed lid over the body, two bands, a lock, on a plinth.
void Chest(Sprite& s, Colour body, Colour band, Colour lock)
{
	s.Rect(3, 3, 10, 1, body);
	s.Rect(2, 4, 12, 2, body);
	s.Rect(1, 6, 14, 8, body);
	s.Rect(1, 7, 14, 1, band);
	for (const int x : {3, 11})
		s.Rect(x, 3, 2, 11, band);
	s.Rect(1, 14, 14, 1, band);
	s.Rect(7, 6, 2, 3, lock);
	s.Dot(7, 8, Navy);
	s.Outline(Navy);
}

// The same chest opened: the lid thrown back behind it, the dark inside showing over the body.
void OpenChest(Sprite& s, Colour body, Colour band, Colour lock)
{
	s.Rect(2, 1, 12, 3, body);
	s.Rect(2, 2, 12, 1, band);
	s.Rect(7, 3, 2, 1, lock);
	s.Rect(1, 6, 14, 8, body);
	s.Rect(2, 6, 12, 2, Navy);
	for (const int x : {3, 11})
		s.Rect(x, 8, 2, 6, band);
	s.Rect(1, 14, 14, 1, band);
	s.Outline(Navy);
}

bool WriteCreaturesSheet(const std::string& path)
{
	Canvas sheet(256, 32);
	const struct
	{
		void (*Draw)(Sprite&, int);
		int W, H;
	} creatures[] = {
	    {GutterRat, 12, 10}, {BrambleCrawler, 14, 10}, {CinderWisp, 8, 8},
	    {GloamMoth, 10, 10}, {Reedwing, 12, 8},        {LamplighterShade, 12, 12},
	};
	int i = 0;
	for (const auto& c : creatures)
		for (int frame = 0; frame < 2; ++frame, ++i)
		{
			Sprite s(sheet, i * 16, 0, c.W, c.H);
			c.Draw(s, frame);
		}
	Sprite iron(sheet, 12 * 16, 0, 16, 16);
	Chest(iron, Grey1, Grey0, Grey2);
	Sprite gilded(sheet, 13 * 16, 0, 16, 16);
	Chest(gilded, Yellow2, Orange2, Snow);
	Sprite reward(sheet, 14 * 16, 0, 16, 16);
	Chest(reward, Rose1, Yellow2, Azure3);
	// Below each chest, on the second row, the chest opened.
	Sprite ironOpen(sheet, 12 * 16, 16, 16, 16);
	OpenChest(ironOpen, Grey1, Grey0, Grey2);
	Sprite gildedOpen(sheet, 13 * 16, 16, 16, 16);
	OpenChest(gildedOpen, Yellow2, Orange2, Snow);
	Sprite rewardOpen(sheet, 14 * 16, 16, 16, 16);
	OpenChest(rewardOpen, Rose1, Yellow2, Azure3);
	// The second row's first cells: two frames each of the Bristle Pod (12 x 12) and the Ironback Beetle
	// (14 x 10), then the Tally Stone (8 x 12), the Buried Cache (10 x 8) and the Ledge Mite clinging to
	// each of the four sides (10 x 10).
	for (int frame = 0; frame < 2; ++frame)
	{
		Sprite pod(sheet, frame * 16, 16, 12, 12);
		BristlePod(pod, frame);
		Sprite beetle(sheet, (2 + frame) * 16, 16, 14, 10);
		IronbackBeetle(beetle, frame);
	}
	Sprite stone(sheet, 4 * 16, 16, 8, 12);
	TallyStone(stone);
	Sprite cache(sheet, 5 * 16, 16, 10, 8);
	BuriedCache(cache);
	for (int side = 0; side < 4; ++side)
	{
		Sprite mite(sheet, (6 + side) * 16, 16, 10, 10);
		LedgeMite(mite, side);
	}
	// The bullet: a bright white core in a yellow ring, 4 x 4, no outline.
	Sprite bullet(sheet, 15 * 16, 0, 4, 4);
	bullet.Rect(1, 0, 2, 4, Yellow2);
	bullet.Rect(0, 1, 4, 2, Yellow2);
	bullet.Rect(1, 1, 2, 2, Snow);
	return WriteDDS(path, sheet);
}

// ---- Bosses: 32 x 32 cells ----

// A round iron head that is nearly all jaw, set with pale teeth, eyes glowing over it, on short legs;
// 28 x 28. The second frame opens the jaw wider and steps.
void Ironmaw(Sprite& s, int frame)
{
	s.Disc(14.0f, 13.0f, 12.0f, Grey1);
	s.Disc(14.0f, 13.0f, 12.0f - 1.5f, Grey1);
	for (const int x : {6, 22})
		s.Dot(x, 5, Grey2);
	for (const int x : {4, 24})
		s.Dot(x, 19, Grey2);
	// The brow and the eyes.
	s.Rect(12, 5, 12, 1, Grey0);
	for (const int x : {14, 20})
	{
		s.Rect(x, 6, 3, 2, Red1);
		s.Dot(x + 1, 6, Yellow2);
	}
	const int open = frame ? 2 : 0;
	s.Rect(3, 11 - open / 2, 23, 5 + open, Navy);
	for (int x = 4; x < 25; x += 3)
	{
		s.Rect(x, 11 - open / 2, 2, 2, Snow);
		s.Rect(x + 1, 14 + open - open / 2, 2, 2, Snow);
	}
	s.Rect(frame ? 6 : 8, 23, 4, 4, Grey0);
	s.Rect(frame ? 18 : 16, 23, 4, 4, Grey0);
	s.Outline(Navy);
}

// A mound of briars crowned with rose flowers, yellow eyes in its shadow, thorns all about it and
// roots for feet; 28 x 28. The roots and thorns sway between the frames.
void Thornmother(Sprite& s, int frame)
{
	s.Disc(14.0f, 15.0f, 11.0f, Green1);
	s.Disc(13.0f, 16.0f, 7.0f, Green0);
	s.Rect(15, 11, 8, 4, Green0);
	s.Rect(16, 12, 2, 1, Yellow3);
	s.Rect(20, 12, 2, 1, Yellow3);
	s.Rect(17, 14, 4, 1, Navy);
	for (int i = 0; i < 5; ++i)
	{
		s.Dot(6 + i * 4, 22 + (i + frame) % 2, Olive2);
		s.Rect(5 + i * 4 + ((i + frame) % 2), 24, 2, 3, Olive1);
	}
	// Thorns standing off the mound, swaying a pixel between the frames.
	static const int thorns[][2] = {{3, 10}, {2, 16}, {25, 9}, {26, 15}, {7, 5}, {21, 5}, {4, 21}, {24, 21}};
	for (const auto& t : thorns)
	{
		s.Dot(t[0] + (frame && t[0] < 14 ? 1 : 0), t[1], Orange2);
		s.Dot(t[0] + (t[0] < 14 ? 1 : -1), t[1] + 1, Orange1);
	}
	for (const int x : {8, 14, 20})
	{
		s.Rect(x - 1, 3, 3, 3, Rose2);
		s.Dot(x, 4, Rose3);
	}
	s.Outline(Navy);
}

// A stag of the dusk: blue-grey coat, pale antlers and a pale tail, yellow eyes; 20 x 20, walking.
void Gloamstag(Sprite& s, int frame)
{
	s.Rect(3, 8, 11, 5, Azure2);
	s.Rect(4, 12, 9, 1, Azure3);
	s.Rect(12, 5, 3, 4, Azure2);
	s.Rect(13, 4, 4, 3, Azure2);
	s.Rect(17, 5, 1, 2, Azure1);
	s.Dot(15, 5, Yellow3);
	s.Rect(2, 8, 1, 2, Snow);
	// Antlers.
	s.Rect(13, 1, 1, 3, Grey2);
	s.Rect(15, 1, 1, 3, Grey2);
	s.Dot(12, 1, Grey2);
	s.Dot(16, 1, Grey2);
	s.Dot(17, 2, Grey2);
	s.Dot(11, 2, Grey2);
	for (const int x : {4, 6, 11, 13})
	{
		const int shift = frame && (x == 4 || x == 11) ? 1 : (frame ? -1 : 0);
		s.Rect(x + shift, 13, 1, 5, Azure1);
		s.Dot(x + shift, 18, Navy);
	}
	s.Outline(Navy);
}

// A lantern for a head, a flame and a face behind its glass, a green cloak and a stride; 20 x 20.
void Lanternjack(Sprite& s, int frame)
{
	s.Rect(9, 0, 2, 1, Grey2);
	s.Rect(7, 1, 6, 2, Orange1);
	s.Rect(6, 3, 8, 5, Yellow2);
	s.Rect(8 + frame, 4, 3, 3, Yellow3);
	s.Dot(10, 5, Navy);
	s.Dot(12, 5, Navy);
	s.Rect(6, 3, 1, 5, Orange1);
	s.Rect(13, 3, 1, 5, Orange1);
	s.Rect(7, 8, 6, 1, Orange1);
	s.Rect(5, 9, 9, 6, Spring1);
	s.Rect(3, 10, 2, 5, Spring1);
	s.Rect(4, 15, 3, 1, Spring1);
	s.Rect(14, 10, 3, 2, Spring1);
	s.Dot(17, 10, Orange2);
	s.Rect(5, 14, 9, 1, Spring0);
	const int back = frame ? 6 : 7, front = frame ? 11 : 10;
	s.Rect(back, 15, 2, 3, Grey0);
	s.Rect(front, 15, 2, 3, Grey0);
	s.Rect(back, 18, 2, 1, Orange0);
	s.Rect(front, 18, 3, 1, Orange0);
	s.Outline(Navy);
}

bool WriteBossesSheet(const std::string& path)
{
	Canvas sheet(256, 32);
	const struct
	{
		void (*Draw)(Sprite&, int);
		int Size;
	} bosses[] = {{Ironmaw, 28}, {Thornmother, 28}, {Gloamstag, 20}, {Lanternjack, 20}};
	int i = 0;
	for (const auto& b : bosses)
		for (int frame = 0; frame < 2; ++frame, ++i)
		{
			Sprite s(sheet, i * 32, 0, b.Size, b.Size);
			b.Draw(s, frame);
		}
	return WriteDDS(path, sheet);
}

} // namespace

bool WriteCharacterSheets(const std::string& folder)
{
	const bool folk = WriteTownsfolkSheet(folder + "/townsfolk_sheet.dds");
	const bool creatures = WriteCreaturesSheet(folder + "/creatures_sheet.dds");
	const bool bosses = WriteBossesSheet(folder + "/bosses_sheet.dds");
	return folk && creatures && bosses;
}
