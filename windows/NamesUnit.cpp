// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/NamesUnit.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <array>

#include "assets/Pictures.h"
#include "windows/Constants.h"

namespace zel::win {

// A surrogate pair counts as one character, so the limit on a name is not halved for characters
// outside the basic plane: a letter followed by an emoji has size 3 but counts as 2. A lone
// surrogate still counts as one. Combining marks count separately.
int CharCount(const QString& text) {
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        ++count;
    }
    return count;
}

namespace {
// Start of the character that ends just before position end.
int PreviousCharStart(const QString& text, int end) {
    // Needs end of at least 1; for 0 it would return -1, so both loops in validate() test for that
    // before calling. Stepping over a whole pair keeps a cut from leaving half a character behind.
    if (end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate())
        return end - 2;
    return end - 1;
}
} // namespace

// Besides control characters such as tabs and line breaks, this covers the invisible Unicode marks
// that set text direction, which could reorder the text shown around a name.
bool DroppedFromNames(QChar c) {
    const char16_t u = c.unicode();
    return c.category() == QChar::Other_Control || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F || u == 0x061C;
}

// Repairs the text and the cursor in place instead of refusing the edit, so a paste that is too
// long or holds unwanted characters still goes in as far as it fits. The steps depend on their
// order: the length is checked last because upper-casing can lengthen the text.
QValidator::State TNameValidator::validate(QString& input, int& pos) const {
    pos = std::clamp(pos, 0, static_cast<int>(input.size()));
    // Runs backwards so that a removal does not shift the positions still to be looked at. The
    // cursor moves back only for characters removed before it.
    for (int i = static_cast<int>(input.size()) - 1; i >= 0; --i)
        if (DroppedFromNames(input[i])) {
            input.remove(i, 1);
            if (i < pos) --pos;
        }
    const QString upper = input.toUpper();
    if (upper != input) {
        // Upper-casing can change the length, so the cursor is placed after the upper-cased left
        // part: in "aßb" with the cursor at 2, the text becomes "ASSB" and the cursor 3.
        pos = static_cast<int>(input.left(pos).toUpper().size());
        input = upper;
    }
    int excess = CharCount(input) - MaxChars;
    if (excess > 0) {
        // The text just typed or pasted ends at the cursor: cut its tail first.
        int start = pos;
        // Walks back from the cursor one whole character for each one in excess. With "ABXYC", the
        // cursor at 4 and an excess of 2, start ends at 2, "XY" goes and "ABC" remains with the
        // cursor at 2.
        while (excess > 0 && start > 0) {
            start = PreviousCharStart(input, start);
            --excess;
        }
        input.remove(start, pos - start);
        pos = start;
        // Reached with an excess only when everything before the cursor is already gone, for
        // example when the cursor stood at 0; the rest is then cut from the end.
        while (excess > 0 && !input.isEmpty()) {
            input.truncate(PreviousCharStart(input, static_cast<int>(input.size())));
            --excess;
        }
        pos = std::min(pos, static_cast<int>(input.size()));
    }
    return Acceptable;
}

TNameEdit::TNameEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TNameValidator(this));
}

// QLineEdit selects the whole text when focus arrives by Tab, and the next key would replace the
// name. The base handler has to run first, since it makes that selection.
void TNameEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason) deselect();
}

namespace {
// The opponent's row, between the names and the buttons.
constexpr int OpponentRowHeight = 34;

// Beside a name the person types.
const std::array<zel::view::TText, zel::SideCount> PersonLabel{
    ZEL_TEXT("zel::win::TNamesForm", "Вы будете играть за тараканов. Введите Ваше имя:"),
    ZEL_TEXT("zel::win::TNamesForm", "Вы будете играть за мух. Введите Ваше имя:")};
// Where the prompt beside a player's title starts: at its design place, or after a title
// wider than its design width (a translation's).
int PromptLeft(const QLabel* title) {
    // The title must already have its final size. One at x 80 and 90 wide has its right edge at
    // 169, so the prompt starts at 175; at 70 wide or less it stays at 149.
    constexpr int designWidth = 70, designLeft = 149, gap = 6;
    return title->width() > designWidth ? std::max(designLeft, title->geometry().right() + gap)
                                        : designLeft;
}
} // namespace

TNamesForm::TNamesForm(QWidget* parent) : TDialogForm(parent) {
    using namespace dlg;
    setObjectName(QStringLiteral("NamesForm"));
    SetBorder(TBorderStyle::bsToolWindow);
    setWindowTitle(tr("Ввод имен игроков"));
    // The design's window and, under the names, the opponent's row.
    SetClientSize(528, 185 + OpponentRowHeight);

    Bevel1 = new TBevel(this, TBevel::bsFrame);
    Bevel1->setGeometry(0, 0, 528, 185 + OpponentRowHeight);
    using zel::art::EPicture;
    Image1 = Image(this, EPicture::imBwRoach, 16, 16, 55, 55);
    Image2 = Image(this, EPicture::imBwFly, 16, 80, 55, 55);

    const QFont bold15 = DesignFont(QStringLiteral("MS Sans Serif"), 15, true);
    PlayerOnesName =
        StaticText(this, PlayerTitle[zel::sdRoaches] + QLatin1Char(','), bold15, 80, 33, 70, 20);
    SetFontColour(PlayerOnesName, clNavy);
    Label1 = StaticText(this, PersonLabel[zel::sdRoaches], PromptLeft(PlayerOnesName), 35);
    Edit1 = new TNameEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(419, 33, 94, 21);
    Edit1->setAccessibleName(tr("%1, имя").arg(PlayerTitle[zel::sdRoaches]));

    StaticText1 =
        StaticText(this, PlayerTitle[zel::sdFlies] + QLatin1Char(','), bold15, 80, 97, 70, 20);
    SetFontColour(StaticText1, clMaroon);
    Label2 = StaticText(this, PersonLabel[zel::sdFlies], PromptLeft(StaticText1), 99);
    Edit2 = new TNameEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setGeometry(419, 97, 94, 21);
    Edit2->setAccessibleName(tr("%1, имя").arg(PlayerTitle[zel::sdFlies]));

    constexpr int row = 144, below = OpponentRowHeight;
    Label3 = StaticText(this, tr("Соперник:"), 16, row + 4);
    cbOpponent = new QComboBox(this);
    cbOpponent->setObjectName(QStringLiteral("cbOpponent"));
    cbOpponent->addItem(tr("человек"));
    // Row 0 is the person, and Opponent() reads any later row's index as the strength itself. That
    // holds only while MinStrength is 1 and no other row is put in between.
    for (int strength = zel::MinStrength; strength <= zel::MaxStrength; ++strength)
        cbOpponent->addItem(tr("компьютер: %1").arg(StrengthName(strength)));
    cbOpponent->setGeometry(84, row, 150, 22);
    cbOpponent->setAccessibleName(tr("Соперник"));
    Label3->setBuddy(cbOpponent);
    Label4 = StaticText(this, tr("Вы играете за:"), 246, row + 4);
    cbSide = new QComboBox(this);
    cbSide->setObjectName(QStringLiteral("cbSide"));
    // The order matters: index 0 is read and set as the roaches, index 1 as the flies.
    cbSide->addItem(tr("тараканов (ходят первыми)"));
    cbSide->addItem(tr("мух"));
    cbSide->setGeometry(336, row, 177, 22);
    cbSide->setAccessibleName(tr("Вы играете за"));
    Label4->setBuddy(cbSide);
    cbSide->setEnabled(false);

    btPlay = PictureButton(this, tr("Играть !"), EPicture::BtnPlay, 275, 144 + below, 89, 25);
    btExit = PictureButton(this, tr("Выход"), EPicture::BtnNoEntry, 163, 144 + below, 89, 25);
    btNetwork = Button(this, TextNetworkGame, 16, 144 + below, 130, 25);
    btNetwork->setObjectName(QStringLiteral("btNetwork"));
    Button1 = Button(this, QStringLiteral("Button1"), 424, 136 + below, 75, 25);
    Button1->setAccessibleName(tr("К другому имени"));
    // It hides the default button and starts below the opponent's row, which it would cut.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // The top comes to 168 and the height to 34, which covers Button1 from 170 down while staying
    // 2 pixels below the combo boxes.
    const int panelTop = row + 22 + 2;
    Panel1->setGeometry(414, panelTop, 105, 127 + below + 41 - panelTop);
    Panel1->setAutoFillBackground(true);
    Panel1->raise();

    // The design's order, the names, "Играть !" and "Выход", so that Tab and Space after the
    // second name start the match; the opponent's row and "Сетевая игра…" come after them, and
    // the covered default button last. A name the computer or the other machine holds, and the
    // side while no computer plays, are skipped.
    setTabOrder(Edit1, Edit2);
    // Each call puts its second widget right after its first, so the calls must follow the chain
    // from front to back.
    setTabOrder(Edit2, btPlay);
    setTabOrder(btPlay, btExit);
    setTabOrder(btExit, cbOpponent);
    setTabOrder(cbOpponent, cbSide);
    setTabOrder(cbSide, btNetwork);
    setTabOrder(btNetwork, Button1);

    // The window is brought up to date before the signal goes out, so a listener finds the names
    // and labels already matching the choice.
    const auto changed = [this] {
        ApplyOpponent();
        emit OpponentChanged(Opponent());
    };
    // Connected only after the lists are filled, because adding the first item already changes the
    // current index and would report a choice nobody made.
    connect(cbOpponent, &QComboBox::currentIndexChanged, this, changed);
    connect(cbSide, &QComboBox::currentIndexChanged, this, changed);

    connect(Button1, &QPushButton::clicked, this, &TNamesForm::Button1Click);
    connect(btPlay, &QPushButton::clicked, this, &TNamesForm::btPlayClick);
    connect(btExit, &QPushButton::clicked, this, &TNamesForm::btExitClick);
    connect(btNetwork, &QPushButton::clicked, this, &TNamesForm::NetworkClicked);
}

TNamesForm::~TNamesForm() = default;

void TNamesForm::FormShow() {
    (Edit1->isEnabled() ? Edit1 : Edit2)->setFocus();
    activateWindow();
}

void TNamesForm::keyPressEvent(QKeyEvent* event) {
    // A focused button takes Enter itself; anywhere else Enter is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // While the form is waiting Button1 is disabled, so click() does nothing and Enter is
        // simply swallowed.
        Button1->click();
        return;
    }
    TDialogForm::keyPressEvent(event);
}

// Called through click(), which leaves the focus where it was, so the focused edit is still the
// one typed in. With the other name disabled, or the focus elsewhere, nothing moves.
void TNamesForm::Button1Click() {
    QWidget* focused = focusWidget();
    if (focused == Edit1 && Edit2->isEnabled())
        Edit2->setFocus();
    else if (focused == Edit2 && Edit1->isEnabled())
        Edit1->setFocus();
}

void TNamesForm::btPlayClick() {
    // Both texts go out as shown, including a name the computer or the other machine holds; an
    // empty name is not stopped here.
    emit PlayClicked(Edit1->text(), Edit2->text());
}

QString TNamesForm::ComputerLabel(zel::TSide side, int strength) {
    return tr("За %1 играет компьютер, сила «%2».")
        .arg(side == zel::sdRoaches ? tr("тараканов") : tr("мух"), StrengthName(strength));
}

// Sets the row from outside without emitting OpponentChanged: the combo boxes' signals are
// blocked, which is why ApplyOpponent() is called by hand.
void TNamesForm::ShowOpponent(const TOpponentChoice& choice) {
    // In a network match the row shows the other machine; the choice waits for its end.
    if (RemoteSide) {
        RowBeforeRemote = choice;
        return;
    }
    const QSignalBlocker blockOpponent(cbOpponent);
    const QSignalBlocker blockSide(cbSide);
    // Clamping keeps a computer opponent a computer: a strength of 0 selects row 1, not the
    // person's row 0, and one beyond the list selects the last row.
    cbOpponent->setCurrentIndex(
        choice.Computer ? std::clamp(choice.Strength, 1, cbOpponent->count() - 1) : 0);
    cbSide->setCurrentIndex(choice.PersonSide == zel::sdRoaches ? 0 : 1);
    ApplyOpponent();
}

TOpponentChoice TNamesForm::Opponent() const {
    // During a network match the combo box stands at -1, which would read as a person, so the
    // choice saved beforehand is returned.
    if (RemoteSide) return RowBeforeRemote;
    TOpponentChoice choice;
    choice.Computer = cbOpponent->currentIndex() > 0;
    if (choice.Computer) choice.Strength = cbOpponent->currentIndex();
    choice.PersonSide = cbSide->currentIndex() == 1 ? zel::sdFlies : zel::sdRoaches;
    return choice;
}

// Brings both names, labels and enabled states in line with the row, RemoteSide and Waiting. It
// can be called repeatedly: Holder remembers who held each name last, so text is saved or restored
// only when the holder changes.
void TNamesForm::ApplyOpponent() {
    const TOpponentChoice choice = Opponent();
    cbOpponent->setEnabled(!RemoteSide);
    cbSide->setEnabled(!RemoteSide && choice.Computer);
    // A network match is left before another is hosted or joined.
    btNetwork->setEnabled(!RemoteSide);
    for (zel::TSide side : {zel::sdRoaches, zel::sdFlies}) {
        TNameEdit* edit = side == zel::sdRoaches ? Edit1 : Edit2;
        QLabel* label = side == zel::sdRoaches ? Label1 : Label2;
        TNameHolder holder = nhPerson;
        if (RemoteSide)
            holder = side == *RemoteSide ? nhRemote : nhPerson;
        else if (choice.Computer && side != choice.PersonSide)
            holder = nhComputer;
        // Must come before the switch, which overwrites the edit. A name typed for the roaches is
        // kept here when the computer takes that side and put back when the person returns.
        if (Holder[side] == nhPerson && holder != nhPerson) TypedName[side] = edit->text();
        switch (holder) {
        case nhComputer:
            edit->setText(ComputerName);
            label->setText(ComputerLabel(side, choice.Strength));
            break;
        case nhRemote:
            edit->setText(RemoteName);
            label->setText(RemoteLabel(side));
            break;
        case nhPerson:
            // Only on return from another holder; otherwise every call would replace what the
            // person is typing with an older saved name.
            if (Holder[side] != nhPerson) edit->setText(TypedName[side]);
            label->setText(PersonLabel[side]);
            break;
        }
        label->adjustSize();
        Holder[side] = holder;
        edit->setEnabled(holder == nhPerson && !Waiting);
    }
    // The focus leaves a name the computer has taken for the person's own.
    QWidget* focused = focusWidget();
    if (focused && !focused->isEnabled()) (Edit1->isEnabled() ? Edit1 : Edit2)->setFocus();
}

QString TNamesForm::RemoteLabel(zel::TSide side) {
    return tr("За %1 играет %2.")
        .arg(side == zel::sdRoaches ? tr("тараканов") : tr("мух"), RemotePlayer);
}

void TNamesForm::ShowRemoteName(std::optional<zel::TSide> side, const QString& name) {
    const QSignalBlocker blockOpponent(cbOpponent);
    const QSignalBlocker blockSide(cbSide);
    // Saved only on entering a network match, so a later call with a new name keeps the first
    // choice. It must precede the assignment to RemoteSide, after which Opponent() would return
    // the saved value itself.
    if (side && !RemoteSide) RowBeforeRemote = Opponent();
    const bool ending = !side && RemoteSide;
    RemoteSide = side;
    RemoteName = name;
    if (side) {
        // The row says who plays the other side: no choice of the list, the placeholder.
        cbOpponent->setPlaceholderText(RemotePlayer);
        cbOpponent->setCurrentIndex(-1);
        // The side box shows this machine's player, so it takes the side opposite to the remote
        // one.
        cbSide->setCurrentIndex(*side == zel::sdRoaches ? 1 : 0);
    } else if (ending) {
        // RemoteSide is already empty here; were it still set, ShowOpponent() would only store the
        // choice again and leave the row unchanged.
        ShowOpponent(RowBeforeRemote);
        return;
    }
    ApplyOpponent();
}

void TNamesForm::ShowOwnName(zel::TSide side, const QString& name) {
    // A name held by the computer or the other machine is left alone, and the given name is not
    // kept for later.
    if (Holder[side] != nhPerson) return;
    (side == zel::sdRoaches ? Edit1 : Edit2)->setText(name);
}

// The names are locked through ApplyOpponent(), which reads Waiting, so it has to be set first.
// "Выход" stays enabled, leaving the person a way out of the wait.
void TNamesForm::ShowWaiting(bool waiting) {
    Waiting = waiting;
    for (QWidget* part : {static_cast<QWidget*>(btPlay), static_cast<QWidget*>(Button1)})
        part->setEnabled(!waiting);
    ApplyOpponent();
}

void TNamesForm::btExitClick() {
    emit ExitClicked();
}

} // namespace zel::win
