/*
 * Builds the about dialog at fixed positions: the emblem, a wrapped title, an OK button, a caption
 * and a link button that opens an address from the settings store. Focus tracking keeps OK drawn
 * as the default button except while the link button has focus. keyPressEvent makes Enter and Esc
 * press OK wherever the focus is. paintEvent draws the two Line1 segments set at the end of the
 * constructor.
 */
#include "cabinet/aboutbrev.h"

#include "art/art.h"
#include "cabinet/machine.h"
#include <QApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>

namespace brev {

AboutBrev::AboutBrev(Machine& m, QWidget* parent)
    : SecondaryWindow(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                  Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m(m) {
    setWindowTitle(QStringLiteral("Slot_Brev"));
    setWindowIcon(QIcon(art::emblemIcon()));
    setFixedSize(px(5730), px(3690));
    const QFont windowFont = dialogFont();

    picIcon = new Picture(this, twipsRect(240, 240, 450, 450));
    picIcon->setPicture(art::emblemIcon());
    picIcon->sizeToPicture();

    lblTitle = placeLabel(this, twipsRect(840, 120, 3135, 825), windowFont, Qt::black,
                          QStringLiteral("brev - a seaside golf slot machine"));
    lblTitle->setWordWrap(true);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setGeometry(twipsRect(4200, 240, 1260, 345));
    cmdOK->setFont(windowFont);
    cmdOK->setDefault(true);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Label2 = placeLabel(this, twipsRect(60, 960, 2175, 375), dialogFont(9.75, true),
                        QColor(0, 0, 255), QStringLiteral("See More Slots At :-"));
    Label2->setObjectName(QStringLiteral("Label2"));

    cmdmoravel = commandButton(this, twipsRect(2280, 960, 3375, 315), QStringLiteral("Moravel"),
                               serifFont(14.25), QColor(255, 0, 0));
    cmdmoravel->setObjectName(QStringLiteral("cmdmoravel"));
    connect(cmdmoravel, &QAbstractButton::clicked, this, [this] { cmdmoravel_Click(); });

    // Tab moves between OK and the link button, in that order.
    setTabChain({cmdOK, cmdmoravel});
    cmdOK->setFocus();
    // OK is drawn as the default button, which also marks its focus, except
    // while the link button has the focus: Enter then presses that one.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Only focus moves inside this dialog change the default, so focus going to another window
        // leaves OK's state as it was.
        if (now && now->window() == this)
            cmdOK->setDefault(now != cmdmoravel);
    });

    // The two segments lie 15 units apart: grey at 2445 / 15 = 163 pixels and white at 2460 / 15 =
    // 164 pixels. Together they give a one-pixel etched groove.
    Line1[0] = {105, 2460, 5654, 2460, Qt::white, true};
    Line1[1] = {90, 2445, 5654, 2445, QColor(128, 128, 128), true};
}

void AboutBrev::Form_Load() {
    // This replaces the title set in the constructor once Form_Load is called.
    setWindowTitle(QStringLiteral("About ") + QStringLiteral("slot_brev"));
}

QString AboutBrev::moreSlotsAddress() const {
    const std::optional<QString> stored =
        m.s.settings->read(QString::fromLatin1(kLinkSection), QString::fromLatin1(kMoreSlotsKey));
    // A stored address is used only if it has something other than whitespace, and it is used
    // trimmed. A missing or blank entry falls back to kMoreSlotsDefault.
    if (stored && !stored->trimmed().isEmpty())
        return stored->trimmed();
    return QString::fromLatin1(kMoreSlotsDefault);
}

void AboutBrev::cmdmoravel_Click() {
    m.desktop().ExecuteLink(moreSlotsAddress());
}

void AboutBrev::keyPressEvent(QKeyEvent* event) {
    // OK is both the default and the cancel button: Enter and Esc press it
    // wherever the focus is.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        cmdOK->click();
        return;
    default:
        // Every other key goes to the base window unchanged.
        SecondaryWindow::keyPressEvent(event);
    }
}

void AboutBrev::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (std::size_t i = 0; i < Line1.size(); ++i) {
        const LineSegment& line = Line1[i];
        if (!line.visible)
            continue;
        // The first segment, the white one, is 2 pixels wide; the grey one is 1 pixel wide.
        p.setPen(QPen(line.colour, i == 0 ? 2 : 1));
        // Stored coordinates are divided by 15 to get pixels, so 90 becomes 6 and 5654 becomes
        // about 377.
        p.drawLine(QPointF(line.x1 / 15.0, line.y1 / 15.0),
                   QPointF(line.x2 / 15.0, line.y2 / 15.0));
    }
}

} // namespace brev
