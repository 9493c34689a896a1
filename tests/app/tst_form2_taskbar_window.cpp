/*
 * Hides the reader behind the taskbar window, works that window as a user would, and checks
 * whether the reader returns with the same spread on show. Tests go through readerAtSecondSpread,
 * which loads a text and turns one spread, and then hideReader; those that expect a return mostly
 * finish in verifyReaderBack. RestoreToggle carries state from one hide to the next: it starts at
 * 1, and a size change while the reader is hidden flips its sign. The windows belong to the
 * process-wide Windows::the(), so they are unloaded after every test.
 */
#include "app/form2_taskbar_window.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "catalogue_fixture.h"
#include "helper_check.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// The first three are changes of window state; Resize gives the window new dimensions and leaves
// its state alone.
enum class SizeChange { Minimise, Restore, Maximise, Resize };

// A state change as the window system reports it, when the user works the taskbar entry. Unlike
// showMinimized() and showNormal() it does not show the window again afterwards.
void changeState(QWidget &window, Qt::WindowStates state) { window.setWindowState(state); }

} // namespace

// QTest keeps the cells of a data table by meta type, so the enum has to be known to the meta-type
// system before it can be a column.
Q_DECLARE_METATYPE(SizeChange)

// The taskbar window: it stands for the hidden reader and brings it back.
class TestForm2 : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    ScriptedPlatform &m_platform = m_folder.platform;

    // The reader after its start, showing spread 3-4 of a text.
    Form1 &readerAtSecondSpread()
    {
        Form1 &reader = Windows::the().form1();
        // QVERIFY2 returns without a value and so cannot be used in a function that returns a
        // reference. The start counts as finished when the reader is visible and its Timer has
        // stopped.
        HELPER_VERIFY2(QTest::qWaitFor([&] { return reader.isVisible() && !reader.Timer->isActive(); }, 2000),
            "the reader did not come up");
        // The file name has to be queued before B2_Click asks the platform for one.
        m_platform.fileNames.enqueue(m_folder.writeFile("kniga.txt", numberedTale(150).toUtf8()));
        reader.B2_Click();
        // S2 carries the right-hand page number: "2" for spread 1-2, "4" for spread 3-4.
        HELPER_VERIFY2(QTest::qWaitFor([&] { return reader.S2->text() == "2"; }, 2000),
            "the first spread was not taken");
        reader.naprede();
        // The page number alone is not enough: the turn must also have ended, or the spread noted
        // by the caller could still change.
        HELPER_VERIFY2(QTest::qWaitFor([&] { return reader.S2->text() == "4" && !reader.isTurning(); }, 2000),
            "the second spread was not taken");
        return reader;
    }

    // B7, then the events that showing Form2 brings (its activation) have been handled.
    static Form2 &hideReader(Form1 &reader)
    {
        reader.B7_Click();
        Form2 &form2 = Windows::the().form2();
        // A Form2 that was left minimised comes up minimised again and need not become active, so
        // activation is awaited only for the normal state.
        HELPER_VERIFY2(form2.isMinimized() || QTest::qWaitFor([&] { return form2.isActiveWindow(); }, 1000),
            "Form2 was not activated");
        QCoreApplication::processEvents();
        return form2;
    }

    // A failed check returns from this helper only; the calling test carries on with its next
    // line.
    static void verifyReaderBack(Form1 &reader, Form2 &form2, const QString &before)
    {
        QVERIFY(reader.isVisible());
        QVERIFY(!form2.isVisible());
        // Hidden is not unloaded: Form2 stays loaded, ready for the next hide.
        QVERIFY(Windows::the().isLoaded(WindowName::Taskbar));
        QCOMPARE(spreadOnShow(reader), before);
        // Activation is reported through the event loop, so this check retries where the ones
        // above expect their result at once.
        QTRY_COMPARE(QApplication::activeWindow(), &reader);
    }

private slots:
    void init()
    {
        // Runs before every test and every data row, so each begins with a reset folder and a
        // catalogue of one book.
        m_folder.reset();
        QVERIFY(writeCatalogue(m_folder.catalogue(), { { "Хитър Петър", "Народна", "" } }));
    }

    // QtTest calls this even after a failed test, so the next one starts with no Form2 loaded and
    // a toggle of 1.
    void cleanup() { ProgramFolder::unloadWindows(); }

    void firstHideChangesOnlyTheLabel()
    {
        Form1 &reader = readerAtSecondSpread();
        const QString before = spreadOnShow(reader);
        QVERIFY(!Windows::the().isLoaded(WindowName::Taskbar));
        Form2 &form2 = hideReader(reader);
        QVERIFY(!reader.isVisible());
        QVERIFY(form2.isVisible());
        QCOMPARE(form2.RestoreToggle, qint16(1));
        QCOMPARE(form2.Label1->text(), QStringLiteral("1"));
        QCOMPARE(spreadOnShow(reader), before);

        // Its place: wholly left of the screen, with a title bar, a sizable border and the icon.
        QCOMPARE(form2.windowTitle(), QStringLiteral("Българска класика"));
        // The exact place is checked on a real X server; here the size and that it is wholly off the screen.
        QCOMPARE(form2.size(), QSize(254, 127));
        // Even the rightmost column of the frame has a negative x, so no part reaches a screen
        // that begins at 0.
        QVERIFY(form2.frameGeometry().right() < 0);
        QCOMPARE(form2.Label1->geometry(), QRect(32, 64, 65, 41));
        QCOMPARE(form2.windowType(), Qt::Window);
        QVERIFY(!(form2.windowFlags() & Qt::FramelessWindowHint));
        // Equal minimum and maximum sizes would fix the size, and the border could not be dragged.
        QVERIFY(form2.minimumSize() != form2.maximumSize());
        QVERIFY(form2.windowIcon().availableSizes().contains(assets::ProgramIconSize));
    }

    void sizeChangeBringsTheReaderBack_data()
    {
        QTest::addColumn<SizeChange>("change");
        QTest::addColumn<bool>("wasMinimised");
        // QFETCH needs the exact type of the column, hence the qint16 casts in the rows.
        QTest::addColumn<qint16>("toggleAfter");
        QTest::newRow("minimise") << SizeChange::Minimise << false << qint16(-1);
        QTest::newRow("maximise") << SizeChange::Maximise << false << qint16(-1);
        QTest::newRow("resize") << SizeChange::Resize << false << qint16(-1);
        // Two flips: the preparatory minimise turns 1 into -1, and the restore turns it back to 1.
        QTest::newRow("restore after a minimise") << SizeChange::Restore << true << qint16(1);
    }

    void sizeChangeBringsTheReaderBack()
    {
        QFETCH(SizeChange, change);
        QFETCH(bool, wasMinimised);
        QFETCH(qint16, toggleAfter);
        Form1 &reader = readerAtSecondSpread();
        const QString before = spreadOnShow(reader);
        Form2 &form2 = hideReader(reader);
        if (wasMinimised) {
            changeState(form2, Qt::WindowMinimized);
            // No waiting here: the reader must be back by the time the state change returns.
            QVERIFY(reader.isVisible());
            // The next hide shows Form2 minimised, as it was left; that alone brings nothing back.
            hideReader(reader);
            QVERIFY(form2.isMinimized());
            QVERIFY(form2.isVisible());
            QVERIFY(!reader.isVisible());
            // Hiding again does not reset the toggle; the -1 from the first minimise is still
            // there.
            QCOMPARE(form2.RestoreToggle, qint16(-1));
        }
        switch (change) {
        case SizeChange::Minimise: changeState(form2, Qt::WindowMinimized); break;
        case SizeChange::Restore: changeState(form2, Qt::WindowNoState); break;
        case SizeChange::Maximise: changeState(form2, Qt::WindowMaximized); break;
        // Differs from the initial 254 x 127, so a real size change takes place.
        case SizeChange::Resize: form2.resize(300, 200); break;
        }
        verifyReaderBack(reader, form2, before);
        QCOMPARE(form2.RestoreToggle, toggleAfter);
    }

    void rulesDoNothingWhileTheReaderShows()
    {
        Form1 &reader = readerAtSecondSpread();
        Form2 &form2 = hideReader(reader);
        changeState(form2, Qt::WindowMinimized);
        QVERIFY(reader.isVisible());
        form2.showNormal();
        // With the reader hidden, -1 would make the activation below minimise Form2; here it must
        // do nothing.
        form2.RestoreToggle = -1;
        form2.activateWindow();
        QTRY_VERIFY(form2.isActiveWindow());
        QVERIFY(reader.isVisible());
        QCOMPARE(form2.RestoreToggle, qint16(-1));
        QVERIFY(!form2.isMinimized());
        // With the reader on show, a real size change must not flip the toggle either.
        form2.resize(280, 140);
        QVERIFY(reader.isVisible());
        QCOMPARE(form2.RestoreToggle, qint16(-1));
        QCOMPARE(form2.Label1->text(), QStringLiteral("-1"));
    }

    void activationWithToggleMinusOneMinimises_data()
    {
        QTest::addColumn<qint16>("toggle");
        QTest::addColumn<bool>("readerComesBack");
        QTest::newRow("toggle -1") << qint16(-1) << true;
        QTest::newRow("toggle 1") << qint16(1) << false;
    }

    void activationWithToggleMinusOneMinimises()
    {
        QFETCH(qint16, toggle);
        QFETCH(bool, readerComesBack);
        Form1 &reader = readerAtSecondSpread();
        const QString before = spreadOnShow(reader);
        Form2 &form2 = hideReader(reader);
        // Another window takes the activation; then the user activates Form2's entry.
        QWidget other;
        other.show();
        // Form2 is active after the hide, and activating an active window reports nothing, so the
        // activation has to go elsewhere first.
        other.activateWindow();
        QTRY_VERIFY(other.isActiveWindow());
        // Set only after the other window is active, so that the next activation of Form2 is the
        // one that meets this value.
        form2.RestoreToggle = toggle;
        form2.activateWindow();
        if (!readerComesBack) {
            QTRY_VERIFY(form2.isActiveWindow());
            // Gives a wrongly queued minimise the chance to happen before the checks that nothing
            // did.
            QCoreApplication::processEvents();
            QVERIFY(!reader.isVisible());
            QVERIFY(form2.isVisible());
            QCOMPARE(form2.RestoreToggle, qint16(1));
            return;
        }
        QTRY_VERIFY(reader.isVisible());
        verifyReaderBack(reader, form2, before);
        // The minimise went through the resize rule, which turned the toggle back to -1.
        QVERIFY(form2.isMinimized());
        QCOMPARE(form2.RestoreToggle, qint16(-1));
        // Label and toggle may differ: the label still reads 1 after the minimise has turned the
        // toggle to -1.
        QCOMPARE(form2.Label1->text(), QStringLiteral("1"));
    }

    void closingItWhileTheReaderIsHiddenBringsTheReaderBack()
    {
        // Watches for the signal that the last window has gone; refusing the close must not raise
        // it.
        QSignalSpy ended(&Windows::the(), &Windows::lastWindowUnloaded);
        Form1 &reader = readerAtSecondSpread();
        const QString before = spreadOnShow(reader);
        Form2 &form2 = hideReader(reader);
        // close() returns false because the window refuses to close; it is hidden and the reader
        // shown instead.
        QVERIFY(!form2.close());
        verifyReaderBack(reader, form2, before);
        QCOMPARE(ended.count(), 0);
        // The next hide works as before.
        hideReader(reader);
        QVERIFY(!reader.isVisible());
        QVERIFY(form2.isVisible());
    }

    void secondStartOfTheProgramBringsTheHiddenReaderBack()
    {
        Form1 &reader = readerAtSecondSpread();
        const QString before = spreadOnShow(reader);
        Form2 &form2 = hideReader(reader);
        // Stands in for the second start: the call is made directly, without launching another
        // process.
        Windows::the().bringToFront();
        verifyReaderBack(reader, form2, before);
    }

    void closingItWhileTheReaderShowsUnloadsIt()
    {
        Form1 &reader = readerAtSecondSpread();
        Form2 &form2 = hideReader(reader);
        changeState(form2, Qt::WindowMinimized); // the reader comes back
        QVERIFY(reader.isVisible());
        // Form2 was hidden when the reader returned, so it is shown again to be closed like a
        // visible window.
        form2.show();
        // With the reader already on show the close is accepted, and Form2 is unloaded rather than
        // hidden. The old reference is not used after this.
        QVERIFY(form2.close());
        QVERIFY(!Windows::the().isLoaded(WindowName::Taskbar));
        QVERIFY(reader.isVisible());
        // B7 loads a fresh Form2.
        Form2 &fresh = hideReader(reader);
        // The minimise had left -1 in the unloaded window; the new one starts from 1, so the
        // toggle does not outlive its window.
        QCOMPARE(fresh.RestoreToggle, qint16(1));
        QVERIFY(!reader.isVisible());
    }
};

// Supplies main with an application object and runs the private slots. The moc include below is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestForm2)
#include "tst_form2_taskbar_window.moc"
