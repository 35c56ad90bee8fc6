#include "cabinet/money.h"

#include <QLocale>
#include <QtTest>
#include <limits>

using namespace brev;

class TestMoney : public QObject {
    Q_OBJECT

  private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void forms_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("credits");
        QTest::addColumn<QString>("dollars");

        QTest::newRow("a fraction of a dollar") << "C" << qint64(250) << "250"
                                                << "$ 2.5";
        QTest::newRow("whole dollars have no decimal mark") << "C" << qint64(2500) << "2500"
                                                            << "$ 25";
        QTest::newRow("no trailing zero") << "C" << qint64(2550) << "2550"
                                          << "$ 25.5";
        QTest::newRow("one cent") << "C" << qint64(1) << "1"
                                  << "$ 0.01";
        QTest::newRow("coins in from nothing") << "C" << qint64(15) << "15"
                                               << "$ 0.15";
        QTest::newRow("zero") << "C" << qint64(0) << "0"
                              << "$ 0";
        QTest::newRow("negative credit") << "C" << qint64(-400) << "-400"
                                         << "$ -4";
        QTest::newRow("no thousands separator") << "C" << qint64(5000000) << "5000000"
                                                << "$ 50000";
        QTest::newRow("largest credit")
            << "C" << qint64(std::numeric_limits<std::int32_t>::max()) << "2147483647"
            << "$ 21474836.47";
        QTest::newRow("smallest credit")
            << "C" << qint64(std::numeric_limits<std::int32_t>::min()) << "-2147483648"
            << "$ -21474836.48";
        QTest::newRow("comma decimal mark") << "de_DE" << qint64(250) << "250"
                                            << "$ 2,5";
        QTest::newRow("comma locale keeps no group separator")
            << "de_DE" << qint64(12345678) << "12345678"
            << "$ 123456,78";
        QTest::newRow("English locale keeps no group separator")
            << "en_US" << qint64(12345678) << "12345678"
            << "$ 123456.78";
        QTest::newRow("comma locale, negative") << "de_DE" << qint64(-400) << "-400"
                                                << "$ -4";
        QTest::newRow("Arabic decimal mark, ASCII digits")
            << "ar_EG" << qint64(250) << "250" << QStringLiteral("$ 2\u066B5");
        QTest::newRow("Arabic locale, ASCII minus")
            << "ar_EG" << qint64(-1) << "-1" << QStringLiteral("$ -0\u066B01");
        QTest::newRow("Swedish comma") << "sv_SE" << qint64(2550) << "2550"
                                       << "$ 25,5";
        QTest::newRow("Swedish locale, ASCII minus") << "sv_SE" << qint64(-400) << "-400"
                                                     << "$ -4";
    }

    void forms() {
        QFETCH(QString, locale);
        QFETCH(qint64, amount);
        QFETCH(QString, credits);
        QFETCH(QString, dollars);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(creditsForm(amount), credits);
        QCOMPARE(dollarsForm(amount), dollars);
    }

    void addChecked_data() {
        QTest::addColumn<qint32>("start");
        QTest::addColumn<qint64>("delta");
        QTest::addColumn<bool>("done");
        QTest::addColumn<qint32>("result");

        constexpr qint32 top = std::numeric_limits<std::int32_t>::max();
        constexpr qint32 bottom = std::numeric_limits<std::int32_t>::min();
        QTest::newRow("ordinary win") << 100 << qint64(400) << true << 500;
        QTest::newRow("bet into the negative") << 0 << qint64(-400) << true << -400;
        QTest::newRow("up to the top exactly") << top - 10 << qint64(10) << true << top;
        QTest::newRow("one past the top") << top - 10 << qint64(11) << false << top - 10;
        QTest::newRow("down to the bottom exactly") << bottom + 10 << qint64(-10) << true << bottom;
        QTest::newRow("one past the bottom") << bottom + 10 << qint64(-11) << false << bottom + 10;
        QTest::newRow("huge delta") << 0 << std::numeric_limits<qint64>::max() << false << 0;
        QTest::newRow("huge negative delta")
            << 0 << std::numeric_limits<qint64>::min() << false << 0;
        QTest::newRow("whole range downwards") << top << qint64(bottom) - top << true << bottom;
    }

    // A booking of several changes: all made, or none when one would leave
    // the range; an amount listed twice is checked at each step.
    void bookAll_data() {
        QTest::addColumn<qint32>("a");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("second");
        QTest::addColumn<bool>("twice"); // the second change is to a again
        QTest::addColumn<bool>("done");

        constexpr qint32 top = std::numeric_limits<std::int32_t>::max();
        QTest::newRow("both fit") << 100 << qint64(-20) << qint64(30) << false << true;
        QTest::newRow("the second does not fit")
            << 100 << qint64(-20) << qint64(top) << false << false;
        QTest::newRow("the first does not fit") << top << qint64(1) << qint64(-5) << false << false;
        QTest::newRow("the same amount, each step fits")
            << top - 5 << qint64(-20) << qint64(25) << true << true;
        QTest::newRow("the same amount, the second step passes the top")
            << top - 5 << qint64(-20) << qint64(26) << true << false;
        QTest::newRow("the same amount, the first step passes the top")
            << top - 5 << qint64(10) << qint64(-10) << true << false;
    }

    void bookAll() {
        QFETCH(qint32, a);
        QFETCH(qint64, first);
        QFETCH(qint64, second);
        QFETCH(bool, twice);
        QFETCH(bool, done);
        std::int32_t x = a;
        std::int32_t y = 7;
        std::int32_t& secondValue = twice ? x : y;
        QCOMPARE(brev::fitsAll({{x, first}, {secondValue, second}}), done);
        QCOMPARE(brev::bookAll({{x, first}, {secondValue, second}}), done);
        if (twice) {
            QCOMPARE(qint64(x), done ? a + first + second : a);
        } else {
            QCOMPARE(qint64(x), done ? a + first : a);
            QCOMPARE(qint64(y), done ? 7 + second : 7);
        }
    }

    void addChecked() {
        QFETCH(qint32, start);
        QFETCH(qint64, delta);
        QFETCH(bool, done);
        QFETCH(qint32, result);
        std::int32_t value = start;
        QCOMPARE(brev::addChecked(value, delta), done);
        QCOMPARE(value, result);
    }
};

QTEST_GUILESS_MAIN(TestMoney)
#include "test_money.moc"
