// Every flag index the game gives a meaning, and the stored form of both flag arrays.
//
// Progress flags live in veskFlagManager::flags, consent flags in GdManager::flags; both are
// reached through Instance on every access. Indices not named here (31-77, 89, 92, 93, 95-103,
// 115-146, 151-255) mean nothing, yet are saved and loaded with the rest.
#pragma once
#include <string>

namespace vesk {

class World;

inline constexpr int kProgressFlagCount = 256;
inline constexpr int kConsentFlagCount = 2;

// ---- progress flags ----

// Rewritten every frame by the title, the in-room windows and the ending screen.
inline constexpr int kFlagNoNetwork = 0;

// Item n obtained (slot n holds item n).
inline constexpr int kFlagObtained1 = 1;
inline constexpr int kFlagObtained2 = 2;
inline constexpr int kFlagObtained3 = 3;
inline constexpr int kFlagObtained4 = 4;
inline constexpr int kFlagObtained5 = 5;
inline constexpr int kFlagObtained6 = 6;
inline constexpr int kFlagObtained7 = 7;
inline constexpr int kFlagObtained8 = 8;
inline constexpr int kFlagObtained9 = 9;
inline constexpr int kFlagObtained10 = 10;

// Slot n selected: item n in hand. At most one of them is set after any slot operation.
inline constexpr int kFlagSelected1 = 11;
inline constexpr int kFlagSelected2 = 12;
inline constexpr int kFlagSelected3 = 13;
inline constexpr int kFlagSelected4 = 14;
inline constexpr int kFlagSelected5 = 15;
inline constexpr int kFlagSelected6 = 16;
inline constexpr int kFlagSelected7 = 17;
inline constexpr int kFlagSelected8 = 18;
inline constexpr int kFlagSelected9 = 19;
inline constexpr int kFlagSelected10 = 20;

// Item n used up. 22, 23, 24 and 29 are never set.
inline constexpr int kFlagUsedUp1 = 21;
inline constexpr int kFlagUsedUp2 = 22;
inline constexpr int kFlagUsedUp3 = 23;
inline constexpr int kFlagUsedUp4 = 24;
inline constexpr int kFlagUsedUp5 = 25;
inline constexpr int kFlagUsedUp6 = 26;
inline constexpr int kFlagUsedUp7 = 27;
inline constexpr int kFlagUsedUp8 = 28;
inline constexpr int kFlagUsedUp9 = 29;
inline constexpr int kFlagUsedUp10 = 30;

// The pickup flags the uses and the close-up viewer test.
inline constexpr int kFlagItem1FirstForm = 78;
inline constexpr int kFlagItem1SecondForm = 79;
inline constexpr int kFlagPicked2 = 80;
inline constexpr int kFlagPicked3 = 81;
inline constexpr int kFlagPicked4 = 82;
inline constexpr int kFlagPicked5 = 83;
inline constexpr int kFlagPicked6 = 84;
inline constexpr int kFlagPicked7 = 85;
inline constexpr int kFlagPicked8 = 86;
inline constexpr int kFlagItem9Made = 87;  // items 5 and 6 combined
inline constexpr int kFlagPicked10 = 88;

// Touched only by Item9get1quil (91) and Item10use1quil (reads 94, writes 90).
inline constexpr int kFlagItem10use1quilDone = 90;
inline constexpr int kFlagItem9get1quilDone = 91;
inline constexpr int kFlagItem10use1quilGuard = 94;

inline constexpr int kFlagItem10SecondForm = 104;  // item 9 used on item 10
inline constexpr int kFlagItem4SecondUse = 105;
inline constexpr int kFlagLock3Open = 106;
inline constexpr int kFlagItem7Used = 107;
inline constexpr int kFlagIdou07Visited = 108;
inline constexpr int kFlagItem4ThirdUse = 109;
inline constexpr int kFlagSequence2Started = 110;
inline constexpr int kFlagSequence3Started = 111;
inline constexpr int kFlagItem1FirstFormUsed = 112;
inline constexpr int kFlagItem8Used = 113;
inline constexpr int kFlagItem1SecondFormUsed = 114;

inline constexpr int kFlagStoryClosed = 147;       // the opening story window closed once
inline constexpr int kFlagHowtoplayClosed = 148;   // the how-to-play window closed once
inline constexpr int kFlagBgmOff = 149;            // the player switched the music off
inline constexpr int kFlagVideoAdJustShown = 150;  // no interstitial on the next resume

// The four flags of item n (1..10), for code that walks the slots.
constexpr int flag_obtained(int item) { return item; }
constexpr int flag_selected(int item) { return 10 + item; }
constexpr int flag_used_up(int item) { return 20 + item; }

// ---- consent flags ----

inline constexpr int kConsentDone = 0;             // the next start goes straight to the title
inline constexpr int kConsentNonPersonalised = 1;  // ads are requested with "npa" = "1"

// ---- stored form ----
// One integer per flag: 1 for true, 0 for false; any non-zero integer reads back as true and
// a missing key as false. The writes join the frame's store transaction, so a save is all or
// nothing. A missing manager or store logs one error line and the operation stops there.

// "veskflag" and the index in at least three digits: veskflag005.
std::string progress_key(int index);
// "gd" and the index in at least three digits: gd001.
std::string consent_key(int index);

// Every progress flag under its key; false if nothing was handed to the store (no manager, no
// store), which the caller must not report as saved.
bool save_progress(World& world);
// Every progress flag from its key; overwrites, clears nothing else.
void load_progress(World& world);
bool save_consent(World& world);
void load_consent(World& world);

}  // namespace vesk
