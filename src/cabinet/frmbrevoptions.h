#pragma once
// The options window `frmbrevoptions`: the six player profiles with the
// current one's statistics, its name, Delete Details, the win counter, the
// reel speed and the screen size.

#include "cabinet/secondarywindow.h"
#include <QLineEdit>
#include <array>

namespace brev {

class Machine;

// A text box whose key press handler sees each typed character as its code
// (KeyAscii) first and may swallow it by setting it to 0.
class TextBox : public QLineEdit {
    Q_OBJECT
  public:
    TextBox(QWidget* parent, QRect place);
    std::function<void(int& keyAscii)> onKeyPress;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class FrmBrevOptions : public SecondaryWindow {
    Q_OBJECT
  public:
    explicit FrmBrevOptions(Machine& m);

    // Handlers.
    void Form_Load();
    void machine_Click(int index);
    void player1_KeyPress(int& keyAscii);
    void Btndeletedetails_Click();
    void setspeed_Click(int index);
    void wincounter_Click(int index);
    void SSOption1_Click();
    void SSOption2_Click();
    void btnokplayer_Click();
    void Form_QueryUnload();

    // The reel-speed code of option 0..4.
    static int speedOfOption(int index);

    // Controls, with their design indexes (index 0 unused where they count from 1).
    CaptionedFrame* Framemain = nullptr;
    Label* lblplayername = nullptr;
    TextBox* player1 = nullptr;
    Label* lblcurrentplayer = nullptr;
    std::array<OptionButton*, 7> machine{};
    Label* lblgames = nullptr;
    Label* lblwager = nullptr;
    Label* lbltotalwon = nullptr;
    Label* lblwinlose = nullptr;
    Label* lblreturned = nullptr;
    Label* lblinvested = nullptr;
    PicButton* Btndeletedetails = nullptr;
    PicButton* btnokplayer = nullptr;

    CaptionedFrame* Framecounter = nullptr;
    std::array<OptionButton*, 3> wincounter{};
    CaptionedFrame* Frame1 = nullptr;
    OptionButton* SSOption1 = nullptr;
    OptionButton* SSOption2 = nullptr;
    Label* Label5 = nullptr;
    CaptionedFrame* Framespeed = nullptr;
    std::array<OptionButton*, 5> setspeed{};
    Label* fastslow = nullptr;
    Label* speedlab = nullptr;

  private:
    enum class TitleSet { Opening, Selection };
    void setDeleteCaption();
    void selectWinCounter();
    void selectReelSpeed();
    void showTitlesOnly(TitleSet which);
    void showStatistics(const QString& currentTitle);
    std::array<Label*, 6> statistics() const;

    Machine& m;
};

} // namespace brev
