/*
 * Writes what a person form holds back into the workspace's records. The staff record is read
 * once, changed in memory by the boxes, the birth date and a change of club, and written near the
 * end; the player or non-player record and the clubs are written along the way. A change of club
 * goes through the squad lists for a player and the manager field for a manager. A failed step
 * shows a message and undoes nothing, and mostly the remaining steps still run.
 */
#include "person/commit_person.h"

#include "build_settings.h"
#include "person/birth_date.h"
#include "person/number_text.h"
#include "person/person_form.h"
#include "records/cp1252.h"

#include <algorithm>
#include <cstdint>

namespace velmora {
namespace {

using Squad = std::array<std::int32_t, SquadPlaces>;

class PersonCommit {
public:
    PersonCommit(PersonForm& form, MessageSink& messages)
        : m_form(form), m_workspace(form.workspace()), m_messages(messages)
    {
    }
    void run();

private:
    // Only shows the message; the caller decides whether to go on, so one commit can show it
    // several times.
    void fail() { m_messages.show(std::string(PersonUpdateErrorMessage) + settings::SupportEmail); }
    template <class R>
    void putBoxes(BoundRecord record, ShownFor shownFor, R& into);
    void putBirthDate(StaffRecord& staff);
    template <class R>
    void commitAttributes(BoundRecord record, ShownFor shownFor, std::int32_t index);
    void moveSquad(StaffRecord& staff, std::int32_t from, std::int32_t to);
    std::int32_t moveManager(StaffRecord& staff, std::int32_t from, std::int32_t to);
    void releaseManager(std::int32_t manager);
    std::optional<Squad> readSquad(std::int32_t club);
    void writeSquad(std::int32_t club, const Squad& squad);
    // A squad place counts as taken only if this holds; any other value is a free place.
    bool isMember(std::int32_t place) const { return isSquadMember(place, m_workspace.StaffCount()); }

    PersonForm& m_form;
    Workspace& m_workspace;
    MessageSink& m_messages;
};

// The order matters: the boxes go in first, so that the Job tested for the club move is the one
// about to be stored, and the staff record is written after the move, which sets its Club in
// memory only.
void PersonCommit::run()
{
    m_workspace.dirtyFlags().ClubsChanged = true;
    const std::int32_t to = m_form.controls().cmbClub.row;
    const auto shown = m_form.shownStaff();
    auto staff = shown ? m_workspace.read<StaffRecord>(*shown) : std::nullopt;
    if (!staff) {
        fail();
        // As at the end of a full run, the chosen club becomes the current one.
        m_form.setCurrentClubIndex(to);
        return;
    }
    putBoxes(BoundRecord::Staff, ShownFor::Everyone, *staff);
    putBirthDate(*staff);
    if (staff->isPlayer()) {
        commitAttributes<PlayerRecord>(BoundRecord::Player, ShownFor::Players,
                                       staff->get(staff_fields::PlayerIndex));
    } else {
        // A second pass over the staff record, for the boxes that only non-players have.
        putBoxes(BoundRecord::Staff, ShownFor::NonPlayers, *staff);
        commitAttributes<NonPlayerRecord>(BoundRecord::NonPlayer, ShownFor::NonPlayers,
                                          staff->get(staff_fields::NonPlayerIndex));
    }

    const std::int32_t from = m_form.CurrentClubIndex();
    std::int32_t previousManager = -1;
    if (to != from) {
        if (staff->isPlayer())
            moveSquad(*staff, from, to);
        if (staff->get(staff_fields::Job) == ManagerJob)
            previousManager = moveManager(*staff, from, to);
    }
    // Also after a refused move: the next commit makes no second attempt.
    m_form.setCurrentClubIndex(to);
    if (m_workspace.write(*shown, *staff))
        m_form.recordWritten(BoundRecord::Staff);
    else
        fail();
    // The previous manager is another record to change, read and written on its own once this
    // person's is done.
    if (previousManager != -1)
        releaseManager(previousManager);
}

// Copies the boxes bound to one record and one kind of person into it. A box without a usable
// value shows the message and leaves its field as stored, while the others still go in.
template <class R>
void PersonCommit::putBoxes(BoundRecord record, ShownFor shownFor, R& into)
{
    for (std::size_t i = 0; i < PersonBindings.size(); ++i) {
        const Binding& b = PersonBindings[i];
        // Boxes of the birth date have another commit kind and are left to putBirthDate, which
        // needs all three at once.
        if (b.record != record || b.shownFor != shownFor || b.commit != Commit::Value || m_form.keepsStored(i))
            continue;
        if (const auto value = m_form.committedValue(i))
            into.set(b.field, *value, b.element);
        else
            fail();
    }
}

void PersonCommit::putBirthDate(StaffRecord& staff)
{
    const TextBox *year = nullptr, *month = nullptr, *day = nullptr;
    const Field *yearField = nullptr, *dayField = nullptr;
    bool leftAsShown = true; // every box of a date that could not be shown, none of them changed
    for (std::size_t i = 0; i < PersonBindings.size(); ++i) {
        const Binding& b = PersonBindings[i];
        if (b.commit != Commit::BirthDate)
            continue;
        // One changed box is enough to make this false, and then all three are encoded together.
        leftAsShown = leftAsShown && m_form.keepsStored(i);
        const TextBox* box = std::get<TextBox*>(m_form.boundControl(i));
        // The field for the day count comes from the month's binding; the day box supplies only
        // its text.
        if (b.shown == Shown::BirthMonth) {
            month = box;
            dayField = &b.field;
        } else if (b.shown == Shown::BirthDayOfMonth) {
            day = box;
        } else {
            year = box;
            yearField = &b.field;
        }
    }
    if (!year || !month || !day || leftAsShown)
        return;
    // Year 1980, month 3, day 1 is counted from 1 January 1981 and gives BirthYear 1980 and
    // BirthDay 31 + 28 = 59. On failure both fields stay as they were.
    const auto stored = EncodeBirthDate(year->text, month->text, day->text);
    if (!stored) {
        fail();
        return;
    }
    staff.set(*yearField, stored->BirthYear);
    staff.set(*dayField, stored->BirthDay);
}

// Reads the record, lays the boxes over it and writes it at once, so fields without a box keep
// their stored values.
template <class R>
void PersonCommit::commitAttributes(BoundRecord record, ShownFor shownFor, std::int32_t index)
{
    auto stored = m_workspace.read<R>(index);
    if (!stored) {
        fail();
        return;
    }
    putBoxes(record, shownFor, *stored);
    if (m_workspace.write(index, *stored))
        m_form.recordWritten(record);
    else
        fail();
}

// Both squads are read before anything is changed, so a joined club that is full or unreadable
// leaves the clubs and the person's Club untouched. An unreadable old club only shows the message,
// and the move goes on. -1 stands for no club on either side.
void PersonCommit::moveSquad(StaffRecord& staff, std::int32_t from, std::int32_t to)
{
    const std::int32_t staffId = staff.get(staff_fields::StaffId);
    std::optional<Squad> left;
    if (from != -1) {
        left = readSquad(from);
        if (!left)
            fail();
    }
    std::optional<Squad> joined;
    if (to != -1) {
        joined = readSquad(to);
        if (!joined) {
            fail();
            return;
        }
        if (std::all_of(joined->begin(), joined->end(), [this](std::int32_t p) { return isMember(p); })) {
            const auto clubs = m_form.rowsOf(RowList::Clubs);
            const std::string_view name = std::size_t(to) < clubs.size() ? clubs[std::size_t(to)] : "";
            m_messages.show(cp1252::toUtf8(name) + SquadFullMessageEnd);
            return;
        }
    }
    // Covers leaving for no club too, when to is -1 and the block below is skipped.
    if (from != -1) {
        staff.set(staff_fields::Club, to);
        if (left) {
            // Only the first place: a person listed twice stays in the later place.
            if (const auto place = std::find(left->begin(), left->end(), staffId); place != left->end())
                *place = -1;
            writeSquad(from, *left);
            m_form.setCurrentSquad(*left);
        }
    }
    if (to != -1) {
        // Needed again for a person who had no club. The search below always finds a place, as a
        // squad with members in all places was refused above.
        staff.set(staff_fields::Club, to);
        *std::find_if(joined->begin(), joined->end(), [this](std::int32_t p) { return !isMember(p); }) = staffId;
        writeSquad(to, *joined);
    }
}

// Returns the manager the club joined had, -1 for none.
std::int32_t PersonCommit::moveManager(StaffRecord& staff, std::int32_t from, std::int32_t to)
{
    if (from != -1) {
        if (auto club = m_workspace.read<ClubRecord>(from)) {
            club->set(club_fields::Manager, -1);
            if (!m_workspace.write(from, *club))
                fail();
        } else {
            fail();
        }
        // Stands if the club to join cannot be read; otherwise it is replaced below.
        staff.set(staff_fields::Club, -1);
    }
    if (to == -1)
        return -1;
    auto club = m_workspace.read<ClubRecord>(to);
    if (!club) {
        fail();
        return -1;
    }
    // Taken before the field is overwritten, as run needs it to release that manager.
    const std::int32_t previous = club->get(club_fields::Manager);
    staff.set(staff_fields::Club, to);
    club->set(club_fields::Manager, staff.get(staff_fields::StaffId));
    if (!m_workspace.write(to, *club))
        fail();
    return previous;
}

// Changes the staff side alone; the club's manager field was dealt with in moveManager.
void PersonCommit::releaseManager(std::int32_t manager)
{
    auto staff = m_workspace.read<StaffRecord>(manager);
    if (!staff) {
        fail();
        return;
    }
    staff->set(staff_fields::Club, -1);
    if (!m_workspace.write(manager, *staff))
        fail();
}

std::optional<Squad> PersonCommit::readSquad(std::int32_t club)
{
    const auto record = m_workspace.read<ClubRecord>(club);
    if (!record)
        return std::nullopt;
    Squad squad;
    for (int k = 0; k < SquadPlaces; ++k)
        squad[std::size_t(k)] = record->get(club_fields::Squad, k);
    return squad;
}

// Reads the club afresh and replaces only the squad places, so its other fields keep what the
// workspace holds.
void PersonCommit::writeSquad(std::int32_t club, const Squad& squad)
{
    auto record = m_workspace.read<ClubRecord>(club);
    if (!record) {
        fail();
        return;
    }
    for (int k = 0; k < SquadPlaces; ++k)
        record->set(club_fields::Squad, squad[std::size_t(k)], k);
    if (!m_workspace.write(club, *record))
        fail();
}

} // namespace

void CommitPerson(PersonForm& form, MessageSink& messages)
{
    PersonCommit(form, messages).run();
}

} // namespace velmora
