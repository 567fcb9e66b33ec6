#pragma once

// For the tests of the real windows: a save's bytes and its component files read and changed at the offsets of the
// save format (never through the editor's own records), and the controls of one window found and used as a user
// uses them.
#include "records/cp1252.h"
#include "shell/main_window.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"

#include <QByteArray>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QCloseEvent>
#include <QWindow>
#include <QtTest>
#include <QtTest/qtestspontaneevent.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

namespace gui_test {

// Directory entries of the save and their record lengths.
enum Entry { Firstnames = 3, Secondnames = 4, CommonNames = 5, Clubs = 7, Nations = 15, Stadiums = 16, Staff = 17,
             Preferences = 18, NonPlayers = 19, Players = 20 };
inline int recordLength(Entry e)
{
    switch (e) {
    case Firstnames:
    case Secondnames:
    case CommonNames: return 60;
    case Clubs: return 581;
    case Nations: return 290;
    case Stadiums: return 78;
    case Staff: return 110;
    case Preferences: return 52;
    case NonPlayers: return 68;
    case Players: return 70;
    }
    return 1;
}
inline const char* componentFile(Entry e)
{
    switch (e) {
    case Firstnames: return "Firstnames.dat";
    case Secondnames: return "Secondnames.dat";
    case CommonNames: return "CommonNames.dat";
    case Clubs: return "Club.dat";
    case Nations: return "Nation.dat";
    case Stadiums: return "Stadium.dat";
    case Staff: return "Staff.dat";
    case Preferences: return "Preferences.dat";
    case NonPlayers: return "NonPlayer.dat";
    case Players: return "Player.dat";
    }
    return "";
}

// Staff record offsets.
constexpr int FirstNameAt = 4, SurnameAt = 8, CommonNameAt = 12, BirthDayAt = 16, BirthYearAt = 18, NationAt = 26,
              SecondNationAt = 30, CapsAt = 34, IntGoalsAt = 35, NationalTeamAt = 36, NationalJobAt = 40, ClubAt = 57,
              JobAt = 61, MentalAt = 86, SquadStatusAt = 94, ClassificationAt = 95, PlayerIndexAt = 97,
              PreferencesAt = 101, NonPlayerIndexAt = 105, EuropeAt = 109;
// Player record offsets: the attributes, attribute n at AttributesAt + n, then Morale.
constexpr int AttributesAt = 27, MoraleAt = 69;
// Club record offsets.
constexpr int LongNameAt = 4, MainStadiumAt = 105, ReserveStadiumAt = 110, AverageAttendanceAt = 115, SquadAt = 215,
              SquadPlaces = 50;
// Stadium record offsets.
constexpr int StadiumNameAt = 4, CapacityAt = 60;
// Preferences record: slot k of a group at its offset + 4k.
constexpr int FavouriteClubsAt = 4, DislikedClubsAt = 16, FavouriteStaffAt = 28, DislikedStaffAt = 40;

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Little-endian fields at a byte position.
inline int u8At(const QByteArray& b, qint64 p) { return std::uint8_t(b.at(p)); }
inline int s16At(const QByteArray& b, qint64 p)
{
    return std::int16_t(std::uint16_t(u8At(b, p) | u8At(b, p + 1) << 8));
}
inline int s32At(const QByteArray& b, qint64 p)
{
    return std::int32_t(std::uint32_t(u8At(b, p)) | std::uint32_t(u8At(b, p + 1)) << 8
                        | std::uint32_t(u8At(b, p + 2)) << 16 | std::uint32_t(u8At(b, p + 3)) << 24);
}
inline void setAt(QByteArray& b, qint64 p, int width, int v)
{
    for (int k = 0; k < width; ++k)
        b[p + k] = char((std::uint32_t(v) >> (8 * k)) & 0xff);
}
// A text field up to its first NUL, as the windows show it.
inline QString textAt(const QByteArray& b, qint64 p, int width = 51)
{
    const char* start = b.constData() + p;
    return QString::fromStdString(velmora::cp1252::toUtf8(std::string(start, strnlen(start, std::size_t(width)))));
}

// The records of a component file, laid end to end from its first byte.
class Records {
public:
    Records(QByteArray bytes, Entry e) : m_bytes(std::move(bytes)), m_length(recordLength(e)) {}
    // The component file of the open save at savePath.
    Records(const QString& savePath, Entry e) : Records(readAll(savePath + QLatin1String(componentFile(e))), e) {}

    int u8(int i, int at) const { return u8At(m_bytes, pos(i, at)); }
    int s16(int i, int at) const { return s16At(m_bytes, pos(i, at)); }
    int s32(int i, int at) const { return s32At(m_bytes, pos(i, at)); }
    void set(int i, int at, int width, int v) { setAt(m_bytes, pos(i, at), width, v); }
    QString text(int i, int at) const { return textAt(m_bytes, pos(i, at)); }
    const QByteArray& bytes() const { return m_bytes; }

private:
    qint64 pos(int i, int at) const { return qint64(i) * m_length + at; }

    QByteArray m_bytes;
    int m_length;
};

// Where two byte strings differ first, for a message that can be read; empty when they are equal.
inline QString differenceOf(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return {};
    qsizetype i = 0;
    while (i < actual.size() && i < expected.size() && actual[i] == expected[i])
        ++i;
    return QStringLiteral("first difference at byte %1 of %2 (expected %3): %4 instead of %5")
        .arg(i)
        .arg(actual.size())
        .arg(expected.size())
        .arg(i < actual.size() ? u8At(actual, i) : -1)
        .arg(i < expected.size() ? u8At(expected, i) : -1);
}

// A whole save: each entry's records lie where its directory entry says.
class SaveBytes {
public:
    explicit SaveBytes(QByteArray bytes) : m_bytes(std::move(bytes)) {}

    int count(Entry e) const { return s32At(m_bytes, directory(e) + 4) / recordLength(e); }
    int u8(Entry e, int i, int at) const { return u8At(m_bytes, pos(e, i, at)); }
    int s16(Entry e, int i, int at) const { return s16At(m_bytes, pos(e, i, at)); }
    int s32(Entry e, int i, int at) const { return s32At(m_bytes, pos(e, i, at)); }
    void set(Entry e, int i, int at, int width, int v) { setAt(m_bytes, pos(e, i, at), width, v); }
    QString text(Entry e, int i, int at) const { return textAt(m_bytes, pos(e, i, at)); }

    QString name(Entry table, int index) const
    {
        return index < 0 || index >= count(table) ? QString() : text(table, index, 0);
    }
    QString fullName(int staff) const
    {
        return name(Firstnames, s32(Staff, staff, FirstNameAt)) + QLatin1Char(' ')
            + name(Secondnames, s32(Staff, staff, SurnameAt));
    }
    QString clubName(int club) const { return text(Clubs, club, LongNameAt); }
    QString nationName(int nation) const { return text(Nations, nation, 4); }
    // The squad places of a club that name a person, in place order: not -1, not staff index 0, below StaffCount.
    QList<int> squadMembers(int club) const
    {
        QList<int> members;
        for (int k = 0; k < SquadPlaces; ++k)
            if (const int v = s32(Clubs, club, SquadAt + 4 * k); v > 0 && v < count(Staff))
                members.append(v);
        return members;
    }
    // The player record of a person, or -1 for none that the save holds.
    int playerOf(int staff) const
    {
        const int p = s32(Staff, staff, PlayerIndexAt);
        return p >= 0 && p < count(Players) ? p : -1;
    }

    const QByteArray& bytes() const { return m_bytes; }

private:
    static qint64 directory(Entry e) { return 12 + (qint64(e) - 1) * 268; }
    qint64 pos(Entry e, int i, int at) const { return s32At(m_bytes, directory(e)) + qint64(i) * recordLength(e) + at; }

    QByteArray m_bytes;
};

// The control of that name on the window itself, its menus included, not on a dialog it owns (the scout and the
// club window share names with the main window's tabs).
template <class T>
T* control(QWidget* window, const QString& name)
{
    for (T* found : window->findChildren<T*>(name)) {
        bool owned = false;
        for (QObject* o = found; o && o != window; o = o->parent())
            owned = owned || qobject_cast<QDialog*>(o);
        if (!owned)
            return found;
    }
    qFatal("no control %s on %s", qPrintable(name), qPrintable(window->objectName()));
    return nullptr;
}

// A control of the editor's tabs, its tab made the current one, as a user must before clicking into it. A tab may be
// built only when it is first chosen, so the tabs are chosen in turn, as by a user looking for the control.
template <class T>
T* onItsTab(QWidget* main, const QString& name)
{
    auto* tabs = control<QTabWidget>(main, QStringLiteral("SSTab1"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        if (T* found = tabs->widget(i)->findChild<T*>(name))
            return found;
    }
    qFatal("no control %s on the tabs of %s", qPrintable(name), qPrintable(main->objectName()));
    return nullptr;
}

inline QStringList rowsOf(const QListWidget* list)
{
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows.append(list->item(i)->text());
    return rows;
}

inline QStringList rowsOf(const QComboBox* combo)
{
    QStringList rows;
    for (int i = 0; i < combo->count(); ++i)
        rows.append(combo->itemText(i));
    return rows;
}

// What a window manager's close button does: a close from the window system, not the program's close().
inline void closeAsTheWindowManagerDoes(QWidget* window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

inline void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

// Clicks into the box, then types the keys, each as its own key event.
inline void clickAndType(QLineEdit* box, const QString& keys)
{
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, keys);
}

// Writes bytes as path and opens it in the editor as a start with a save does: shell and main are set once the main
// window is shown, active and its lists are filled; the caller checks main, as a failed check here only returns.
inline void openInEditor(const QString& path, const QByteArray& bytes, velmora::ui::ScriptedUi& ui,
                         std::unique_ptr<velmora::shell::Shell>& shell, velmora::shell::MainWindow*& main)
{
    main = nullptr;
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(bytes), bytes.size());
    f.close();
    ui = {};
    shell = std::make_unique<velmora::shell::Shell>(ui, path + QStringLiteral(".editor.lock"));
    shell->start(path);
    QVERIFY(shell->mainWindow());
    QVERIFY(QTest::qWaitForWindowActive(shell->mainWindow()));
    QTRY_VERIFY(shell->mainWindow()->form().listsFilled());
    main = shell->mainWindow();
}

} // namespace gui_test
