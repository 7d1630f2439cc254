// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader learns through Qt's accessibility interfaces: Russian names for the
// windows, buttons, field, gauges and menus; the gauges' values; the cell under the keyboard
// cursor; the status bar's messages as they appear.

#include <QAccessible>
#include <QRegularExpression>
#include <QTest>

#include <vector>

#include "tests/windows/WindowFixture.h"
#include "view/FieldController.h"
#include "view/FieldImage.h"
#include "view/FieldInput.h"
#include "windows/Dialogs.h"

using namespace zel::win;
using namespace zel::win::testing;

namespace {

struct TSeen {
    QObject* Object;
    QAccessible::Event Type;
    QVariant Value;
    int Child; // -1: the object itself
};

std::vector<TSeen> Seen;

void Record(QAccessibleEvent* event) {
    QVariant value;
    if (event->type() == QAccessible::ValueChanged)
        value = static_cast<QAccessibleValueChangeEvent*>(event)->value();
    Seen.push_back({event->object(), event->type(), value, event->child()});
}

int CountSeen(QObject* object, QAccessible::Event type) {
    int n = 0;
    for (const TSeen& s : Seen)
        if (s.Object == object && s.Type == type) ++n;
    return n;
}

// The children an object's events of one type went to, in order.
std::vector<int> ChildrenSeen(QObject* object, QAccessible::Event type) {
    std::vector<int> children;
    for (const TSeen& s : Seen)
        if (s.Object == object && s.Type == type && s.Child >= 0) children.push_back(s.Child);
    return children;
}

QVariant LastValue(QObject* object) {
    QVariant value;
    for (const TSeen& s : Seen)
        if (s.Object == object && s.Type == QAccessible::ValueChanged) value = s.Value;
    return value;
}

bool Russian(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[А-Яа-яЁё]"));
    return text.contains(cyrillic);
}

QAccessibleInterface* Of(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// Every visible window, button, field, gauge, edit, status bar and menu below iface, with a
// name that is not Russian.
void Unnamed(QAccessibleInterface* iface, QStringList& out, int depth = 0) {
    if (!iface || depth > 20 || iface->state().invisible) return;
    static const QList<QAccessible::Role> named{QAccessible::Window,       QAccessible::Dialog,
                                                QAccessible::PushButton,   QAccessible::ProgressBar,
                                                QAccessible::Canvas,       QAccessible::StatusBar,
                                                QAccessible::EditableText, QAccessible::MenuBar,
                                                QAccessible::PopupMenu,    QAccessible::MenuItem};
    // "OK" is the handover button's own word, as Russian interfaces write it.
    const QString name = iface->text(QAccessible::Name);
    if (named.contains(iface->role()) && !Russian(name) && name != QStringLiteral("OK"))
        out << QStringLiteral("%1 \"%2\" (%3)")
                   .arg(iface->object() ? iface->object()->metaObject()->className() : "?")
                   .arg(iface->text(QAccessible::Name))
                   .arg(int(iface->role()));
    for (int i = 0; i < iface->childCount(); ++i)
        Unnamed(iface->child(i), out, depth + 1);
}

} // namespace

class TstAccessible : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        Seen.clear();
        QAccessible::installUpdateHandler(Record);
    }
    // The events reach a reader only while an accessibility bridge is on.
    void initTestCase() { QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000); }
    void cleanup() { QAccessible::installUpdateHandler(nullptr); }

    void everythingHasARussianName();
    void gaugesReportTheirValues();
    void fieldReportsTheCellUnderTheCursor();
    void statusMessagesAreAnnounced();
};

void TstAccessible::everythingHasARussianName() {
    TTestProgram program;
    QVERIFY(program.Created);
    XForm->show();
    QStringList unnamed;
    for (QWidget* window : {static_cast<QWidget*>(MainForm), static_cast<QWidget*>(XForm)})
        Unnamed(Of(window), unnamed);
    // The dialogs, one at a time as the game shows them.
    const std::vector<TDialog> dialogs = Flow()->Windows().Dialogs();
    QVERIFY(dialogs.size() >= 5);
    for (const TDialog& d : dialogs) {
        QVERIFY(d.Window);
        d.Window->show();
        Unnamed(Of(d.Window), unnamed);
        d.Window->hide();
    }
    // The menus, whose items show only when opened.
    for (QMenu* menu : {Parts().mmGame, Parts().N6, Parts().N7})
        Unnamed(Of(menu), unnamed);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
    QCOMPARE(Of(XForm)->text(QAccessible::Name), QStringLiteral("Панель хода"));
    QCOMPARE(Of(Parts().imField)->text(QAccessible::Name), QStringLiteral("Поле"));
}

void TstAccessible::gaugesReportTheirValues() {
    TTestProgram program;
    QVERIFY(program.Created);
    const struct {
        TGauge* Gauge;
        int Value, Max;
        QString Text;
    } before[] = {
        {Parts().pl1Gauge, 250, 250, QStringLiteral("Энергия ИГРОК 1: 250 из 250")},
        {Parts().pl2Gauge, 250, 250, QStringLiteral("Энергия ИГРОК 2: 250 из 250")},
        {XForm->numZel, 1, 5, QStringLiteral("Осталось вырвать: 1 из 5")},
    };
    for (const auto& g : before) {
        QAccessibleInterface* iface = Of(g.Gauge);
        QCOMPARE(iface->role(), QAccessible::ProgressBar);
        QAccessibleValueInterface* value = iface->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), g.Value);
        QCOMPARE(value->maximumValue().toInt(), g.Max);
        QCOMPARE(value->minimumValue().toInt(), 0);
        QCOMPARE(iface->text(QAccessible::Description), g.Text);
    }

    // Player 1's bar fills with what is spent; the reader hears what is left.
    Seen.clear();
    Flow()->OnEnergyChanged(238, 17);
    QCOMPARE(Parts().pl1Gauge->Progress(), 12);
    QCOMPARE(Of(Parts().pl1Gauge)->valueInterface()->currentValue().toInt(), 238);
    QCOMPARE(Of(Parts().pl1Gauge)->text(QAccessible::Description),
             QStringLiteral("Энергия ИГРОК 1: 238 из 250"));
    QCOMPARE(Of(Parts().pl2Gauge)->text(QAccessible::Value), QStringLiteral("17 из 250"));
    QCOMPARE(CountSeen(Parts().pl1Gauge, QAccessible::ValueChanged), 1);
    QCOMPARE(LastValue(Parts().pl1Gauge).toInt(), 238);
    QCOMPARE(CountSeen(Parts().pl2Gauge, QAccessible::ValueChanged), 1);
    QCOMPARE(LastValue(Parts().pl2Gauge).toInt(), 17);
    // An energy below zero is heard as the bar shows it.
    Flow()->OnEnergyChanged(-4, 17);
    QCOMPARE(Of(Parts().pl1Gauge)->text(QAccessible::Value), QStringLiteral("0 из 250"));

    Flow()->OnRipsLeftChanged(3);
    QCOMPARE(Of(XForm->numZel)->text(QAccessible::Description),
             QStringLiteral("Осталось вырвать: 3 из 5"));
    QCOMPARE(CountSeen(XForm->numZel, QAccessible::ValueChanged), 1);

    // Once the players have names, the energies are theirs.
    Parts().pl1energyname->setText(QStringLiteral("ROACH"));
    Parts().pl2energyname->setText(QStringLiteral("МУХА"));
    Game().StartMatch();
    QCOMPARE(Of(Parts().pl1Gauge)->text(QAccessible::Description),
             QStringLiteral("Энергия ROACH: 250 из 250"));
    QCOMPARE(Of(Parts().pl2Gauge)->text(QAccessible::Name), QStringLiteral("Энергия МУХА"));
}

void TstAccessible::fieldReportsTheCellUnderTheCursor() {
    TTestProgram program;
    QVERIFY(program.Created);
    Game().StartMatch();
    Game().MutableState().CurrentSide = zel::sdFlies;
    Parts().ScrollBox->setEnabled(true); // as "СТОП" leaves it
    MainForm->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(MainForm));
    auto* field = Parts().imField;
    QAccessibleInterface* iface = Of(field);
    QCOMPARE(iface->role(), QAccessible::Canvas);
    QCOMPARE(iface->childCount(), zel::FieldCells);
    QVERIFY(iface->text(QAccessible::Description).isEmpty()); // no cursor yet
    QCOMPARE(iface->focusChild(), nullptr);

    // The reader's focus follows the cursor from cell to cell, in reading order.
    Seen.clear();
    MainForm->Field().MoveCursor(0, 0);
    QVERIFY(field->hasFocus());  // the field takes the focus with the cursor
    for (int i = 0; i < 23; ++i) // across the edge: column 3 of the next pass
        MainForm->Field().MoveCursor(1, 0);
    MainForm->Field().MoveCursor(0, -1);
    QCOMPARE(field->CursorCell(), (zel::TCell{3, 9}));
    const std::vector<int> focused = ChildrenSeen(field, QAccessible::Focus);
    QCOMPARE(focused.size(), std::size_t(25));
    QCOMPARE(focused.front(), 0);
    QCOMPARE(focused[20], 0); // column 19 wraps to column 0
    QCOMPARE(focused.back(), 9 * zel::FieldCols + 3);

    const zel::TTileKind kind = Game().State().Grid[zel::CellIndex(3, 9)];
    QAccessibleInterface* cell = iface->child(focused.back());
    QCOMPARE(iface->focusChild(), cell);
    QCOMPARE(iface->indexOfChild(cell), focused.back());
    QCOMPARE(cell->parent(), iface);
    QCOMPARE(cell->text(QAccessible::Name), zel::view::DescribeCell(kind, zel::sdFlies));
    QCOMPARE(cell->text(QAccessible::Description), QStringLiteral("Столбец 4, ряд 10"));
    QVERIFY(cell->state().focused);
    QVERIFY(!iface->child(0)->state().focused);
    QCOMPARE(iface->childAt(cell->rect().center().x(), cell->rect().center().y()), cell);
    // The field itself says the same of the cursor's cell.
    QCOMPARE(iface->text(QAccessible::Description), cell->text(QAccessible::Name));
    QCOMPARE(iface->text(QAccessible::Value), QStringLiteral("Столбец 4, ряд 10"));

    // The same cell heard again after the field has settled under it.
    Seen.clear();
    Flow()->OnFieldChanged();
    QCOMPARE(ChildrenSeen(field, QAccessible::Focus), std::vector<int>{9 * zel::FieldCols + 3});

    // Every kind in the right button's words, for the side to move.
    for (zel::TTileKind k : {zel::tkUp, zel::tkAll, zel::tkFly, zel::tkRoach, zel::tkEmpty}) {
        Game().MutableState().Grid[zel::CellIndex(3, 9)] = k;
        QCOMPARE(cell->text(QAccessible::Name), zel::view::DescribeCell(k, zel::sdFlies));
    }
    Game().MutableState().Grid[zel::CellIndex(3, 9)] = zel::tkFly;
    QCOMPARE(cell->text(QAccessible::Name), QStringLiteral("Это Ваша муха"));

    // A mouse press hides the cursor: no cell has the reader's focus any more.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(iface->focusChild(), nullptr);
    QVERIFY(!cell->state().focused);
}

void TstAccessible::statusMessagesAreAnnounced() {
    TTestProgram program;
    QVERIFY(program.Created);
    QAccessibleInterface* bar = Of(Parts().StatusBar1);
    QCOMPARE(bar->role(), QAccessible::StatusBar);
    QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Строка состояния"));

    // Each new text shows the bar's last child, a notification named with it: readers speak
    // a notification that shows, whatever has the focus.
    const int last = bar->childCount() - 1;
    QAccessibleInterface* note = bar->child(last);
    QCOMPARE(note->role(), QAccessible::Notification);
    QCOMPARE(bar->indexOfChild(note), last);
    QVERIFY(note->state().invisible); // nothing said yet
    Seen.clear();
    Flow()->OnInsectKilled(true);
    QCOMPARE(CountSeen(Parts().StatusBar1, QAccessible::DescriptionChanged), 1);
    QCOMPARE(ChildrenSeen(Parts().StatusBar1, QAccessible::ObjectShow), std::vector<int>{last});
    QCOMPARE(bar->text(QAccessible::Description), QStringLiteral("Своего убили!"));
    QCOMPARE(note->text(QAccessible::Name), QStringLiteral("Своего убили!"));
    QVERIFY(!note->state().invisible);

    // A field message, through the field's own path.
    Game().StartMatch();
    Game().MutableState().Phase = zel::tpRipping;
    Game().MutableState().Grid[0] = zel::tkRoach;
    Parts().ScrollBox->setEnabled(true);
    Seen.clear();
    MainForm->Field().imFieldMouseDown(Qt::LeftButton, 3, 3);
    QCOMPARE(bar->text(QAccessible::Description), zel::view::MsgUseless);
    QCOMPARE(CountSeen(Parts().StatusBar1, QAccessible::DescriptionChanged), 1);
    QCOMPARE(ChildrenSeen(Parts().StatusBar1, QAccessible::ObjectShow), std::vector<int>{last});
    QCOMPARE(note->text(QAccessible::Name), zel::view::MsgUseless);
    QVERIFY(bar->text(QAccessible::Value).contains(zel::view::MsgUseless));
}

QTEST_MAIN(TstAccessible)
#include "tst_accessible.moc"
