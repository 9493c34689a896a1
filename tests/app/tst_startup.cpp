#include "app/frmsplash_splash_window.h"
#include "app/restart_mark.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "program_folder.h"
#include "reader/form1_reader_window.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <optional>

// The start-up chain: the splash, then the reader with the catalogue in front, or the restart.
class TestStartup : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    ScriptedPlatform &m_platform = m_folder.platform;

    void writeCatalogueRows(const QList<CatalogueEntry> &rows)
    {
        QFile::remove(m_folder.catalogue());
        QVERIFY(writeCatalogue(m_folder.catalogue(), rows));
    }

    // What VELARION's main does once the platform is in place.
    static frmSplash &start()
    {
        frmSplash &splash = Windows::the().splash();
        splash.show();
        return splash;
    }

    QString relauncher() const { return QDir(m_platform.executables).filePath(QStringLiteral("REVO")); }

    static bool loaded(WindowName name) { return Windows::the().isLoaded(name); }

    // A real box runs its own event loop: no timer of the program may be left to fire in it, and
    // no window of the program may stand over or beside the box.
    static void verifyNothingRunsBesideTheBox()
    {
        for (WindowName name : { WindowName::Splash, WindowName::Reader, WindowName::Catalogue,
                 WindowName::Settings, WindowName::Taskbar }) {
            const FormWindow *window = Windows::the().window(name);
            if (!window)
                continue;
            QVERIFY2(!window->isVisible(), window->metaObject()->className());
            for (const QTimer *timer : window->findChildren<QTimer *>())
                QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
        }
    }

private slots:
    void init()
    {
        m_folder.reset();
        writeCatalogueRows({ { "Под игото", "Иван Вазов", "" }, { "Бай Ганьо", "Алеко Константинов", "" } });
    }

    void cleanup()
    {
        ProgramFolder::unloadWindows();
        QFile::remove(restartmark::markPath(m_platform.runtime, m_folder.path()));
    }

    void splashStandsAloneCentredUntilItsTick()
    {
        frmSplash &splash = start();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QCOMPARE(splash.geometry(), QRect(197, 184, 629, 399)); // centred on 1024 x 768
        QVERIFY(splash.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(splash.windowType(), Qt::Tool);
        QVERIFY(splash.windowTitle().isEmpty());
        QVERIFY(splash.Timer2->isActive());
        QCOMPARE(splash.Timer2->interval(), 2000);
        QVERIFY(!loaded(WindowName::Reader));
        QVERIFY(!loaded(WindowName::Catalogue));
        // The picture is drawn from the top-left corner; its two extra rows fall outside.
        const QImage shown = splash.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage picture = QImage(QString(assets::Splash)).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(picture.size(), assets::SplashSize);
        QVERIFY(shown == picture.copy(0, 0, 629, 399));
    }

    void splashTakesNoInput()
    {
        frmSplash &splash = start();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QTest::mouseClick(&splash, Qt::LeftButton, {}, QPoint(300, 200));
        QTest::keyClick(&splash, Qt::Key_Escape);
        QTest::keyClick(&splash, Qt::Key_F4, Qt::AltModifier);
        QVERIFY(!splash.close()); // a close request from the window system is refused
        QVERIFY(splash.isVisible());
        QVERIFY(loaded(WindowName::Splash));
        QVERIFY(splash.Timer2->isActive());
        QVERIFY(!loaded(WindowName::Reader));
    }

    void normalStartShowsTheBookWithTheCatalogueInFront()
    {
        frmSplash &splash = start();
        QSignalSpy tick(splash.Timer2, &QTimer::timeout);
        QVERIFY(tick.wait(3000));
        // At the tick: reader and catalogue loaded, the splash gone, the reader hidden again.
        QVERIFY(loaded(WindowName::Reader));
        QVERIFY(loaded(WindowName::Catalogue));
        QVERIFY(!loaded(WindowName::Splash));
        Form1 &reader = Windows::the().form1();
        FormB &catalogue = Windows::the().formB();
        QVERIFY(!reader.isVisible());
        QCOMPARE(catalogue.TxtName->text(), QStringLiteral("Под игото"));
        QVERIFY(!reader.TimerRevo->isActive());
        QVERIFY(reader.Timer->isActive());
        QCOMPARE(reader.Timer->interval(), 100);

        // The reader's own 100 ms timer, started as the tick loaded it, shows both, the catalogue in front.
        QSignalSpy readerTick(reader.Timer, &QTimer::timeout);
        QVERIFY(readerTick.wait(1000));
        QVERIFY(reader.isVisible());
        QVERIFY(catalogue.isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), &catalogue);
        QVERIFY(!reader.TimerRevo->isActive());
        QVERIFY(m_platform.started.isEmpty());
        QVERIFY(m_platform.messages.isEmpty());
    }

    void emptyFirstTitleRestartsOnceThroughTheRelauncher_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("portable: the programs in the program folder") << false;
        QTest::newRow("installed: the programs apart from the program folder") << true;
    }

    void emptyFirstTitleRestartsOnceThroughTheRelauncher()
    {
        QFETCH(bool, installed);
        QTemporaryDir programs;
        if (installed)
            m_platform.executables = programs.path();
        writeCatalogueRows({ { "", "", "" }, { "Бай Ганьо", "Алеко Константинов", "" } });
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        frmSplash &splash = start();
        QSignalSpy tick(splash.Timer2, &QTimer::timeout);
        QVERIFY(tick.wait(3000));
        QPointer<Form1> reader = &Windows::the().form1();
        QVERIFY(reader->TimerRevo->isActive());
        QCOMPARE(reader->TimerRevo->interval(), 500);
        QVERIFY(!loaded(WindowName::Catalogue));
        QVERIFY(!loaded(WindowName::Splash));

        // The book and the catalogue show for a moment, as in a normal start.
        QTRY_VERIFY_WITH_TIMEOUT(reader->isVisible(), 1000);
        QVERIFY(loaded(WindowName::Catalogue));
        QVERIFY(Windows::the().formB().isVisible());
        QVERIFY(m_platform.started.isEmpty());

        // 500 ms after the reader's load, as TimerRevo fires, every window is closed and the
        // relauncher started.
        QVERIFY(reader->TimerRevo->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!m_platform.started.isEmpty(), 2000);
        for (WindowName name : { WindowName::Splash, WindowName::Reader, WindowName::Catalogue,
                 WindowName::Settings, WindowName::Taskbar })
            QVERIFY(!loaded(name));
        QCOMPARE(ended.count(), 1);
        QTRY_VERIFY(reader.isNull());
        // REVO stands beside the executables; the restart mark is the program folder's.
        QCOMPARE(m_platform.started, QStringList { relauncher() });
        QCOMPARE(QFileInfo(relauncher()).path(), installed ? programs.path() : m_folder.path());
        QVERIFY(m_platform.messages.isEmpty());
        QVERIFY(QFile::exists(restartmark::markPath(m_platform.runtime, m_folder.path())));
    }

    void relauncherThatCannotStartIsReportedBeforeAnythingUnloads()
    {
        writeCatalogueRows({ { "", "", "" } });
        m_platform.startSucceeds = false;
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        bool reported = false;
        m_platform.whileShowing = [&](const ScriptedPlatform::Message &message) {
            // The end of the program would close the box at once, unread: nothing is unloaded yet,
            // and nothing of the program is left running or showing around the box.
            QCOMPARE(ended.count(), 0);
            QVERIFY(loaded(WindowName::Reader));
            Form1 &reader = Windows::the().form1();
            QVERIFY(!reader.isVisible());
            for (const QTimer *timer : reader.findChildren<QTimer *>())
                QVERIFY2(!timer->isActive(), qPrintable(timer->objectName()));
            QVERIFY(message.text.contains(relauncher()));
            QCOMPARE(message.icon, MessageIcon::Critical);
            reported = true;
        };
        start().Timer2_Timer();
        QTRY_VERIFY_WITH_TIMEOUT(reported, 2000);
        QCOMPARE(m_platform.started, QStringList { relauncher() });
        QCOMPARE(m_platform.endedWith, QList<int> { 1 });
        // A failed restart leaves no mark behind: the next start may restart again.
        QVERIFY(!QFile::exists(restartmark::markPath(m_platform.runtime, m_folder.path())));
    }

    void restartWithoutAUsableMarkIsToldAndNeverRuns_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("the runtime folder is gone") << "gone";
        QTest::newRow("a mark open to others stands there") << "open";
    }

    void restartWithoutAUsableMarkIsToldAndNeverRuns()
    {
        // Without its mark the restarted program would restart again, every few seconds for ever.
        QFETCH(QString, what);
        writeCatalogueRows({ { "", "", "" } });
        if (what == "gone")
            m_platform.runtime = QDir(m_platform.runtime).filePath("gone");
        const QString mark = restartmark::markPath(m_platform.runtime, m_folder.path());
        if (what == "open") {
            QFile file(mark);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("0");
            QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::WriteOther));
        }
        start().Timer2_Timer();
        QTRY_COMPARE_WITH_TIMEOUT(m_platform.endedWith, QList<int> { 1 }, 2000);
        QVERIFY(m_platform.started.isEmpty());
        QCOMPARE(m_platform.messages.size(), 1);
        QCOMPARE(m_platform.messages.first().icon, MessageIcon::Critical);
        QVERIFY2(m_platform.messages.first().text.contains(QDir::toNativeSeparators(mark)),
            qPrintable(m_platform.messages.first().text));
    }

    void startAfterARestart_data()
    {
        QTest::addColumn<int>("secondsLater"); // on the boot clock, whatever the wall clock did
        QTest::addColumn<bool>("rebooted");
        QTest::addColumn<bool>("restartsAgain");
        QTest::newRow("relaunched after 3 s") << 3 << false << false;
        QTest::newRow("59 s later") << 59 << false << false;
        QTest::newRow("a minute later") << 60 << false << true;
        QTest::newRow("3 s into the next boot") << 3 << true << true;
    }

    void startAfterARestart()
    {
        QFETCH(int, secondsLater);
        QFETCH(bool, rebooted);
        QFETCH(bool, restartsAgain);
        writeCatalogueRows({ { "", "", "" } });
        const BootMoment firstStart = m_platform.clock;
        start().Timer2_Timer();
        QTRY_COMPARE_WITH_TIMEOUT(m_platform.started.size(), 1, 2000);
        QCOMPARE(m_platform.started.first(), relauncher());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The relauncher starts the program again; its first title is still empty.
        m_platform.clock = rebooted
            ? BootMoment { "0f6b2d84-3e1a-4c7b-9d25-a8c4e1f3b690", secondsLater * 1000 }
            : BootMoment { firstStart.bootId, firstStart.sinceBootMs + secondsLater * 1000 };
        start().Timer2_Timer();
        Form1 &reader = Windows::the().form1();
        QCOMPARE(reader.TimerRevo->isActive(), restartsAgain);
        QTRY_VERIFY_WITH_TIMEOUT(reader.isVisible(), 1000);
        QVERIFY(Windows::the().formB().isVisible());
        if (restartsAgain) {
            QTRY_COMPARE_WITH_TIMEOUT(m_platform.started.size(), 2, 2000);
            return;
        }
        // A normal start: the mark is used up, and nothing is armed to close the book.
        QVERIFY(!QFile::exists(restartmark::markPath(m_platform.runtime, m_folder.path())));
        QCOMPARE(m_platform.started.size(), 1);
    }

    // The start's one write, the blank row to add on, refused by the file: told as a failing start
    // is told, then the start goes on with the catalogue for reading.
    void refusedFirstWriteIsToldAloneThenTheStartGoesOn_data()
    {
        QTest::addColumn<bool>("heldByAnotherProgram"); // else the table refuses blank rows
        QTest::newRow("another program holds the catalogue") << true;
        QTest::newRow("the table refuses the blank row") << false;
    }

    void refusedFirstWriteIsToldAloneThenTheStartGoesOn()
    {
        QFETCH(bool, heldByAnotherProgram);
        const QList<CatalogueEntry> rows { { "Под игото", "Иван Вазов", "" },
            { "Бай Ганьо", "Алеко Константинов", "" } };
        m_folder.writeFile(QStringLiteral("BAZA.mdb"), QByteArray()); // an empty database
        QVERIFY(runSql(m_folder.catalogue(),
            "CREATE TABLE Phones (id INTEGER PRIMARY KEY, Name TEXT CHECK (Name <> ''), Number TEXT, Avtor "
            "TEXT)"));
        for (const CatalogueEntry &row : rows)
            QVERIFY(runSql(m_folder.catalogue(),
                "INSERT INTO Phones (Name, Number, Avtor) VALUES (CAST(? AS TEXT), CAST(? AS TEXT), CAST(? "
                "AS TEXT))",
                { row.Name.toUtf8(), row.Number.toUtf8(), row.Avtor.toUtf8() }));
        std::optional<CatalogueWriteLock> held;
        if (heldByAnotherProgram)
            QVERIFY(held.emplace(m_folder.catalogue()).isHeld());
        bool reported = false;
        m_platform.whileShowing = [&](const ScriptedPlatform::Message &) {
            verifyNothingRunsBesideTheBox();
            reported = true;
        };
        start().Timer2_Timer();
        QVERIFY(reported);
        held.reset();
        QCOMPARE(m_platform.messages.size(), 1);
        const QString message = m_platform.messages.first().text;
        QVERIFY2(
            message.contains(m_folder.catalogue()) && message.contains(QStringLiteral("могат да се четат")),
            qPrintable(message));
        if (heldByAnotherProgram)
            QVERIFY2(message.contains(QStringLiteral("зает от друга програма")), qPrintable(message));

        // The start goes on: the book with the catalogue in front, on its first work.
        Form1 &reader = Windows::the().form1();
        FormB &catalogue = Windows::the().formB();
        QTRY_VERIFY_WITH_TIMEOUT(reader.isVisible() && catalogue.isVisible(), 2000);
        QVERIFY(!loaded(WindowName::Splash));
        QVERIFY(m_platform.endedWith.isEmpty());
        QCOMPARE(catalogue.TxtName->text(), QStringLiteral("Под игото"));
        QVERIFY(!reader.TimerRevo->isActive());
        // Nothing later tries the catalogue again, even once it could take the row: the close stores nothing.
        QVERIFY(catalogue.store()->isReadOnly());
        Windows::the().unloadAll();
        QCOMPARE(m_platform.messages.size(), 1);
        QCOMPARE(readCatalogue(m_folder.catalogue()), rows);
    }

    void unopenableCatalogueIsReportedAloneThenEnds_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QByteArray>("catalogueBytes");
        QTest::newRow("no catalogue file") << false << QByteArray();
        QTest::newRow("not a database") << true << QByteArray("Това не е база данни.\n");
        QTest::newRow("no works table") << true << QByteArray();
    }

    void unopenableCatalogueIsReportedAloneThenEnds()
    {
        QFETCH(bool, fileExists);
        QFETCH(QByteArray, catalogueBytes);
        QVERIFY(QFile::remove(m_folder.catalogue()));
        if (fileExists)
            m_folder.writeFile(QStringLiteral("BAZA.mdb"), catalogueBytes);
        bool reported = false;
        m_platform.whileShowing = [&](const ScriptedPlatform::Message &) {
            verifyNothingRunsBesideTheBox();
            QVERIFY(!loaded(WindowName::Catalogue) || !Windows::the().formB().isVisible());
            reported = true;
        };
        start().Timer2_Timer();
        QVERIFY(reported);
        QCOMPARE(m_platform.endedWith, QList<int> { 1 });
        QCOMPARE(m_platform.messages.size(), 1);
        QVERIFY(m_platform.messages.first().text.contains(QStringLiteral("BAZA.mdb")));
        QCOMPARE(m_platform.messages.first().buttons, MessageButtons::Ok);
        // Nothing was made in place of a missing catalogue.
        QCOMPARE(QFile::exists(m_folder.catalogue()), fileExists);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
