#pragma once
// The card gamble's rules, apart from any widget: what each bet wins on, what
// it multiplies the stake by, its sounds and banner, the 32-bit products of
// the stake, and the history strip's ring of five buttons.

#include <array>
#include <cstdint>
#include <optional>

namespace brev::cards {

// Card codes: 1 hearts, 2 clubs, 3 diamonds, 4 spades.
constexpr int kHearts = 1;
constexpr int kClubs = 2;
constexpr int kDiamonds = 3;
constexpr int kSpades = 4;

constexpr bool isRed(int card) {
    return card == kHearts || card == kDiamonds;
}

// Pictures of imagelistcards: 1..4 the aces, 5 the joker, 6..9 the suit icons.
constexpr int kJokerPicture = 5;
constexpr int acePicture(int card) {
    return card;
}
constexpr int suitPicture(int card) {
    return card + 5;
}

// A bet on red, on black, or on one suit (the card code bet on).
struct Bet {
    enum class Kind { Red, Black, Suit };
    Kind kind = Kind::Red;
    int suit = 0;

    static constexpr Bet red() { return {Kind::Red, 0}; }
    static constexpr Bet black() { return {Kind::Black, 0}; }
    static constexpr Bet onSuit(int card) { return {Kind::Suit, card}; }
};

constexpr bool wins(Bet bet, int card) {
    switch (bet.kind) {
    case Bet::Kind::Red:
        return isRed(card);
    case Bet::Kind::Black:
        return !isRed(card);
    case Bet::Kind::Suit:
        return card == bet.suit;
    }
    return false;
}

constexpr int multiplier(Bet bet) {
    return bet.kind == Bet::Kind::Suit ? 4 : 2;
}

// The red chime on a red win, the black chime on a black one.
constexpr int winSound(Bet bet) {
    switch (bet.kind) {
    case Bet::Kind::Red:
        return 110;
    case Bet::Kind::Black:
        return 111;
    case Bet::Kind::Suit:
        return isRed(bet.suit) ? 110 : 111;
    }
    return 0;
}

// A lost colour bet plays the colour-loss sound, a lost suit bet the buzz.
constexpr int lossSound(Bet bet) {
    return bet.kind == Bet::Kind::Suit ? 107 : 108;
}

// The Top (twips, inside the panel) where the WIN or LOSE banner comes to
// rest; it slides down from kBannerFirstTop.
constexpr int kBannerLeft = 700;
constexpr int kBannerFirstTop = 10;
constexpr int bannerLastTop(Bet bet) {
    return bet.kind == Bet::Kind::Suit ? 5000 : 4740;
}

// value x factor, or nothing when the product leaves the 32-bit range.
constexpr std::optional<std::int32_t> timesChecked(std::int32_t value, int factor) {
    const std::int64_t product = std::int64_t(value) * factor;
    if (product > INT32_MAX || product < INT32_MIN)
        return std::nullopt;
    return std::int32_t(product);
}

// --- History strip ---------------------------------------------------------

// The five places of the strip, from left to right (twips, inside the panel).
constexpr std::array<int, 5> kHistoryLeft{360, 960, 1560, 2160, 2760};
constexpr int kHistoryTop = 3960;

// The history count after one more card: 1..10, the 11th card becomes 6
// again so that the ring of rows 6..10 repeats.
constexpr int nextHistoryCount(int count) {
    return count + 1 > 10 ? 6 : count + 1;
}

// What the strip does with the card of history count h (1..10).
struct HistoryStep {
    int button = 0;             // the button that takes the card's icon
    bool reveals = false;       // the first five cards: made visible, nothing moves
    std::array<int, 5> order{}; // when it does not reveal: buttons from left to right
};

constexpr HistoryStep historyStep(int h) {
    HistoryStep step;
    if (h <= 5) {
        step.button = h;
        step.reveals = true;
        step.order = {1, 2, 3, 4, 5};
        return step;
    }
    // The newest card's button stands at the right end, the oldest at the
    // left: k + 1, ..., 5, 1, ..., k.
    const int k = h - 5;
    step.button = k;
    for (int place = 0; place < 5; ++place)
        step.order[std::size_t(place)] = (k + place) % 5 + 1;
    return step;
}

} // namespace brev::cards
