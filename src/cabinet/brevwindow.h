#pragma once
// The main window `brev` as designed: every control at its place, in its
// container, with its caption, font, colours and state before any code runs.
// Controls keep the machine's names and are addressed by the same indexes
// (arrays are sized so that index 0 is unused).

#include "art/art.h"
#include "cabinet/controls.h"
#include "platform/directframes.h"
#include <QAction>
#include <QMainWindow>
#include <array>
#include <functional>
#include <memory>

namespace brev {

// The client area; line segments are painted here beneath the controls.
class Surface : public QWidget {
    Q_OBJECT
  public:
    explicit Surface(QWidget* parent);
    QPixmap background;
    std::array<LineSegment, 7>* segments = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override;
};

class BrevWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit BrevWindow(QWidget* parent = nullptr);
    ~BrevWindow() override;

    // Puts the pictures into the window and its image lists.
    void loadPictures();

    Surface* surface = nullptr;

    // Displays.
    Label* PANELBANK = nullptr;
    Label* Lblcredit = nullptr;
    Label* LABWIN = nullptr;
    Label* lblwin = nullptr;
    Label* LABLAST = nullptr;
    Label* lbllast = nullptr;
    Label* lblcurrentwin = nullptr;
    Label* spinsleft = nullptr;
    Picture* thiswin = nullptr;

    // Reel windows, strip pictures and cell boxes.
    std::array<ReelWindow*, 6> reelwindow{}; // Picture1..Picture5
    std::array<Picture*, 6> reel{};          // reel1..reel5, painted by their windows
    std::array<Picture*, 16> flasher{};

    // Line badges.
    std::array<Picture*, 21> l{};

    // Machine buttons.
    std::array<PicButton*, 6> payline{};
    std::array<PicButton*, 7> play{};
    PicButton* COINSIN = nullptr;
    PicButton* doublebutton = nullptr;
    PicButton* takewin = nullptr;

    Label* pannomoney = nullptr;

    // The gamble panel and its controls.
    Picture* pandouble = nullptr;
    Label* risklab = nullptr;
    Label* lblsuit = nullptr;
    Label* lblblackred = nullptr;
    Picture* piccardholder = nullptr;
    std::array<PicButton*, 5> suitbet{};
    PicButton* betred = nullptr;
    PicButton* cancelbet = nullptr;
    PicButton* betblack = nullptr;
    std::array<PicButton*, 6> historypic{};
    Label* Lblpasthistory = nullptr;
    Picture* gamblewin = nullptr;
    Picture* gamblelose = nullptr;

    // Payline segments, drawn beneath the reel windows.
    std::array<LineSegment, 7> Lineflash{};
    LineSegment disapear; // inside flasher(13); never used

    // Timers.
    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;
    Timer* Timer4 = nullptr;
    Timer* Timerfreespins = nullptr;
    Timer* Timerwincounter = nullptr;
    Timer* Timerrespin = nullptr;

    // Image lists.
    ImageList linepics, listscatter, listwild, ImageList3, imagelistcards;

    // Menu commands.
    QAction* mnuabout = nullptr;
    QAction* mnuzerocredit = nullptr;
    QAction* mnuptble = nullptr;
    QAction* mnuplayer = nullptr;
    QAction* mnuquickcredit = nullptr;
    QAction* mnuexit = nullptr;

    // Key preview: while on, every key typed in the window goes to the key
    // handler before the control with the focus.
    bool keyPreview = true;
    std::function<void(int& keyAscii)> onKeyPress;
    // The window is asked to close (close box or system).
    std::function<void()> onQueryUnload;

    // Puts the segments' new places, colours and visibility on screen:
    // repaints only where they were shown and where they show now.
    void updateSegments();

    // Hides every cell box 1..15.
    void hideCellBoxes();
    // Enables or disables the machine's line, bet and coin buttons.
    void setMachineButtonsEnabled(bool on);

    // Frames put straight on this window's screen, for the reel animation;
    // null where the window system offers none.
    DirectFrames* directFrames();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // The segments as the last updateSegments put them on screen.
    std::array<LineSegment, 7> segmentsOnScreen_{};
    std::unique_ptr<DirectFrames> directFrames_;
    // The native window that directFrames() last tried to open on.
    WId directFramesFor_ = 0;
};

} // namespace brev
