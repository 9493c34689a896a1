/*
 * Drives the one Windows registry through loading, reuse, unloading and closing of the catalogue
 * window, and counts its lastWindowUnloaded signal. The platform and a catalogue file holding one
 * work must be in place before the first formB() call, because that call loads the window from
 * them. The registry outlives each test, so cleanup() empties it and every test starts with no
 * window loaded.
 */
#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "scripted_platform.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// The window registry: one instance per name, loaded on first use, unloaded once.
class TestWindows : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The registry is given a pointer to this object, so it must live as long as windows can be
    // loaded.
    ScriptedPlatform m_platform;

private slots:
    void initTestCase()
    {
        m_platform.folder = m_dir.path();
        QVERIFY(writeCatalogue(m_dir.filePath("BAZA.mdb"), { { "Заглавие", "Автор", "" } }));
        Windows::the().setPlatform(&m_platform);
    }

    void cleanup()
    {
        Windows::the().unloadAll();
        // Objects given to deleteLater() wait for an event loop, so they are destroyed here,
        // before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void firstUseLoadsOneInstance()
    {
        QVERIFY(!Windows::the().isLoaded(WindowName::Catalogue));
        FormB &first = Windows::the().formB();
        QVERIFY(Windows::the().isLoaded(WindowName::Catalogue));
        QCOMPARE(first.TxtName->text(), QStringLiteral("Заглавие")); // its load has run
        first.hide();
        QCOMPARE(&Windows::the().formB(), &first);
    }

    void unloadingWhatIsNotLoadedDoesNothing()
    {
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        Windows::the().unload(WindowName::Splash);
        Windows::the().unload(WindowName::Catalogue);
        QCOMPARE(ended.count(), 0);
    }

    void lastUnloadEndsTheProgramOnce()
    {
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        QPointer<FormB> form = &Windows::the().formB();
        Windows::the().unload(WindowName::Catalogue);
        Windows::the().unload(WindowName::Catalogue);
        QCOMPARE(ended.count(), 1);
        QVERIFY(!Windows::the().isLoaded(WindowName::Catalogue));
        // The QPointer turns null when the window is destroyed, which may come after unload()
        // returns, so this waits while events run.
        QTRY_VERIFY(form.isNull());
    }

    void closeBoxUnloads()
    {
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        FormB &form = Windows::the().formB();
        form.show();
        form.close();
        QVERIFY(!Windows::the().isLoaded(WindowName::Catalogue));
        QCOMPARE(ended.count(), 1);
        // A second use loads a fresh window, which runs its load again.
        FormB &again = Windows::the().formB();
        QCOMPARE(again.TxtName->text(), QStringLiteral("Заглавие"));
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
