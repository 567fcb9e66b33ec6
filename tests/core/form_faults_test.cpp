// What the person editor and the club window write when a control could not show its stored value, and when a read
// or a write fails on the way: never a field the user did not change, never a failure without a word.
#include "injected_fault.h"
#include "person_editor_test_support.h"

#include "build_settings.h"
#include "forms/control_settings.h"

#include <functional>
#include <string>

namespace velmora::test {
namespace {

using enum Component;

const std::string Email = settings::SupportEmail;
constexpr int StadiumLength = 78;

class FormFaultsTest : public PersonEditorTest {
protected:
    // A player registered otherwise than as 1 (an unchanged commit writes 1 back as 2), with a club, preferences
    // and a second nation other than nation 1.
    std::int32_t player()
    {
        return firstStaff([&](std::int32_t k) {
            return isPlayer(k) && staffAt(k, 109, 1) != 1 && staffAt(k, 57, 4) >= 0 && staffAt(k, 101, 4) >= 0
                && staffAt(k, 30, 4) != 1;
        });
    }
    std::int32_t nonPlayer()
    {
        return firstStaff(
            [&](std::int32_t k) { return !isPlayer(k) && staffAt(k, 109, 1) != 1 && staffAt(k, 101, 4) >= 0; });
    }
    std::int64_t clubAt(std::int32_t club, int offset, int width) const
    {
        return at(Club, std::int64_t(club) * ClubLength + offset, width);
    }
    // A club of its own name with a main and another reserve stadium.
    std::int32_t clubWithStadiums()
    {
        const auto& names = main->clubRows();
        for (std::int32_t c = 0; c < facts.clubs; ++c) {
            const auto mainStadium = clubAt(c, 105, 4), reserve = clubAt(c, 110, 4);
            if (mainStadium >= 0 && reserve >= 0 && mainStadium != reserve
                && std::find(names.begin(), names.end(), names[std::size_t(c)]) - names.begin() == c)
                return c;
        }
        ADD_FAILURE() << "the sample world lacks a club this test needs";
        return 0;
    }
    void openClub(std::int32_t club) { ASSERT_TRUE(main->club().OpenClubEditor(main->clubRows()[std::size_t(club)])); }
    ClubControls& clubControls() { return main->club().controls(); }
    void set(const std::string& setting) { ASSERT_EQ(applySetting(person(), setting), "") << setting; }
};

// Each stored value names no row of its control's list, or no record; a commit of the person or the club with
// nothing changed leaves every file as it was.
TEST_F(FormFaultsTest, AnUnchangedCommitKeepsStoredValuesThatNameNoRow)
{
    const std::int32_t p = player(), n = nonPlayer();
    const std::int32_t club = clubWithStadiums();
    const std::int32_t mainStadium = std::int32_t(clubAt(club, 105, 4));
    const std::string stadiumError = "Error updating the stadium. Report bugs to " + Email;
    const std::int32_t nonPlayerRecord = std::int32_t(staffAt(n, 105, 4));
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::int32_t person; // -1: the club is committed
        std::vector<std::string> messages;
    };
    const auto staff = [&](std::int32_t k, int offset, std::int64_t value, int width) {
        return [=, this] { patch<StaffRecord>(k, offset, value, width); };
    };
    const auto clubField = [&](int offset, std::int64_t value, int width) {
        return [=, this] { patch<ClubRecord>(club, offset, value, width); };
    };
    const auto nearby = [&](std::int64_t value) {
        return [=, this] { patch<StadiumRecord>(mainStadium, 72, value, 4); };
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, p, {}},
        {"nation", staff(p, 26, facts.nations, 4), p, {}},
        {"second nation", staff(p, 30, -3, 4), p, {}},
        {"national team below the clubs", staff(n, 36, facts.clubs - 1, 4), n, {}},
        {"national team beyond the nations", staff(n, 36, facts.clubs + facts.nations, 4), n, {}},
        {"job for nation", staff(n, 40, 17, 1), n, {}},
        {"favourite formation", [=, this] { patch<NonPlayerRecord>(nonPlayerRecord, 67, 10, 1); }, n, {}},
        {"club", staff(p, 57, facts.clubs, 4), p, {}},
        {"job", staff(p, 61, 17, 1), p, {}},
        {"classification", staff(p, 95, 7, 1), p, {}},
        {"squad status", staff(p, 94, 200, 1), p, {}},
        {"birth date that does not decode", staff(p, 18, 32767, 2), p, {}},
        {"nothing of the club", [] {}, -1, {}},
        {"club status", clubField(100, 7, 1), -1, {}},
        {"club nation", clubField(83, 9999, 4), -1, {}},
        {"home match day", clubField(114, 9, 1), -1, {}},
        {"main stadium", clubField(105, 9999, 4), -1, {stadiumError}},
        {"reserve stadium", clubField(110, facts.stadiums, 4), -1, {stadiumError}},
        {"main stadium below none", clubField(105, -7, 4), -1, {}},
        {"reserve stadium below none", clubField(110, -4865, 4), -1, {}},
        {"nearby stadium", nearby(500), -1, {}},
        {"nearby stadium below none", nearby(-4), -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(smallWorld());
        c.plant();
        const auto before = snapshot();
        if (c.person >= 0) {
            show(c.person);
            ASSERT_TRUE(main->press("cmdUpdate", log));
        } else {
            openClub(club);
            main->club().CommitClubEdit(log);
        }
        expectOnly(before, {});
        EXPECT_EQ(log.messages(), c.messages);
    }
}

// One step of a user's way through a form: showing a person or a club, then one action on it.
struct Step {
    const char* what;
    std::function<void()> show;
    std::function<bool()> edit; // the user's changes, between the two; false when showing left them impossible
    std::function<void()> act;
    std::function<void()> check; // what the form shows must agree with the files, fault or not
};

enum class Phase { Show, Act };

// Every read and every write of showing and of the action fails in turn. Whatever fails, the files differ from
// before only by what the run without a fault changes; and unless all of that was done, a message said so.
TEST_F(FormFaultsTest, EveryFailingReadOrWriteIsReportedAndWritesNothingTheUserDidNotChange)
{
    const std::int32_t p = player(), n = nonPlayer(), club = clubWithStadiums();
    const auto other = [](std::int64_t value, std::int64_t below) { return std::to_string((value + 1) % below); };
    const std::int32_t chosenClub = club == 6 ? 7 : 6;
    std::string rowBefore;
    const auto showPlayer = [&] { show(p); };
    const auto openTheClub = [&] { openClub(club); };
    const std::vector<Step> steps = {
        {"person commit", showPlayer,
         [&] {
             controls().txtCaps.text = other(staffAt(p, 34, 1), 200);
             controls().txtAtt[3].text = other(at(Player, staffAt(p, 97, 4) * PlayerLength + 30, 1), 20);
             controls().cmbnations2.row = 1;
             return true;
         },
         [&] { main->press("cmdUpdate", log); }, [] {}},
        {"non-player commit", [&] { show(n); },
         [&] {
             controls().txtIntGoals.text = other(staffAt(n, 35, 1), 200);
             controls().txtStaffAtt[2].text = other(at(NonPlayer, staffAt(n, 105, 4) * NonPlayerLength + 16, 1), 20);
             controls().cmbNatJob.row = staffAt(n, 40, 1) == 2 ? 3 : 2;
             return true;
         },
         [&] { main->press("cmdUpdate", log); }, [] {}},
        {"club commit", openTheClub,
         [&] {
             clubControls().txtAvgAttendance.text = other(clubAt(club, 115, 4), 90000);
             clubControls().txtStaCapacity.text = "45001";
             clubControls().txtStaResSeating.text = "1234";
             clubControls().cmbHomeMatch.row = clubAt(club, 114, 1) == 3 ? 4 : 3;
             return true;
         },
         [&] { main->club().CommitClubEdit(log); }, [] {}},
        {"person club preference", showPlayer,
         [&] {
             // A person shown without preferences has no row to click.
             if (!applySetting(person(), "lstFavClub=0").empty())
                 return false;
             rowBefore = controls().lstFavClub.rows[0];
             controls().cmbClubs.row = chosenClub;
             return true;
         },
         [&] { main->press("cmdSet2", log); },
         [&] {
             const bool written = at(Preferences, staffAt(p, 101, 4) * PreferencesLength + 4, 4) == chosenClub;
             if (!controls().lstFavClub.rows.empty()) {
                 EXPECT_EQ(controls().lstFavClub.rows[0],
                           written ? main->clubRows()[std::size_t(chosenClub)] : rowBefore);
             }
         }},
        {"club rival", openTheClub,
         [&] {
             if (clubControls().lstRivalClub.rows.empty())
                 return false;
             clubControls().lstRivalClub.row = 0;
             main->club().clickRivalClub();
             rowBefore = clubControls().lstRivalClub.rows[0];
             clubControls().cmbClubs.row = chosenClub;
             return true;
         },
         [&] { main->club().UpdateRivalClub(log); },
         [&] {
             const bool written = clubAt(club, 179, 4) == chosenClub;
             if (!clubControls().lstRivalClub.rows.empty()) {
                 EXPECT_EQ(clubControls().lstRivalClub.rows[0],
                           written ? main->clubRows()[std::size_t(chosenClub)] : rowBefore);
             }
         }},
        {"club favourite person", openTheClub,
         [&] {
             if (clubControls().lstFavStaff.rows.empty())
                 return false;
             clubControls().lstFavStaff.row = 1;
             main->club().clickFavouriteStaff();
             rowBefore = clubControls().lstFavStaff.rows[1];
             clubControls().cmbPlayers.row = 40;
             return true;
         },
         [&] { main->club().UpdateClubStaffPreference(log); },
         [&] {
             const bool written = clubAt(club, 159, 4) == 40;
             if (!clubControls().lstFavStaff.rows.empty()) {
                 EXPECT_EQ(clubControls().lstFavStaff.rows[1],
                           written ? std::string(ws->FullNameCache()[40]) : rowBefore);
             }
         }},
    };

    // Runs the step, the k-th call of that kind failing in the phase (0: none); the calls of each phase, and
    // whether the user could make the changes.
    struct Run {
        std::map<Phase, int> calls;
        bool edited = false;
    };
    const auto run = [&](const Step& step, Phase phase, IoCall kind, int k) {
        open(smallWorld());
        Run r;
        auto& calls = r.calls;
        {
            InjectedFault plan(kind, phase == Phase::Show ? k : 0);
            step.show();
            calls[Phase::Show] = plan.calls(kind);
        }
        r.edited = step.edit();
        log = MessageLog{};
        {
            InjectedFault plan(kind, phase == Phase::Act ? k : 0);
            step.act();
            calls[Phase::Act] = plan.calls(kind);
        }
        step.check();
        return r;
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        open(smallWorld());
        const auto before = snapshot();
        ASSERT_TRUE(run(step, Phase::Show, IoCall::Read, 0).edited);
        std::map<Component, std::map<std::int64_t, int>> full;
        for (const auto& [c, bytes] : before)
            full[c] = changedBytes(bytes, file(c));
        ASSERT_TRUE(log.messages().empty());
        ASSERT_NE(full, (std::map<Component, std::map<std::int64_t, int>>{{Staff, {}}, {Player, {}}, {NonPlayer, {}},
                                                                          {Club, {}}, {Stadium, {}},
                                                                          {Preferences, {}}}));
        for (const Phase phase : {Phase::Show, Phase::Act}) {
            for (const auto& [kind, kindName] : {std::pair{IoCall::Read, "read"}, std::pair{IoCall::Write, "write"}}) {
                const int total = run(step, Phase::Show, kind, 0).calls.at(phase);
                for (int k = 1; k <= total; ++k) {
                    SCOPED_TRACE(std::string(phase == Phase::Show ? "showing, " : "acting, ") + kindName + " "
                                 + std::to_string(k));
                    const bool edited = run(step, phase, kind, k).edited;
                    bool done = true;
                    for (const auto& [c, bytes] : before) {
                        const auto changed = changedBytes(bytes, file(c));
                        for (const auto& [position, value] : changed) {
                            const auto wanted = full[c].find(position);
                            EXPECT_TRUE(wanted != full[c].end() && wanted->second == value)
                                << "component " << int(c) << " byte " << position << " changed unasked";
                        }
                        done = done && changed == (edited ? full[c] : std::map<std::int64_t, int>{});
                    }
                    if (!done) {
                        EXPECT_FALSE(log.messages().empty()) << "left undone without a word";
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace velmora::test
