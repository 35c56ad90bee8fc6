#pragma once
// The machine's rules as plain data and functions: reel strips, cells,
// paylines, the tally of what each payline shows into reel-set codes, the
// paying codes, the pay table, the scatter pay and the wild doubling.
// No widget is in reach here; the spin handlers and the benchmarks use it.

#include <array>
#include <cstdint>

namespace brev::rules {

// Symbol numbers: 1..10 pay, then the wild and the scatter.
enum Symbol : std::int8_t {
    Jack = 1,
    King = 2,
    Nine = 3,
    Glove = 4,
    Bag = 5,
    Queen = 6,
    Shoe = 7,
    Driver = 8,
    Cart = 9,
    Trolley = 10,
    Wild = 11,
    Scatter = 12,
};

inline constexpr int kReels = 5;
inline constexpr int kRows = 3;
inline constexpr int kLines = 20;
inline constexpr int kStops = 22;    // a stop is 1..22
inline constexpr int kStripLen = 24; // strip positions 1..24
inline constexpr int kPayingSymbols = 10;

enum Row : std::int8_t { Top = 0, Middle = 1, Bottom = 2 };

// Symbol at strip position pos (1..24) of reel (1..5).
Symbol symbolAt(int reel, int pos);

// Cell number (1..15, the serpentine numbering) of reel (1..5), row.
int cellNumber(int reel, Row row);

// The row of payline line (1..20) on reel (1..5).
Row paylineRow(int line, int reel);

// The cell of payline line (1..20) on reel (1..5).
int paylineCell(int line, int reel);

// The reel weights 8, 7, 6, 10, 20 of reels 1..5.
int reelWeight(int reel);

// Run length paid by a reel-set code: 2, 3, 4 or 5 for the paying codes
// (15, 25, 35, 45 / 21, 41 / 31 / 51), else 0.
int payingRun(int code);

// Pay in line bets for symbol (1..10) and run (2..5); 0 where nothing pays.
int linePay(int symbol, int run);

// Scatter pay factor (times the total bet) for a number of scatters 0..5.
int scatterFactor(int scatters);

// What the five reel procedures leave for the settlement and the displays.
// Arrays are indexed from 1 as the machine addresses them (element 0 unused).
struct Tally {
    // [symbol][line]
    std::array<std::array<std::int16_t, kLines + 1>, kPayingSymbols + 1> linesym{};
    std::array<std::int16_t, kLines + 1> linewild{};
    std::array<std::int16_t, kReels + 1> wildcell{};
    std::array<std::int16_t, kReels + 1> wildcell2{};
    std::array<std::int16_t, kReels + 1> scattercell{};
    std::int16_t wildcount = 0;
    std::int16_t scattercount = 0;
};

// Clears the codes, linewild, the cells and the counts (the spin reset's part).
void clearTally(Tally& t);

// Adds what reel (1..5) at stop (1..22) shows to the tally, exactly as the
// reel procedure does: reel 1 sets the codes of its symbols to 8, reels 2..5
// add their weight; a wild raises all ten codes of its lines and records
// linewild and the wild cell; a scatter records its cell.
void tallyReel(Tally& t, int reel, int stop);

// The pays of one spin over the played lines, before booking.
struct Pays {
    std::int32_t spinwin = 0; // line wins (doubled once when wild) + scatter pay
    std::array<std::int16_t, kLines + 1> winline{};
    std::array<std::int16_t, kLines + 1> linematch{};
    bool wildDoubled = false;
    std::int32_t scatterpay = 0;
};

// The settlement's pay steps: scatter pay, line pays over lines 1..linesplayed
// in the symbol order bag, driver, trolley, cart, glove, nine, king, queen,
// shoe, jack, the wild doubling, and the scatter pay added.
Pays evaluate(const Tally& t, int linebet, int linesplayed);

} // namespace brev::rules
