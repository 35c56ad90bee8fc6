/*
 * Runs the options window where a player picks one of six profile slots, renames it, clears its
 * statistics and sets the win counter, reel speed and screen size. The constructor lays out every
 * control in twips and wraps each handler so that none runs once the machine has ended. Form_Load
 * fills the slot captions from the settings, then selects the current slot, which runs
 * machine_Click, loads that profile and yields to the event loop. That yield can close the window,
 * so every caller re-checks that the window is still open before going on. Both the OK button and
 * closing the window save the profile, hand control back to the main window and make a stored reel
 * speed of 0 into 1.
 */
#include "cabinet/frmbrevoptions.h"

#include "art/art.h"
#include "cabinet/machine.h"
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <cmath>

namespace brev {

namespace {

// The reel speed stored in the profile for each speed option, by option index: the third option
// (index 2) stores 4. Values not in this list match no option.
constexpr std::array<int, 5> kSpeedCodes{1, 2, 4, 8, 10};
// Left edges of the five speed options in twips, 600 twips (40 pixels) apart.
constexpr std::array<int, 5> kSpeedLeft{120, 720, 1320, 1920, 2520};

// A title with its trailing blanks: `text` padded to `width` characters.
QString title(const char* text, int width) {
    // leftJustified pads with blanks but does not cut a longer text, so each width is a minimum.
    return QString::fromLatin1(text).leftJustified(width);
}

// Statistics titles in row order: games, wager, total won, winning/losing,
// returned to player, invested.
using Titles = std::array<QString, 6>;
// Built once on first use. The widths differ from set to set so that the appended numbers start
// where the layout expects.
const Titles& valueTitles() {
    static const Titles titles{title("Games Played", 24),
                               title("Total Wagered", 24),
                               title("Total Won", 28),
                               title("Winning/Losing", 25),
                               title("Returned To Player     %", 25),
                               title("Total Invested", 27)};
    return titles;
}
const Titles& openingTitles() {
    static const Titles titles{title("Games Played", 18),       title("Total Wagered", 18),
                               title("Total Won", 15),          title("Winning/Losing", 19),
                               title("Returned To Player", 23), title("Total Invested", 20)};
    return titles;
}
const Titles& selectionTitles() {
    static const Titles titles{title("Games Played", 22),       title("Total Wagered", 22),
                               title("Total Won", 19),          title("Winning/Losing", 20),
                               title("Returned To Player", 19), title("Total Invested", 19)};
    return titles;
}

// The same caption padded to different widths for each place it appears; the padded blanks fix
// where the name starts.
const QString kOpeningPlayer = title("Current Player", 18);
const QString kSelectionPlayer = title("Current Player", 17);
const QString kNamedPlayer = title("Current Player", 16);
const QString kWindowPlayer = title("Current Player", 21);
const QString kSpeedTitle = title("Current Speed =", 18);

// The whole-number part of total / wager x 100, the quotient taken first at
// double precision. A wager of 0 (never written by the machine) shows 0.
long long returnToPlayer(std::int32_t total, std::int32_t wager) {
    // Guards the division; without it a zero wager would give an infinite or NaN quotient before
    // the cast.
    if (wager == 0)
        return 0;
    const double quotient = double(total) / double(wager);
    // For example, total 150 and wager 200 give 0.75, times 100, which is 75; floor rounds a
    // negative result down, not toward zero.
    return static_cast<long long>(std::floor(quotient * 100.0));
}

// The main window's credit pair and its title for the current player.
void showPlayer(Machine& m) {
    // Refreshes the credit display first, then titles the main window with the upper-cased player
    // name.
    m.showCredit();
    m.w.setWindowTitle(kWindowPlayer + m.profile.currentplayer.toUpper());
}

// The main window at its design outer size, at the top-left corner.
void placeMainWindow(QWidget& w) {
    // The difference between the outer frame and the client area. Taking it off means the resize,
    // which sets the client size, gives an outer size of 650 by 495 pixels.
    const QSize frame = w.frameGeometry().size() - w.geometry().size();
    w.resize(QSize(px(9750), px(7425)) - frame);
    w.move(0, 0);
}

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kStatistic(0, 0, 192);

} // namespace

// --- TextBox -------------------------------------------------------------

TextBox::TextBox(QWidget* parent, QRect place) : QLineEdit(parent) {
    setGeometry(place);
}

// Hands the key's first character code, by reference, to onKeyPress. A handler that sets it to 0
// swallows the key. Keys with no text, or a box with no handler, go straight to QLineEdit.
void TextBox::keyPressEvent(QKeyEvent* event) {
    const QString text = event->text();
    if (text.isEmpty() || !onKeyPress) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int keyAscii = text.at(0).unicode();
    onKeyPress(keyAscii);
    if (keyAscii == 0) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// --- Layout --------------------------------------------------------------

FrmBrevOptions::FrmBrevOptions(Machine& m)
    : SecondaryWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m(m) {
    setWindowTitle(QStringLiteral("Brev Options"));
    setWindowIcon(QIcon(art::emblemIcon()));
    // 8880 by 4530 twips is 592 by 302 pixels.
    resize(px(8880), px(4530));
    const QFont windowFont = dialogFont();
    const QFont comic = comicFont(8.25, false);
    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);

    // Wider than the client area: its right-hand edge lies outside the window.
    Framemain =
        new CaptionedFrame(this, twipsRect(0, 120, 9255, 4335), QStringLiteral("Brev Options"));
    QWidget* f = Framemain;

    // The name box covers the blanks in the middle of its label.
    lblplayername = placeLabel(f, twipsRect(240, 360, 3975, 255), windowFont, Qt::black,
                               QStringLiteral("Input Player Name") + QString(37, QChar(' ')) +
                                   QStringLiteral("Then Enter"));
    // Placed at 1700 twips, over the 37 blanks in the label's caption.
    player1 = new TextBox(f, twipsRect(1700, 240, 1455, 375));
    player1->setFont(windowFont);
    player1->setObjectName(QStringLiteral("player1"));
    lblcurrentplayer = boxedLabel(f, twipsRect(100, 720, 3375, 300), windowFont, kRed, Qt::white);

    // Slots are numbered 1 to 6, and machine is indexed by slot number. Each slot sits 360 twips
    // below the one before, on the same rows as the statistics labels.
    for (int n = 1; n <= 6; ++n) {
        auto* option = new OptionButton(f, twipsRect(100, 1200 + 360 * (n - 1), 1500, 300),
                                        QStringLiteral(" "));
        option->setFont(dialogFont(9.75));
        option->setCaptionColour(kRed);
        // Out of the Tab order; a click still gives it the focus.
        option->setFocusPolicy(Qt::ClickFocus);
        option->setObjectName(QStringLiteral("machine%1").arg(n));
        machine[std::size_t(n)] = option;
    }
    // Pointers to the members, so one loop can create all six labels in statistics() order.
    std::array<Label**, 6> rows{&lblgames,   &lblwager,    &lbltotalwon,
                                &lblwinlose, &lblreturned, &lblinvested};
    for (std::size_t row = 0; row < rows.size(); ++row)
        *rows[row] =
            boxedLabel(f, twipsRect(2000, 1200 + 360 * int(row), row == 0 ? 2505 : 2500, 300),
                       comic, kStatistic, Qt::white);

    // Starts with no caption; setDeleteCaption fills it in with the player's name.
    Btndeletedetails =
        commandButton(f, twipsRect(120, 3600, 4335, 375), QString(), comicFont(9.75), kBlue);
    Btndeletedetails->setObjectName(QStringLiteral("Btndeletedetails"));
    btnokplayer =
        commandButton(f, twipsRect(5400, 3720, 2895, 375),
                      QStringLiteral("O.K. Close and save changes"), comicFont(9.75), Qt::black);
    btnokplayer->setObjectName(QStringLiteral("btnokplayer"));

    Framecounter =
        new CaptionedFrame(f, twipsRect(4680, 240, 2055, 1695), QStringLiteral("Win Counter"));
    // Indices 1 (on) and 2 (off). The captions are left empty because only the selected option
    // shows one.
    for (int i = 1; i <= 2; ++i) {
        auto* option =
            new OptionButton(Framecounter, twipsRect(120, i == 1 ? 480 : 1080, 1500, 300));
        option->setFont(windowFont);
        option->setCaptionColour(buttonText);
        option->setObjectName(QStringLiteral("wincounter%1").arg(i));
        wincounter[std::size_t(i)] = option;
    }

    Frame1 = new CaptionedFrame(f, twipsRect(6840, 240, 2175, 1695), QStringLiteral("Screen Size"));
    Label5 =
        placeLabel(Frame1, twipsRect(120, 720, 1920, 780), comicFont(9, false), QColor(192, 64, 0),
                   QStringLiteral("Note:- Some machines  may not support this function."));
    Label5->setWordWrap(true);
    // Word wrap can need more height than the design gives, so the label grows to fit the wrapped
    // text and never shrinks.
    Label5->resize(Label5->width(),
                   std::max(Label5->height(), Label5->heightForWidth(Label5->width())));
    SSOption1 =
        new OptionButton(Frame1, twipsRect(120, 260, 1650, 300), QStringLiteral("800 X 600 Small"));
    SSOption2 = new OptionButton(Frame1, twipsRect(120, 480, 1650, 300),
                                 QStringLiteral("640 X 480  Large"));
    SSOption1->setObjectName(QStringLiteral("SSOption1"));
    SSOption2->setObjectName(QStringLiteral("SSOption2"));
    for (OptionButton* option : {SSOption1, SSOption2}) {
        option->setFont(comic);
        option->setCaptionColour(buttonText);
    }

    Framespeed =
        new CaptionedFrame(f, twipsRect(4680, 1920, 4335, 1575), QStringLiteral("Reel Speed"));
    // 26 blanks fit the label's width in our face (the design's 30 do not).
    fastslow = placeLabel(Framespeed, twipsRect(120, 720, 2895, 255), comic, Qt::black,
                          QStringLiteral("<<<Faster") + QString(26, QChar(' ')) +
                              QStringLiteral("Slower>>>"));
    speedlab = placeLabel(Framespeed, twipsRect(120, 960, 2535, 375), comic, kBlue);
    // Indices 0 to 4 carry the captions 1 to 5; kSpeedCodes maps each index to the value stored.
    for (int k = 0; k <= 4; ++k) {
        auto* option =
            new OptionButton(Framespeed, twipsRect(kSpeedLeft[std::size_t(k)], 360, 375, 300),
                             QString::number(k + 1));
        option->setFont(windowFont);
        option->setCaptionColour(buttonText);
        option->setObjectName(QStringLiteral("setspeed%1").arg(k));
        setspeed[std::size_t(k)] = option;
    }

    // The slot options are left out of this chain; they take the focus only by a click.
    setTabChain({player1, Btndeletedetails, btnokplayer, wincounter[1], wincounter[2], SSOption1,
                 SSOption2, setspeed[0], setspeed[1], setspeed[2], setspeed[3], setspeed[4]});

    // Handlers; none runs once the program has ended.
    auto handle = [this](auto handler) {
        // The check runs when the button is clicked, not when it is connected, so a click that
        // arrives after the machine has ended does nothing.
        return [this, handler] {
            if (!this->m.ended)
                handler();
        };
    };
    for (int n = 1; n <= 6; ++n)
        connect(machine[std::size_t(n)], &QAbstractButton::clicked, this,
                handle([this, n] { machine_Click(n); }));
    for (int i = 1; i <= 2; ++i)
        connect(wincounter[std::size_t(i)], &QAbstractButton::clicked, this,
                handle([this, i] { wincounter_Click(i); }));
    for (int k = 0; k <= 4; ++k)
        connect(setspeed[std::size_t(k)], &QAbstractButton::clicked, this,
                handle([this, k] { setspeed_Click(k); }));
    connect(SSOption1, &QAbstractButton::clicked, this, handle([this] { SSOption1_Click(); }));
    connect(SSOption2, &QAbstractButton::clicked, this, handle([this] { SSOption2_Click(); }));
    connect(Btndeletedetails, &QAbstractButton::clicked, this,
            handle([this] { Btndeletedetails_Click(); }));
    connect(btnokplayer, &QAbstractButton::clicked, this, handle([this] { btnokplayer_Click(); }));
    // Not wrapped by handle because it takes the key code by reference; it makes the same ended
    // check inline.
    player1->onKeyPress = [this](int& keyAscii) {
        if (!this->m.ended)
            player1_KeyPress(keyAscii);
    };
    // Runs when the window is asked to close.
    onQueryUnload = handle([this] { Form_QueryUnload(); });
}

int FrmBrevOptions::speedOfOption(int index) {
    // An index outside 0 to 4 gives 0, which the closing handlers later make into 1.
    return index >= 0 && index <= 4 ? kSpeedCodes[std::size_t(index)] : 0;
}

// Same order as the Titles arrays, so index i pairs a label with its title.
std::array<Label*, 6> FrmBrevOptions::statistics() const {
    return {lblgames, lblwager, lbltotalwon, lblwinlose, lblreturned, lblinvested};
}

// --- Opening and profile selection ------------------------------------------

void FrmBrevOptions::Form_Load() {
    // Watches for the window being deleted, because the selection below runs machine_Click, which
    // yields to the event loop.
    const QPointer<FrmBrevOptions> self(this);
    // The window is shown first; the sound is then silenced and the profile saved before any slot
    // is read.
    show();
    m.sounds.silence();
    m.saves.saveNow();
    setDeleteCaption();
    for (int n = 1; n <= 6; ++n) {
        // Each slot's name is read into m.profile.currentplayer in turn; the selection below then
        // loads the chosen slot's profile over it.
        m.profile.currentplayer = ReadProfileName(n, *m.s.settings);
        machine[std::size_t(n)]->setText(m.profile.currentplayer.toUpper());
        if (m.profile.currentplayer.isEmpty())
            machine[std::size_t(n)]->setText(QStringLiteral("Vacant"));
    }
    // A player number that is not 1 to 6 (toInt gives 0 for text that is not a number) selects no
    // slot.
    const int current = m.profile.playernumber.toInt();
    if (current >= 1 && current <= 6)
        machine[std::size_t(current)]->select();
    // The selection yields: the window may have been closed meanwhile.
    if (!self || closing() || m.ended)
        return;
    selectWinCounter();
    selectReelSpeed();
    // A profile with no games played shows only the row titles, with no numbers.
    if (m.profile.games == 0)
        showTitlesOnly(TitleSet::Opening);
    else
        showStatistics(kOpeningPlayer);
}

void FrmBrevOptions::machine_Click(int index) {
    // A reference held locally, because the member m cannot be reached once the yield below has
    // deleted the window.
    Machine& machineState = m;
    const QPointer<FrmBrevOptions> self(this);
    m.profile.playernumber = QString::number(index);
    // Loads the chosen slot into m.profile, replacing the profile in use.
    LoadProfile(m.profile, index, LoadVariant::Selection, *m.s.settings);
    player1->setFocus();
    m.s.yield->processEvents();
    // Checked before the window's state, because nothing may run once the machine has ended.
    if (machineState.ended)
        return;
    if (!self || closing()) {
        // Closed at the yield: the main window still follows the profile now
        // current, which the closing has saved.
        showPlayer(machineState);
        return;
    }
    const QString upper = m.profile.currentplayer.toUpper();
    lblcurrentplayer->setCaption(kSelectionPlayer + upper);
    showPlayer(m);
    const int n = m.profile.playernumber.toInt();
    // Refreshes this slot's caption from the loaded name; an empty name shows "Vacant".
    if (n >= 1 && n <= 6)
        machine[std::size_t(n)]->setText(upper.isEmpty() ? QStringLiteral("Vacant") : upper);
    setDeleteCaption();
    if (m.profile.games == 0)
        showTitlesOnly(TitleSet::Selection);
    else
        showStatistics(kSelectionPlayer);
    // The settings options follow the loaded profile also when it has no
    // statistics, so that what the window shows is what a save writes.
    selectWinCounter();
    selectReelSpeed();
}

void FrmBrevOptions::setDeleteCaption() {
    // For example, the player Ann gives "Delete Currentplayer  (Ann) Details". The name is not
    // upper-cased here, unlike everywhere else.
    Btndeletedetails->setText(QStringLiteral("Delete Currentplayer  ") + QStringLiteral("(") +
                              m.profile.currentplayer + QStringLiteral(")") +
                              QStringLiteral(" Details"));
}

void FrmBrevOptions::selectWinCounter() {
    // Any value other than 1 counts as off.
    if (m.profile.winroll == 1) {
        wincounter[1]->setText(QStringLiteral("Wincounter ON "));
        // select runs wincounter_Click (unless the machine has ended), which rewrites this caption
        // without the trailing blank and clears the other option's caption.
        wincounter[1]->select();
    } else {
        wincounter[2]->setText(QStringLiteral("Wincounter OFF"));
        wincounter[2]->select();
    }
}

void FrmBrevOptions::selectReelSpeed() {
    // A speed found in no slot of kSpeedCodes, such as 0 or 3, leaves the options as they were.
    for (int k = 0; k <= 4; ++k)
        if (m.profile.reelspeed == kSpeedCodes[std::size_t(k)]) {
            // Runs setspeed_Click. For example, a speed of 8 matches index 3, and the speed label
            // then reads "Current Speed =" followed by 4.
            setspeed[std::size_t(k)]->select();
            return;
        }
}

void FrmBrevOptions::showTitlesOnly(TitleSet which) {
    // Both title sets use the opening player title.
    const QString player = kOpeningPlayer + m.profile.currentplayer.toUpper();
    const auto labels = statistics();
    if (which == TitleSet::Selection)
        lblcurrentplayer->setCaption(player);
    const Titles& titles = which == TitleSet::Opening ? openingTitles() : selectionTitles();
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setCaption(titles[i]);
    if (which == TitleSet::Opening)
        lblcurrentplayer->setCaption(player);
}

void FrmBrevOptions::showStatistics(const QString& currentTitle) {
    const Profile& p = m.profile;
    lblcurrentplayer->setCaption(currentTitle + p.currentplayer.toUpper());
    // Winning/losing is bank minus amount invested, worked out in long long. For example, a bank
    // of 500 and 800 invested show -300.
    const std::array<long long, 6> values{p.games,
                                          p.wager,
                                          p.total,
                                          static_cast<long long>(p.bank) - p.amountinvested,
                                          returnToPlayer(p.total, p.wager),
                                          p.amountinvested};
    const auto labels = statistics();
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setCaption(valueTitles()[i] + QString::number(values[i]));
}

// --- Name, details and settings ---------------------------------------------

void FrmBrevOptions::player1_KeyPress(int& keyAscii) {
    // 13 is the carriage return that Enter gives. Any other key only refreshes the delete caption,
    // because the typed name is not yet taken.
    if (keyAscii != 13) {
        setDeleteCaption();
        return;
    }
    // Setting it to 0 makes TextBox swallow the Enter key, so the line edit never sees it.
    keyAscii = 0;
    const QString typed = player1->text();
    // Names of 1 to 21 characters are accepted. An empty or longer entry is refused with a message
    // and the box is cleared, so the name stays unchanged.
    if (typed.isEmpty() || typed.size() > 21) {
        m.s.messages->show(QStringLiteral("Slot_Brev"),
                           typed.isEmpty() ? QStringLiteral("Nothing Entered")
                                           : QStringLiteral("Name Too Long"),
                           MessageBox::Icon::Information);
        player1->clear();
        lblcurrentplayer->setCaption(kNamedPlayer + m.profile.currentplayer.toUpper());
        return;
    }
    // Renames the current profile only; saveNow below writes it at once.
    m.profile.currentplayer = typed;
    player1->clear();
    const QString upper = typed.toUpper();
    lblcurrentplayer->setCaption(kNamedPlayer + upper);
    showPlayer(m);
    const int n = m.profile.playernumber.toInt();
    if (n >= 1 && n <= 6)
        machine[std::size_t(n)]->setText(upper);
    m.saves.saveNow();
    setDeleteCaption();
}

void FrmBrevOptions::Btndeletedetails_Click() {
    Profile& p = m.profile;
    // Only the statistics are zeroed; the name and the settings are kept.
    p.amountinvested = 0;
    p.wager = 0;
    p.total = 0;
    p.bank = 0;
    p.games = 0;
    m.saves.saveNow();
    lblcurrentplayer->setCaption(kSelectionPlayer + p.currentplayer.toUpper());
    const auto labels = statistics();
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i]->setCaption(labels[i] == lblreturned ? valueTitles()[i]
                                                       : valueTitles()[i] + QStringLiteral("0"));
    // Clears the main window's credit and bank displays as well.
    m.w.Lblcredit->setCaption(QString());
    m.w.PANELBANK->setCaption(QString());
}

void FrmBrevOptions::setspeed_Click(int index) {
    // For example, index 2 stores a speed of 4, and the label reads "Current Speed =" followed by
    // 3.
    m.profile.reelspeed = std::int16_t(speedOfOption(index));
    speedlab->setCaption(kSpeedTitle + QString::number(index + 1));
}

void FrmBrevOptions::wincounter_Click(int index) {
    const bool on = index == 1;
    // Only the selected option carries a caption; the other is cleared.
    m.profile.winroll = on ? 1 : 0;
    wincounter[on ? 1 : 2]->setText(on ? QStringLiteral("Wincounter ON")
                                       : QStringLiteral("Wincounter OFF"));
    wincounter[on ? 2 : 1]->setText(QString());
}

void FrmBrevOptions::SSOption1_Click() {
    // ChangeRes leaves the display as it is when the size is not offered, but the main window is
    // placed again either way.
    m.desktop().ChangeRes(800, 600);
    placeMainWindow(m.w);
}

void FrmBrevOptions::SSOption2_Click() {
    m.desktop().ChangeRes(640, 480);
    placeMainWindow(m.w);
}

// --- Closing -----------------------------------------------------------------

void FrmBrevOptions::btnokplayer_Click() {
    m.sounds.silence();
    // Saves before the main window is enabled, shown and brought to the front.
    m.saves.saveNow();
    player1->clear();
    m.w.setEnabled(true);
    m.w.show();
    m.w.raise();
    m.w.activateWindow();
    m.w.hideCellBoxes();
    // A speed of 0 is made into 1 only after the save above.
    if (m.profile.reelspeed == 0)
        m.profile.reelspeed = 1;
    close();
}

void FrmBrevOptions::Form_QueryUnload() {
    m.sounds.silence();
    m.w.setEnabled(true);
    m.w.hideCellBoxes();
    // Unlike the OK button, this path also disables the main window's double button.
    m.w.doublebutton->setEnabled(false);
    // Here the speed is set to at least 1 before the save, so the stored speed cannot be 0.
    if (m.profile.reelspeed == 0)
        m.profile.reelspeed = 1;
    m.saves.saveNow();
    player1->clear();
    m.w.show();
    m.w.raise();
    m.w.activateWindow();
    // The window is hidden, not deleted.
    hide();
}

} // namespace brev
