// The draws are fair. The production generator gives uniform whole numbers
// 1..n with no dependence between one draw and the next, and the real
// machine takes its reel stops, governor coins and gamble cards from it one
// draw each, used as drawn: every reel's stops, the coins and the cards are
// uniform, and no stop depends on the one before it in its spin or on the
// same reel's stop in the spin before.
//
// Each check is a Pearson chi-square test against the exact upper quantile
// of the chi-square distribution, found by inverting the regularised
// incomplete gamma function (a series below a + 1, a continued fraction
// above). The production generator is seeded from the system, so these
// checks see new draws every run: the file's chance of failing a fair
// generator is held to 1e-4, split evenly over its random checks
// (Bonferroni). Checks of deliberately faulty, fixed-seed generators show
// that the same checks catch real faults.

#include "machine_fixture.h"

#include "cabinet/cabinet.h"
#include "cabinet/controls.h"
#include "gamble/cardrules.h"
#include "platform/production.h"

#include <QtTest>
#include <cmath>
#include <functional>
#include <random>

using namespace brev;
using namespace brev::testing;

namespace {

// --- The chi-square distribution ---------------------------------------------

// Regularised upper incomplete gamma function Q(a, x).
double upperGamma(double a, double x) {
    if (x <= 0)
        return 1;
    const double front = std::exp(-x + a * std::log(x) - std::lgamma(a));
    if (x < a + 1) {
        // P(a, x) by its series; Q = 1 - P stays accurate here, where P is
        // not close to 1.
        double term = 1 / a, sum = term;
        for (int n = 1; n < 100000 && std::abs(term) > std::abs(sum) * 1e-17; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1 - front * sum;
    }
    // Q(a, x) by its continued fraction (modified Lentz).
    constexpr double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 100000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        d = std::abs(d) < tiny ? tiny : d;
        c = b + an / c;
        c = std::abs(c) < tiny ? tiny : c;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1) < 1e-16)
            break;
    }
    return front * h;
}

// The chance that a chi-square variable of df degrees of freedom exceeds x.
double chiSquareTail(double x, int df) {
    return upperGamma(df / 2.0, x / 2);
}

// The x that a chi-square variable of df degrees of freedom exceeds with
// probability alpha, by bisection on the tail.
double chiSquareQuantile(double alpha, int df) {
    double low = 0, high = df;
    while (chiSquareTail(high, df) > alpha)
        high *= 2;
    for (int i = 0; i < 200 && high - low > 1e-12 * high; ++i) {
        const double mid = (low + high) / 2;
        (chiSquareTail(mid, df) > alpha ? low : high) = mid;
    }
    return high;
}

// --- The checks -----------------------------------------------------------

struct ChiSquare {
    QString what;
    double statistic = 0;
    int df = 0;
    double alpha = 0;
    double critical = 0;

    bool passes() const { return statistic <= critical; }
    QString describe() const {
        return QStringLiteral("%1: chi-square %2 on %3 df, critical %4 at %5, p = %6")
            .arg(what)
            .arg(statistic, 0, 'f', 1)
            .arg(df)
            .arg(critical, 0, 'f', 1)
            .arg(alpha, 0, 'g', 2)
            .arg(chiSquareTail(statistic, df), 0, 'g', 3);
    }
};

ChiSquare verdict(const QString& what, double statistic, int df, double alpha) {
    return {what, statistic, df, alpha, chiSquareQuantile(alpha, df)};
}

// Draws of 1..n equally likely?
ChiSquare uniformity(const QString& what, const std::vector<int>& draws, int n, double alpha) {
    std::vector<double> count(std::size_t(n) + 1);
    for (const int v : draws)
        ++count[std::size_t(v)];
    const double expected = double(draws.size()) / n;
    double statistic = 0;
    for (int v = 1; v <= n; ++v)
        statistic += std::pow(count[std::size_t(v)] - expected, 2) / expected;
    return verdict(what, statistic, n - 1, alpha);
}

// The second of each pair of draws of 1..n independent of the first? The
// n x n table of the pairs against the product of its margins.
ChiSquare independence(const QString& what, const std::vector<std::pair<int, int>>& pairs, int n,
                       double alpha) {
    const auto k = std::size_t(n) + 1;
    std::vector<double> table(k * k), rows(k), columns(k);
    for (const auto& [a, b] : pairs) {
        ++table[std::size_t(a) * k + std::size_t(b)];
        ++rows[std::size_t(a)];
        ++columns[std::size_t(b)];
    }
    const auto total = double(pairs.size());
    double statistic = 0;
    for (std::size_t a = 1; a < k; ++a)
        for (std::size_t b = 1; b < k; ++b) {
            const double expected = rows[a] * columns[b] / total;
            if (expected > 0)
                statistic += std::pow(table[a * k + b] - expected, 2) / expected;
        }
    return verdict(what, statistic, (n - 1) * (n - 1), alpha);
}

// Uniformity of a generator's draws of 1..n, and independence of each draw
// of the one before it, on consecutive pairs that share no draw.
std::pair<ChiSquare, ChiSquare> checkGenerator(RandomDraw& random, int n, double alpha) {
    constexpr int kPairs = 200'000;
    std::vector<int> draws;
    std::vector<std::pair<int, int>> pairs;
    draws.reserve(2 * kPairs);
    pairs.reserve(kPairs);
    for (int i = 0; i < kPairs; ++i) {
        const int a = random.uniform(n);
        const int b = random.uniform(n);
        draws.insert(draws.end(), {a, b});
        pairs.push_back({a, b});
    }
    const QString name = QStringLiteral("uniform(%1)").arg(n);
    return {uniformity(name, draws, n, alpha),
            independence(name + QStringLiteral(" after itself"), pairs, n, alpha)};
}

void report(const ChiSquare& c) {
    qInfo().noquote() << c.describe();
    QVERIFY2(c.passes(), qPrintable(c.describe()));
}

// --- Generators ---------------------------------------------------------

// Forwards every draw and keeps (n, value).
class RecordingDraw : public RandomDraw {
  public:
    explicit RecordingDraw(RandomDraw& inner) : inner_(inner) {}
    int uniform(int n) override {
        const int value = inner_.uniform(n);
        draws.push_back({n, value});
        return value;
    }
    std::vector<std::pair<int, int>> draws;

  private:
    RandomDraw& inner_;
};

enum class Fault { ByteModulo, NeverN, ClockReseeded, Sticky };

// Generators with the faults a hand-made draw tends to have, on fixed seeds.
class FaultyDraw : public RandomDraw {
  public:
    explicit FaultyDraw(Fault fault) : fault_(fault), engine_(7) {}
    int uniform(int n) override {
        switch (fault_) {
        case Fault::ByteModulo:
            return int(engine_() & 0xFF) % n + 1;
        case Fault::NeverN:
            return std::uniform_int_distribution<int>(1, n - 1)(engine_);
        case Fault::ClockReseeded: {
            // Seeded from a clock that moves on only every 16th draw.
            std::mt19937_64 fresh(++draws_ / 16);
            return std::uniform_int_distribution<int>(1, n)(fresh);
        }
        case Fault::Sticky:
            if (last_ == 0 || std::uniform_int_distribution<int>(1, 50)(engine_) > 1)
                last_ = std::uniform_int_distribution<int>(1, n)(engine_);
            return last_;
        }
        return 1;
    }

  private:
    Fault fault_;
    std::mt19937_64 engine_;
    unsigned long long draws_ = 0;
    int last_ = 0;
};

// The random checks of this file share its budget of chance failures.
constexpr double kBudget = 1e-4;
constexpr int kGeneratorChecks = 6; // 3 ranges x (uniformity, independence)
constexpr int kMachineChecks = 16;
constexpr double kAlpha = kBudget / (kGeneratorChecks + kMachineChecks);

} // namespace

Q_DECLARE_METATYPE(Fault)

class TestFairDraws : public QObject {
    Q_OBJECT

  private slots:
    void chiSquareQuantileMatchesKnownValues_data();
    void chiSquareQuantileMatchesKnownValues();
    void checksCatchFaultyGenerators_data();
    void checksCatchFaultyGenerators();
    void productionDrawsAreUniformAndIndependent_data();
    void productionDrawsAreUniformAndIndependent();
    void machineDrawsStopsCoinsAndCardsFairly();
};

void TestFairDraws::chiSquareQuantileMatchesKnownValues_data() {
    QTest::addColumn<double>("alpha");
    QTest::addColumn<int>("df");
    QTest::addColumn<double>("quantile");
    // Two degrees of freedom have the closed form -2 ln(alpha); the others
    // are the standard tables' values.
    QTest::newRow("df 2, closed form at 1e-6") << 1e-6 << 2 << -2 * std::log(1e-6);
    QTest::newRow("df 1 at 0.05") << 0.05 << 1 << 3.841458821;
    QTest::newRow("df 1 at 1e-4") << 1e-4 << 1 << 15.13670523;
    QTest::newRow("df 3 at 0.001") << 0.001 << 3 << 16.26623620;
    QTest::newRow("df 10 at 0.01") << 0.01 << 10 << 23.20925116;
    QTest::newRow("df 100 at 0.05") << 0.05 << 100 << 124.3421134;
    QTest::newRow("df 100 at 0.999") << 0.999 << 100 << 61.91794;
}

void TestFairDraws::chiSquareQuantileMatchesKnownValues() {
    QFETCH(double, alpha);
    QFETCH(int, df);
    QFETCH(double, quantile);
    const double found = chiSquareQuantile(alpha, df);
    QVERIFY2(std::abs(found - quantile) < 1e-6 * quantile,
             qPrintable(QStringLiteral("found %1").arg(found, 0, 'g', 12)));
}

void TestFairDraws::checksCatchFaultyGenerators_data() {
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("unevenFaces");
    QTest::addColumn<bool>("dependentDraws");
    QTest::newRow("a random byte taken modulo 22") << Fault::ByteModulo << true << false;
    QTest::newRow("22 never drawn") << Fault::NeverN << true << false;
    QTest::newRow("reseeded from a coarse clock before each draw")
        << Fault::ClockReseeded << false << true;
    QTest::newRow("repeats the last draw one time in fifty") << Fault::Sticky << false << true;
}

void TestFairDraws::checksCatchFaultyGenerators() {
    QFETCH(Fault, fault);
    QFETCH(bool, unevenFaces);
    QFETCH(bool, dependentDraws);
    FaultyDraw random(fault);
    const auto [uniform, independent] = checkGenerator(random, 22, kAlpha);
    if (unevenFaces)
        QVERIFY2(!uniform.passes(), qPrintable(uniform.describe()));
    if (dependentDraws)
        QVERIFY2(!independent.passes(), qPrintable(independent.describe()));
}

void TestFairDraws::productionDrawsAreUniformAndIndependent_data() {
    QTest::addColumn<int>("n");
    QTest::newRow("reel stop, 1..22") << 22;
    QTest::newRow("card, 1..4") << 4;
    QTest::newRow("coin, 1..2") << 2;
}

void TestFairDraws::productionDrawsAreUniformAndIndependent() {
    QFETCH(int, n);
    MtRandom random;
    const auto [uniform, independent] = checkGenerator(random, n, kAlpha);
    report(uniform);
    report(independent);
}

void TestFairDraws::machineDrawsStopsCoinsAndCardsFairly() {
    MtRandom production;
    RecordingDraw recorder(production);
    MachineFixture f([&](Services& s) { s.random = &recorder; });
    f.start(1'000'000'000);
    f.w().hide(); // nothing needs painting
    Machine& m = f.m();
    BrevWindow& w = f.w();

    // Paid spins of 1 credit on 20 lines, each free-spin series played out
    // to its Take Win, and every offered win gambled: the bets go round red,
    // black and the four suits, and three won bets in a row are collected.
    constexpr int kPaidSpins = 12000;
    int nextBet = 0;
    auto spin = [&](int button) {
        w.play[std::size_t(button)]->press();
        // The stops shown are the last five drawn, as drawn.
        std::vector<int> last;
        for (auto d = recorder.draws.rbegin(); d != recorder.draws.rend() && last.size() < 5; ++d)
            if (d->first == rules::kStops)
                last.insert(last.begin(), d->second);
        QCOMPARE(last.size(), std::size_t(5));
        for (std::size_t r = 1; r <= 5; ++r)
            QCOMPARE(int(m.g.reelstop[r]), last[r - 1]);
    };
    auto gamble = [&] {
        m.gamble->doublebutton_Click();
        for (int won = 0; shownFlag(w.pandouble); ++won) {
            if (won == 3) {
                m.gamble->cancelbet_Click();
                break;
            }
            const int bet = nextBet++ % 6;
            if (bet == 0)
                m.gamble->betred_Click();
            else if (bet == 1)
                m.gamble->betblack_Click();
            else
                m.gamble->suitbet_Click(bet - 1);
            // The card shown is the card drawn.
            const auto [n, card] = recorder.draws.back();
            QCOMPARE(n, 4);
            QCOMPARE(w.piccardholder->picture().cacheKey(),
                     w.imagelistcards.picture(cards::acePicture(card)).cacheKey());
        }
    };
    for (int i = 0; i < kPaidSpins; ++i) {
        spin(1);
        if (QTest::currentTestFailed())
            return;
        while (m.g.freespins > 0 && !shownFlag(w.takewin))
            spin(buttonOfBet(m.g.linebet));
        if (m.g.freespins > 0)
            m.display->takewin_Click();
        if (enabledFlag(w.doublebutton))
            gamble();
        if (QTest::currentTestFailed())
            return;
        f.forget(); // the doubles' records would only grow
    }

    // Split the draws into settlements of five stops, coins and cards. A
    // coin follows the stops of its settlement; nothing comes between the
    // stops of one settlement.
    std::vector<std::array<int, 5>> stops;
    std::vector<int> coins, cards;
    std::array<int, 5> current{};
    std::size_t filled = 0;
    int previousN = 0;
    for (const auto& [n, value] : recorder.draws) {
        QVERIFY(value >= 1 && value <= n);
        if (n == rules::kStops) {
            current[filled++] = value;
            if (filled == 5) {
                stops.push_back(current);
                filled = 0;
            }
        } else {
            QVERIFY2(filled == 0, "a draw came between the stops of one spin");
            if (n == 2) {
                QVERIFY2(previousN == rules::kStops, "a coin came without its settlement");
                coins.push_back(value);
            } else {
                QCOMPARE(n, 4);
                cards.push_back(value);
            }
        }
        previousN = n;
    }
    QCOMPARE(filled, std::size_t(0));
    qInfo("%zu settlements, %zu coins, %zu cards", stops.size(), coins.size(), cards.size());

    for (std::size_t r = 0; r < 5; ++r) {
        std::vector<int> reel;
        std::vector<std::pair<int, int>> nextSpin;
        for (std::size_t k = 0; k < stops.size(); ++k) {
            reel.push_back(stops[k][r]);
            if (k + 1 < stops.size())
                nextSpin.push_back({stops[k][r], stops[k + 1][r]});
        }
        report(uniformity(QStringLiteral("reel %1 stops").arg(r + 1), reel, 22, kAlpha));
        report(independence(QStringLiteral("reel %1 stop after the spin before").arg(r + 1),
                            nextSpin, 22, kAlpha));
        if (r + 1 < 5) {
            std::vector<std::pair<int, int>> neighbours;
            for (const auto& s : stops)
                neighbours.push_back({s[r], s[r + 1]});
            report(independence(QStringLiteral("reel %1 stop after reel %2").arg(r + 2).arg(r + 1),
                                neighbours, 22, kAlpha));
        }
    }
    report(uniformity(QStringLiteral("governor coins"), coins, 2, kAlpha));
    report(uniformity(QStringLiteral("gamble cards"), cards, 4, kAlpha));
}

QTEST_MAIN(TestFairDraws)
#include "test_fair_draws.moc"
