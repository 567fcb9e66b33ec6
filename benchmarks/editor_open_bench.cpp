// Time from "Ope&n" to the main window shown (exposed, reference lists filled by its first activation, enabled),
// beside the core's own UnpackSaveGame on the same save; then, in the window, one typed search, a click that shows
// a person on the three tabs, and the first drop-down of the 47001-row person selector.
// Usage: velmora_editor_bench [SAVE] [RUNS]; without SAVE the default 47001-person sample is made in a temporary
// folder. Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "main_window_ready.h"
#include "sample/sample_world.h"
#include "shell/shell.h"
#include "ui/scripted_ui.h"
#include "ui/text_codec.h"
#include "workspace/workspace.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Fractional milliseconds from a clock that never runs backwards, so a change of the system time
// during a run cannot distort a figure.
double since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Takes its own copy, so sorting leaves the caller's figures in run order. An even count gives the
// upper of the two middle values: of 4 runs, the third smallest. The list must not be empty, which
// main ensures by making at least one run.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    // Has to come before the QApplication is constructed, which picks its platform from this
    // variable.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Each run closes its main window and the next opens new ones in the same application, so
    // closing the last window must not ask it to quit.
    QApplication::setQuitOnLastWindowClosed(false);
    const QStringList args = QApplication::arguments();
    QTemporaryDir dir;
    QString save = args.size() > 1 ? args[1] : dir.filePath(QStringLiteral("world.sav"));
    if (args.size() <= 1) {
        std::string error;
        if (!velmora::WriteSampleSave(velmora::ui::toPath(save), velmora::SampleOptions{}, nullptr, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
    }
    // Text that is no number reads as 0, so "abc" and "-3" both end up as one run.
    const int runs = args.size() > 2 ? std::max(1, args[2].toInt()) : 9;

    std::vector<double> core, editor, search, show, popup;
    for (int run = 0; run < runs; ++run) {
        {
            // The clock stops before CloseWorkspace, so closing is not part of the core's figure,
            // and the save is closed again before the shell opens it.
            velmora::Workspace ws;
            const auto start = Clock::now();
            const bool opened = ws.UnpackSaveGame(velmora::ui::toPath(save)).opened();
            core.push_back(since(start));
            ws.CloseWorkspace();
            if (!opened) {
                std::fprintf(stderr, "the save does not open\n");
                return 1;
            }
        }
        velmora::ui::ScriptedUi ui;
        velmora::shell::Shell shell(ui, dir.filePath(QStringLiteral("bench.lock")));
        shell.start();
        // Must be set before the click, which runs the whole open before it returns.
        ui.setNextFileName(save);
        auto* open = shell.loaderWindow().findChild<QPushButton*>(QStringLiteral("cmdOpen"));
        const auto start = Clock::now();
        open->click();
        if (!shell.mainWindow()) {
            std::fprintf(stderr, "the save did not open: %s\n", qPrintable(ui.messages().join(' ')));
            return 1;
        }
        const MainWindowReadiness readiness(shell.mainWindow());
        QDeadlineTimer deadline(30000);
        // No event loop is running here, so the events that show and paint the window are handled
        // by this loop. Readiness is asked again afterwards, so a window that became ready on the
        // last pass still counts.
        while (!readiness.ready() && !deadline.hasExpired())
            QApplication::processEvents();
        editor.push_back(since(start));
        if (!readiness.ready()) {
            std::fprintf(stderr, "the main window did not come up: %s\n", qPrintable(ui.messages().join(' ')));
            return 1;
        }
        auto* main = shell.mainWindow();
        main->findChild<QComboBox*>(QStringLiteral("cmbSearch"))->setEditText(QStringLiteral("tor"));
        const auto searchStart = Clock::now();
        main->findChild<QPushButton*>(QStringLiteral("cmdSearch"))->click();
        search.push_back(since(searchStart));

        auto* results = main->findChild<QListWidget*>(QStringLiteral("lstPlayers"));
        const auto showStart = Clock::now();
        // The middle row, such as 250 of 500. The slots run inside this call; painting that waits
        // for the event loop is not timed.
        results->setCurrentRow(results->count() / 2);
        show.push_back(since(showStart));

        auto* people = main->findChild<QComboBox*>(QStringLiteral("cmbPlayers"));
        people->show(); // hidden until a preference row is clicked
        const auto popupStart = Clock::now();
        people->showPopup();
        // Inside the timed span, unlike for the search and the click, so the list's pending paint
        // counts too.
        QApplication::processEvents();
        popup.push_back(since(popupStart));
        people->hidePopup();
        if (!main->form().updateEnabled() || people->count() != shell.workspace().StaffCount()) {
            std::fprintf(stderr, "no person shown, or the person selector is not filled\n");
            return 1;
        }
        main->close();
    }

    // The difference printed below is between two medians, not the median of run-by-run
    // differences: core 100, 200, 300 and editor 250, 260, 500 give 60, where the paired
    // differences 150, 60, 200 would give 150.
    const double c = median(core), e = median(editor);
    std::printf("runs %d, median ms\n", runs);
    std::printf("core UnpackSaveGame              %8.1f\n", c);
    std::printf("Ope&n to main window searchable  %8.1f\n", e);
    std::printf("  beyond the core's opening      %8.1f  (target <= 150)\n", e - c);
    std::printf("typed search \"tor\" in the window %8.1f\n", median(search));
    std::printf("click showing a result's person  %8.1f\n", median(show));
    std::printf("person selector's first drop-down%8.1f\n", median(popup));
    return 0;
}
