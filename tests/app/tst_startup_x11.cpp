#include "app/restart_mark.h"
#include "catalogue_fixture.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <array>
#include <csignal>
#include <optional>
#include <xcb/xcb.h>

// The real VELARION on a real X server: what the window manager is told about each window, the
// start as the user sees it, and the restart through REVO. The X server is a private Xvfb with
// no window manager, so every window stands exactly where the program put it.

namespace {

constexpr QSize Screen { 1024, 768 };
// The centre of B7 on a 1024 x 768 screen, as the reader lays out its top bar.
constexpr QPoint B7Centre { 944, 14 };

// How long a started program may take to show its windows: a start takes 2 s of splash, and a
// sanitizer build on a loaded machine several times more.
constexpr int StartMs = 20000;
const QString ReaderTitle = QStringLiteral("Веларион");
const QString CatalogueTitle = QStringLiteral("Управление на ВЕЛАРИОНА");
const QString TaskbarTitle = QStringLiteral("Българска класика");

// One top-level window as the X server and a window manager see it.
struct X11Window {
    xcb_window_t id = 0;
    QString title;
    QRect geometry; // the client area, in screen coordinates
    QByteArrayList states;
    QByteArrayList types;
    std::optional<std::array<quint32, 5>> motif; // flags, functions, decorations, input mode, status
    QSize firstIcon;

    bool borderless() const { return motif && ((*motif)[0] & 2) && (*motif)[2] == 0; }
    // Whether a taskbar lists it, as taskbars decide: an explicit "skip taskbar" state, or a
    // window type that is not an application's main window, keeps it out.
    bool inTaskbar() const
    {
        if (states.contains("_NET_WM_STATE_SKIP_TASKBAR"))
            return false;
        for (const char *type :
            { "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_SPLASH",
                "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY" }) {
            if (types.contains(type))
                return false;
        }
        return true;
    }
};

// A connection to the X server that reads window properties and asks windows to close.
class X11Display {
public:
    explicit X11Display(const QString &display)
        : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
    }
    ~X11Display() { xcb_disconnect(m_connection); }

    bool isOpen() const { return !xcb_connection_has_error(m_connection); }

    // The viewable top-level windows of a process, from the bottom of the stack to the top.
    QList<X11Window> windowsOf(qint64 pid)
    {
        QList<X11Window> found;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        auto *tree = xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, root), nullptr);
        if (!tree)
            return found;
        const xcb_window_t *children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            const xcb_window_t id = children[i];
            auto *attributes = xcb_get_window_attributes_reply(
                m_connection, xcb_get_window_attributes(m_connection, id), nullptr);
            const bool viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
            free(attributes);
            const QList<quint32> windowPid = cardinals(id, "_NET_WM_PID", 1);
            if (viewable && windowPid.size() == 1 && windowPid.first() == pid)
                found.append(describe(id, root));
        }
        free(tree);
        return found;
    }

    // What a window manager's close box sends.
    void requestClose(xcb_window_t window)
    {
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("WM_PROTOCOLS");
        message.data.data32[0] = atom("WM_DELETE_WINDOW");
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(
            m_connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&message));
        xcb_flush(m_connection);
    }

private:
    xcb_atom_t atom(const char *name)
    {
        auto *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        free(reply);
        return result;
    }

    QByteArray atomName(xcb_atom_t atom)
    {
        auto *reply = xcb_get_atom_name_reply(m_connection, xcb_get_atom_name(m_connection, atom), nullptr);
        QByteArray name;
        if (reply)
            name = QByteArray(xcb_get_atom_name_name(reply), xcb_get_atom_name_name_length(reply));
        free(reply);
        return name;
    }

    QByteArray property(
        xcb_window_t window, const char *name, xcb_atom_t type, quint32 longs, quint8 *format = nullptr)
    {
        auto *reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, window, atom(name), type, 0, longs), nullptr);
        QByteArray value;
        if (reply && reply->type != XCB_ATOM_NONE) {
            value = QByteArray(static_cast<const char *>(xcb_get_property_value(reply)),
                xcb_get_property_value_length(reply));
            if (format)
                *format = reply->format;
        }
        free(reply);
        return value;
    }

    QList<quint32> cardinals(
        xcb_window_t window, const char *name, quint32 count, xcb_atom_t type = XCB_ATOM_ANY)
    {
        quint8 format = 0;
        const QByteArray value = property(window, name, type, count, &format);
        QList<quint32> numbers;
        if (format == 32) {
            for (qsizetype at = 0; at + 4 <= value.size(); at += 4)
                numbers.append(*reinterpret_cast<const quint32 *>(value.constData() + at));
        }
        return numbers;
    }

    QByteArrayList atomNames(xcb_window_t window, const char *name)
    {
        QByteArrayList names;
        for (quint32 a : cardinals(window, name, 32, XCB_ATOM_ATOM))
            names.append(atomName(a));
        return names;
    }

    X11Window describe(xcb_window_t id, xcb_window_t root)
    {
        X11Window window;
        window.id = id;
        window.title = QString::fromUtf8(property(id, "_NET_WM_NAME", atom("UTF8_STRING"), 256));
        auto *geometry = xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, id), nullptr);
        auto *origin = xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, id, root, 0, 0), nullptr);
        if (geometry && origin)
            window.geometry = QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
        free(geometry);
        free(origin);
        window.states = atomNames(id, "_NET_WM_STATE");
        window.types = atomNames(id, "_NET_WM_WINDOW_TYPE");
        const QList<quint32> motif = cardinals(id, "_MOTIF_WM_HINTS", 5);
        if (motif.size() == 5)
            window.motif = std::array<quint32, 5> { motif[0], motif[1], motif[2], motif[3], motif[4] };
        const QList<quint32> icon = cardinals(id, "_NET_WM_ICON", 2, XCB_ATOM_CARDINAL);
        if (icon.size() == 2)
            window.firstIcon = QSize(int(icon[0]), int(icon[1]));
        return window;
    }

    xcb_connection_t *m_connection;
};

std::optional<X11Window> titled(const QList<X11Window> &windows, const QString &title)
{
    for (const X11Window &window : windows) {
        if (window.title == title)
            return window;
    }
    return std::nullopt;
}

qsizetype stackIndex(const QList<X11Window> &windows, const QString &title)
{
    for (qsizetype i = 0; i < windows.size(); ++i) {
        if (windows[i].title == title)
            return i;
    }
    return -1;
}

// Which of the programs in `folder` a process runs, if any.
QString programIn(const QDir &folder, qint64 pid)
{
    const QFileInfo exe(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget());
    return exe.absolutePath() == folder.path() ? exe.fileName() : QString();
}

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// Every process that runs one of the programs of a folder, as it starts and ends, and the
// titles of the windows it showed. A program starting another forks first: the fork runs the
// same program as its parent until it becomes the other one, and is not a start of its own.
class ProcessWatch : public QObject {
public:
    struct Run {
        QString program;
        qint64 pid = 0;
        bool ended = false;
        QStringList titlesShown;
        int sightings = 0;
    };

    ProcessWatch(const QString &folder, X11Display &display)
        : m_folder(folder)
        , m_display(display)
    {
        connect(&m_timer, &QTimer::timeout, this, &ProcessWatch::poll);
        m_timer.start(20);
        poll();
    }

    QList<Run> runs;

    QList<Run> runsOf(const QString &program) const
    {
        QList<Run> found;
        for (const Run &run : runs) {
            // A program starting another one forks a copy of itself that at once becomes the
            // other program; one sighting of such a copy is no run of its own.
            if (run.program == program && run.sightings >= 2)
                found.append(run);
        }
        return found;
    }

private:
    void poll()
    {
        QSet<qint64> alive;
        const QStringList entries
            = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (!isPid)
                continue;
            const QString program = programIn(m_folder, pid);
            if (program.isEmpty() || programIn(m_folder, parentOf(pid)) == program)
                continue;
            alive.insert(pid);
            auto run = std::find_if(
                runs.begin(), runs.end(), [&](const Run &r) { return r.pid == pid && !r.ended; });
            // A process that replaced itself with another program is a new run.
            if (run != runs.end() && run->program != program) {
                run->ended = true;
                run = runs.end();
            }
            if (run == runs.end())
                run = runs.insert(runs.end(), Run { program, pid, false, {}, 0 });
            ++run->sightings;
            for (const X11Window &window : m_display.windowsOf(pid)) {
                if (!run->titlesShown.contains(window.title))
                    run->titlesShown.append(window.title);
            }
        }
        for (Run &run : runs) {
            if (!run.ended && !alive.contains(run.pid))
                run.ended = true;
        }
    }

    QDir m_folder;
    X11Display &m_display;
    QTimer m_timer;
};

} // namespace

class TestStartupX11 : public QObject {
    Q_OBJECT

    QProcess m_xvfb;
    QString m_display;
    std::unique_ptr<X11Display> m_x11;
    // The restart marks and the user's settings of these programs, out of the real temporary and
    // configuration folders.
    QTemporaryDir m_marks;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString programFolder() const { return QDir(m_dir->path()).canonicalPath(); }

    void installProgram(const QString &name)
    {
        const QString built = QDir(qEnvironmentVariable("VELARION_PROGRAM_DIR")).filePath(name);
        QVERIFY2(QFile::exists(built), qPrintable(built));
        QVERIFY(QFile::copy(built, QDir(programFolder()).filePath(name)));
    }

    void startVelarion(QProcess &process)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("TMPDIR"), m_marks.path());
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_marks.path());
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_marks.filePath(QStringLiteral("config")));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QDir(programFolder()).filePath(QStringLiteral("VELARION")), {});
        QVERIFY(process.waitForStarted(5000));
    }

    void click(QPoint at)
    {
        QProcess xdotool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        xdotool.setProcessEnvironment(environment);
        xdotool.start(QStringLiteral("xdotool"),
            { "mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1" });
        QVERIFY2(xdotool.waitForFinished(5000) && xdotool.exitCode() == 0,
            "xdotool is needed (scripts/deps.sh test)");
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            QSKIP("Xvfb is not installed (scripts/deps.sh test installs it)");
        QVERIFY(m_marks.isValid());
        // -displayfd: the server picks a free display and writes its number when it is ready.
        m_xvfb.start(QStringLiteral("Xvfb"),
            { "-displayfd", "1", "-screen", "0",
                QStringLiteral("%1x%2x24").arg(Screen.width()).arg(Screen.height()), "-nolisten", "tcp" });
        QVERIFY(m_xvfb.waitForStarted(5000));
        QTRY_VERIFY_WITH_TIMEOUT(m_xvfb.canReadLine(), 10000);
        m_display = QLatin1Char(':') + QString::fromLatin1(m_xvfb.readLine().trimmed());
        m_x11 = std::make_unique<X11Display>(m_display);
        QVERIFY(m_x11->isOpen());
    }

    void cleanupTestCase()
    {
        m_x11.reset();
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            m_xvfb.waitForFinished(5000);
        }
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        installProgram(QStringLiteral("VELARION"));
    }

    void cleanup()
    {
        // What the programs started and a failed test left running ends with the test.
        const QStringList entries
            = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &entry : entries) {
            bool isPid = false;
            const qint64 pid = entry.toLongLong(&isPid);
            if (isPid && !programIn(QDir(programFolder()), pid).isEmpty())
                ::kill(pid_t(pid), SIGTERM);
        }
    }

    void windowsTellTheWindowManagerWhatTheyAre()
    {
        QVERIFY(writeCatalogue(QDir(programFolder()).filePath("BAZA.mdb"),
            { { "Под игото", "Иван Вазов", "" }, { "Бай Ганьо", "Алеко Константинов", "" } }));
        QProcess velarion;
        startVelarion(velarion);
        const qint64 pid = velarion.processId();

        // First the splash alone: centred, borderless, not in the taskbar.
        QTRY_VERIFY_WITH_TIMEOUT(!m_x11->windowsOf(pid).isEmpty(), StartMs);
        QList<X11Window> windows = m_x11->windowsOf(pid);
        QCOMPARE(windows.size(), 1);
        const X11Window splash = windows.first();
        QCOMPARE(splash.geometry, QRect(197, 184, 629, 399));
        QVERIFY(splash.borderless());
        QVERIFY(splash.states.contains("_NET_WM_STATE_SKIP_TASKBAR"));
        QVERIFY(!splash.inTaskbar());

        // Then the book over the whole screen with the catalogue in front, both without border,
        // the book in the taskbar (where the window switcher finds it too), and the splash gone.
        QTRY_VERIFY_WITH_TIMEOUT(
            titled(m_x11->windowsOf(pid), ReaderTitle) && titled(m_x11->windowsOf(pid), CatalogueTitle),
            StartMs);
        // The splash's unload is carried out by the event loop, a moment after the reader shows.
        QTRY_COMPARE_WITH_TIMEOUT(m_x11->windowsOf(pid).size(), 2, 3000);
        windows = m_x11->windowsOf(pid);
        const X11Window reader = *titled(windows, ReaderTitle);
        const X11Window catalogue = *titled(windows, CatalogueTitle);
        QCOMPARE(reader.geometry, QRect(QPoint(0, 0), Screen));
        QVERIFY(reader.borderless() && reader.inTaskbar());
        QCOMPARE(catalogue.geometry.center(), QRect(QPoint(0, 0), Screen).center());
        QVERIFY(catalogue.borderless() && !catalogue.inTaskbar());
        QVERIFY(stackIndex(windows, CatalogueTitle) > stackIndex(windows, ReaderTitle));

        // B7: the reader goes; Form2 stands for it, in the taskbar but wholly off the screen.
        click(B7Centre);
        QTRY_VERIFY_WITH_TIMEOUT(titled(m_x11->windowsOf(pid), TaskbarTitle), StartMs);
        QTRY_VERIFY(!titled(m_x11->windowsOf(pid), ReaderTitle));
        const X11Window form2 = *titled(m_x11->windowsOf(pid), TaskbarTitle);
        QCOMPARE(form2.geometry, QRect(-329, 28, 254, 127));
        QVERIFY(form2.geometry.right() < 0);
        QVERIFY(form2.inTaskbar());
        QVERIFY(form2.types.isEmpty() || form2.types.contains("_NET_WM_WINDOW_TYPE_NORMAL"));
        QVERIFY(form2.motif);
        const quint32 decorations = (*form2.motif)[2];
        const quint32 border = 0x2, resizeHandles = 0x4, title = 0x8, minimise = 0x20, maximise = 0x40;
        QCOMPARE(decorations & (border | resizeHandles | title | minimise | maximise),
            border | resizeHandles | title | minimise | maximise);
        QCOMPARE(form2.firstIcon, QSize(64, 64));

        // Its close box brings the reader back and hides it; the program goes on.
        m_x11->requestClose(form2.id);
        QTRY_VERIFY_WITH_TIMEOUT(titled(m_x11->windowsOf(pid), ReaderTitle), StartMs);
        QTRY_VERIFY(!titled(m_x11->windowsOf(pid), TaskbarTitle));
        QCOMPARE(velarion.state(), QProcess::Running);

        // Closing the reader ends the program.
        m_x11->requestClose(titled(m_x11->windowsOf(pid), ReaderTitle)->id);
        QVERIFY(velarion.waitForFinished(5000));
        QCOMPARE(velarion.exitStatus(), QProcess::NormalExit);
        QCOMPARE(velarion.exitCode(), 0);
    }

    void secondStartOnTheSameFolderBringsTheFirstForward()
    {
        const QString catalogueFile = QDir(programFolder()).filePath("BAZA.mdb");
        QVERIFY(writeCatalogue(catalogueFile, { { "Под игото", "Иван Вазов", "" } }));
        ProcessWatch watch(programFolder(), *m_x11);
        QProcess first;
        startVelarion(first);
        QTRY_VERIFY_WITH_TIMEOUT(titled(m_x11->windowsOf(first.processId()), ReaderTitle)
                && titled(m_x11->windowsOf(first.processId()), CatalogueTitle),
            StartMs);
        QFile file(catalogueFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray catalogueBefore = file.readAll();
        file.close();

        // The second start shows nothing and ends; the first one goes on with its book in front.
        QProcess second;
        startVelarion(second);
        QVERIFY(second.waitForFinished(8000));
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE(watch.runsOf("VELARION").size(), 1);
        QCOMPARE(first.state(), QProcess::Running);
        const QList<X11Window> windows = m_x11->windowsOf(first.processId());
        QVERIFY(titled(windows, ReaderTitle) && titled(windows, CatalogueTitle));
        QVERIFY(stackIndex(windows, CatalogueTitle) > stackIndex(windows, ReaderTitle));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), catalogueBefore);
        file.close();

        // Once the first program has ended, the folder is free for the next start.
        m_x11->requestClose(titled(windows, ReaderTitle)->id);
        QVERIFY(first.waitForFinished(5000));
        QProcess third;
        startVelarion(third);
        QTRY_VERIFY_WITH_TIMEOUT(titled(m_x11->windowsOf(third.processId()), ReaderTitle), StartMs);
        m_x11->requestClose(titled(m_x11->windowsOf(third.processId()), ReaderTitle)->id);
        QVERIFY(third.waitForFinished(5000));
        QCOMPARE(third.exitCode(), 0);
    }

    void emptyFirstTitleRestartsOnceThenStartsNormally()
    {
        installProgram(QStringLiteral("REVO"));
        QVERIFY(writeCatalogue(QDir(programFolder()).filePath("BAZA.mdb"),
            { { "", "", "" }, { "Бай Ганьо", "Алеко Константинов", "" } }));
        const QString mark
            = restartmark::markPath(m_marks.filePath(QStringLiteral("velarion")), programFolder());
        QFile::remove(mark);
        ProcessWatch watch(programFolder(), *m_x11);
        QProcess first;
        QSignalSpy firstEnded(&first, &QProcess::finished);
        startVelarion(first);
        const qint64 firstPid = first.processId();

        // The first start shows the book and the catalogue for a moment, then closes and starts REVO.
        QVERIFY(firstEnded.wait(10000)); // the watch goes on polling meanwhile
        QCOMPARE(first.exitCode(), 0);
        QTRY_VERIFY(!watch.runsOf("VELARION").isEmpty());
        const ProcessWatch::Run firstRun = watch.runsOf("VELARION").first();
        QCOMPARE(firstRun.pid, firstPid);
        QVERIFY2(firstRun.titlesShown.contains(ReaderTitle) && firstRun.titlesShown.contains(CatalogueTitle),
            qPrintable(firstRun.titlesShown.join(", ")));
        QTRY_COMPARE(watch.runsOf("REVO").size(), 1);
        QVERIFY(QFile::exists(mark));
        // REVO's notice is a tool window of the program: no taskbar entry, said as plainly as the others.
        const qint64 revoPid = watch.runsOf("REVO").first().pid;
        QTRY_VERIFY_WITH_TIMEOUT(!m_x11->windowsOf(revoPid).isEmpty(), 2000);
        QVERIFY(m_x11->windowsOf(revoPid).first().states.contains("_NET_WM_STATE_SKIP_TASKBAR"));
        // REVO waits with its notice up before it starts VELARION again.
        QCOMPARE(watch.runsOf("VELARION").size(), 1);

        // REVO starts VELARION again about 3 s later; that start is a normal one.
        QTRY_COMPARE_WITH_TIMEOUT(watch.runsOf("VELARION").size(), 2, 8000);
        const ProcessWatch::Run second = watch.runsOf("VELARION").at(1);
        // A start shows its book 2 s after its splash; a machine under load (a sanitizer build) takes longer.
        QTRY_VERIFY_WITH_TIMEOUT(titled(m_x11->windowsOf(second.pid), ReaderTitle), 15000);
        QTRY_VERIFY(titled(m_x11->windowsOf(second.pid), CatalogueTitle));
        QVERIFY(!QFile::exists(mark)); // used up by the second start

        // A restart would come 500 ms after the reader's load, writing the mark again, closing the
        // windows and starting REVO: none of it may come in more than twice that time. A negative
        // has no event to wait for; the wait ends at once if a restart shows.
        const auto restarting = [&] {
            return QFile::exists(mark) || watch.runsOf("REVO").size() > 1
                || !titled(m_x11->windowsOf(second.pid), ReaderTitle);
        };
        QVERIFY(!QTest::qWaitFor(restarting, 1200));
        QCOMPARE(watch.runsOf("VELARION").size(), 2);
        const QList<X11Window> windows = m_x11->windowsOf(second.pid);
        QVERIFY(titled(windows, ReaderTitle) && titled(windows, CatalogueTitle));

        m_x11->requestClose(titled(windows, ReaderTitle)->id);
        QTRY_VERIFY_WITH_TIMEOUT(watch.runsOf("VELARION").at(1).ended, 5000);
        QCOMPARE(watch.runsOf("REVO").size(), 1);
        QVERIFY(watch.runsOf("REVO").first().ended);
    }
};

QTEST_GUILESS_MAIN(TestStartupX11)
#include "tst_startup_x11.moc"
