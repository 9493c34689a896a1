/*
 * Drives the reader window as a user would and checks what lands on its two pages, its page
 * numbers and its timers. A test queues file names in the scripted platform, triggers an open or a
 * turn, then lets the event loop run until the book stops turning, because a spread that is not
 * yet stored arrives through timers. Before each test the program folder is reset and given a
 * fresh catalogue, and afterwards the windows are unloaded, so no open book carries over.
 * Throughout, l2 is the left page with number S1, and l1 is the right page with number S2.
 */
#include "app/picture_box.h"
#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"
#include "reader/rich_text_view.h"
#include "settings/formn_settings_window.h"
#include "stand_in_antiword.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

class TestForm1 : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    // Refers into m_folder, so it must stay declared after it: members are initialised in
    // declaration order.
    ScriptedPlatform &m_platform = m_folder.platform;

    // The returned value goes straight into the file name queue, so a test can write a text and
    // open it in one expression.
    QString writeText(const QString &name, const QByteArray &bytes)
    {
        return m_folder.writeFile(name, bytes);
    }

    // Opens a text with B2 and waits for its first spread.
    void openWithB2(Form1 &reader, const QString &path)
    {
        // The name has to be queued before the click, since an open that finds the queue empty
        // counts as a cancelled dialog.
        m_platform.fileNames.enqueue(path);
        reader.B2_Click();
        // Waiting here runs the event loop, without which the page timers would never fire. A
        // failed QVERIFY in a helper returns from the helper only; the calling test goes on,
        // already marked as failed.
        QVERIFY(QTest::qWaitFor([&] { return !reader.isTurning(); }, 2000));
    }

    // Turns one spread on and waits until it is on show.
    static void turnOn(Form1 &reader)
    {
        // A spread already in the store is shown at once, and then the wait below ends
        // immediately; only a newly taken one needs the timers.
        reader.naprede();
        QVERIFY(QTest::qWaitFor([&] { return !reader.isTurning(); }, 2000));
    }

private slots:
    void init()
    {
        m_folder.reset();
        // The first title must not be empty: with an empty one the reader arms TimerRevo and the
        // catalogue is not loaded.
        QVERIFY(writeCatalogue(
            m_folder.filePath("BAZA.mdb"), { { "Приказка", "Български народни приказки", "" } }));
    }

    // The windows are reached through Windows::the(), which outlives a single test, so they are
    // unloaded here for the next test to build its own.
    void cleanup() { ProgramFolder::unloadWindows(); }

    void startShowsBookWithCatalogueInFront()
    {
        Form1 &reader = Windows::the().form1();
        // The window is created hidden and shows itself later, so this check must come before
        // anything that runs the event loop, such as the QTRY below.
        QVERIFY(!reader.isVisible());
        QVERIFY(Windows::the().isLoaded(WindowName::Catalogue));
        QVERIFY(!reader.TimerRevo->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(reader.isVisible(), 1000);
        QVERIFY(!reader.Timer->isActive());
        QVERIFY(Windows::the().formB().isVisible());
        QCOMPARE(reader.geometry(), QRect(0, 0, 1024, 768));
        // The pages are equal in size, 459 by 715. The left one covers x 27 to 485 and the right
        // one 539 to 997, which leaves 53 pixels between them for the middle of the book. The page
        // numbers start at 256 and 768, a quarter and three quarters of the 1024 pixel width.
        QCOMPARE(reader.l2->geometry(), QRect(27, 27, 459, 715));
        QCOMPARE(reader.l1->geometry(), QRect(539, 27, 459, 715));
        QCOMPARE(reader.S1->pos(), QPoint(256, 749));
        QCOMPARE(reader.S2->pos(), QPoint(768, 749));
        QCOMPARE(reader.GD->pos(), QPoint(290, 0));
        QCOMPARE(reader.GS->pos(), QPoint(482, 0));
        QCOMPARE(reader.Prava->pos(), QPoint(31, 0));
        QVERIFY(reader.S1->text().isEmpty() && reader.S2->text().isEmpty());
        // Nothing to add yet: the add button stays hidden, delete is there.
        QVERIFY(!Windows::the().formB().Command3->isVisibleTo(&Windows::the().formB()));
        QVERIFY(Windows::the().formB().Iztrii->isVisibleTo(&Windows::the().formB()));
    }

    void emptyFirstTitleArmsTheRestart()
    {
        // init() has already written a catalogue under this name, so it is removed before one with
        // an empty first title takes its place. The second row has a title, which shows that the
        // first row alone decides.
        QVERIFY(QFile::remove(m_folder.filePath("BAZA.mdb")));
        QVERIFY(writeCatalogue(m_folder.filePath("BAZA.mdb"), { { "", "", "" }, { "Второ", "Автор", "" } }));
        Form1 &reader = Windows::the().form1();
        QVERIFY(reader.TimerRevo->isActive());
        QVERIFY(!Windows::the().isLoaded(WindowName::Catalogue));
    }

    void turnsBeforeAnyTextChangeNothing()
    {
        Form1 &reader = startReader();
        reader.naprede();
        reader.turnBack();
        // No event loop runs between the turns and these checks, so a turn that had started would
        // still be seen here.
        QVERIFY(!reader.isTurning());
        QVERIFY(reader.S1->text().isEmpty() && reader.S2->text().isEmpty());
        QVERIFY(reader.l1->pageText().isEmpty());
    }

    void leftPageFirstThenRightPageAndNumbers()
    {
        Form1 &reader = startReader();
        m_platform.fileNames.enqueue(writeText("kniga.txt", numberedTale(120).toUtf8()));
        // Both spies are set up before the click so that neither tick can be missed.
        QSignalSpy leftTick(reader.TimerN, &QTimer::timeout);
        QSignalSpy rightTick(reader.Timer1, &QTimer::timeout);
        reader.B2_Click();
        QVERIFY(!Windows::the().formB().isVisible());
        // The page lands on the left at TimerN's tick, 100 ms after the load, and the right page at
        // Timer1's, 100 ms later: the book fills one page at a time.
        QCOMPARE(reader.TimerN->interval(), 100);
        QCOMPARE(reader.Timer1->interval(), 100);
        // Timer1 is started by the left page's tick, not by the load, and that keeps the pages in
        // order.
        QVERIFY(reader.TimerN->isActive() && !reader.Timer1->isActive());
        QVERIFY(reader.l1->pageText().isEmpty());
        // wait() returns once the tick has been handled, while the right page is still about 100
        // ms away. That gap is what lets the next checks see a filled left page beside an empty
        // right one.
        QVERIFY(leftTick.wait(2000));
        QVERIFY(reader.l2->pageText().startsWith(QStringLiteral("1. Имало")));
        QVERIFY(reader.l1->pageText().isEmpty());
        QVERIFY(reader.Timer1->isActive());
        QVERIFY(rightTick.wait(2000));
        QVERIFY(!reader.l1->pageText().isEmpty());
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
        QCOMPARE(reader.S1->text(), QStringLiteral("1"));
        QCOMPARE(reader.l1->format().fontFamily, QStringLiteral("Arial"));
        QCOMPARE(reader.l1->format().fontPointSize, 14.0);
        QCOMPARE(reader.R0->fontSize(), 14.0);
        QVERIFY(reader.l2->pageText().startsWith(QStringLiteral("1. Имало")));
    }

    void backTwiceAndForwardTwiceAtOnce()
    {
        Form1 &reader = startReader();
        openWithB2(reader, writeText("kniga.txt", numberedTale(200).toUtf8()));
        for (int i = 0; i < 2; ++i) {
            reader.naprede();
            QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        }
        // The first spread ends on page 2 and each turn adds two pages, so two turns give 2 + 2 +
        // 2 = 6.
        QCOMPARE(reader.S2->text(), QStringLiteral("6"));
        const QString fifthAndSixth = spreadOnShow(reader);
        // Turning back needs no wait: the spreads are stored, so the number goes from 6 to 4 to 2
        // within these two calls.
        reader.turnBack();
        reader.turnBack();
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
        reader.naprede();
        QVERIFY(!reader.isTurning()); // served from the store, no take
        reader.naprede();
        QCOMPARE(spreadOnShow(reader), fifthAndSixth);

        // At the first spread, turning back changes nothing.
        reader.turnBack();
        reader.turnBack();
        // From pages 5-6 the first two calls reach 1-2; this third one is the call that meets the
        // start of the book.
        reader.turnBack();
        QCOMPARE(reader.S1->text(), QStringLiteral("1"));
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
    }

    void pagesTakenGiveBackTheText()
    {
        Form1 &reader = startReader();
        const QString text = numberedTale(90);
        openWithB2(reader, writeText("kniga.txt", text.toUtf8()));
        QString joined;
        // An empty right page marks the last spread. The guard ends the loop after 100 spreads, so
        // a book that never reaches its end fails the comparison instead of hanging the test.
        for (int guard = 0; guard < 100 && !reader.l1->pageText().isEmpty(); ++guard) {
            joined += reader.l2->pageText() + reader.l1->pageText();
            reader.naprede();
            QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        }
        // The loop stops before adding the spread with the empty right page, so its left page,
        // which may hold the end of the text, is added here. Any character lost or doubled at a
        // page break makes the comparison fail.
        joined += reader.l2->pageText();
        QCOMPARE(joined, text);
        QVERIFY(reader.l2->fitsWithoutScrolling());
    }

    void endOfTextStopsTurning()
    {
        Form1 &reader = startReader();
        openWithB2(reader, writeText("kratko.txt", QByteArray("Кратка приказка.")));
        QCOMPARE(reader.l2->pageText(), QStringLiteral("Кратка приказка."));
        QVERIFY(reader.l1->pageText().isEmpty());
        reader.naprede();
        QVERIFY(!reader.isTurning());
        // The numbers count pages of the spread, not pages with text: the right page is empty and
        // still carries 2.
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
    }

    void turnWhileTakingIsIgnored()
    {
        Form1 &reader = startReader();
        m_platform.fileNames.enqueue(writeText("kniga.txt", numberedTale(200).toUtf8()));
        reader.B2_Click();
        // These turns come while the first spread is still being taken. They are dropped, not
        // queued, so 2 pages are taken in the end and not 6.
        reader.naprede();
        reader.naprede();
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        QCOMPARE(reader.book().pages().TakenCount(), 2);
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
    }

    void fastForwardStopsOnStoredSpread_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("lastRight");
        QTest::newRow("page 6") << 6 << "6";
        // An odd page is reached by showing the spread that holds it, so 5 stops at 5-6 just as 6
        // does.
        QTest::newRow("odd page 5") << 5 << "6";
        QTest::newRow("page 2") << 2 << "2";
        // An empty lastRight means that no number is expected, only that the run ends on an empty
        // right page.
        QTest::newRow("beyond the text") << 400 << "";
    }

    void fastForwardStopsOnStoredSpread()
    {
        QFETCH(int, stored);
        QFETCH(QString, lastRight);
        Form1 &reader = startReader();
        // The row with 400 gets a tale of 20 instead of 200, so the text runs out long before the
        // stored page.
        openWithB2(reader, writeText("kniga.txt", numberedTale(stored == 400 ? 20 : 200).toUtf8()));
        QSignalSpy ticks(reader.TimerSTR, &QTimer::timeout);
        reader.startFastForward(stored);
        // Pages 1-2 are already on show after the open, so a stored page of 2 leaves nothing to
        // wind through and the timer stays off.
        QCOMPARE(reader.TimerSTR->isActive(), stored > 2);
        // This wait depends on isTurning() staying true between the ticks; if it dropped after
        // each spread, the check would read 4 instead of 6. At a spread a second, 8 seconds leave
        // ample room for the two spreads needed.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 8000);
        if (!lastRight.isEmpty())
            QCOMPARE(reader.S2->text(), lastRight);
        else
            QVERIFY(reader.l1->pageText().isEmpty());
        if (stored == 6) { // a spread a second: spreads 3-4 and 5-6 each wait for a tick of TimerSTR
            QCOMPARE(reader.TimerSTR->interval(), 1000);
            QVERIFY2(ticks.count() >= 2, qPrintable(QString::number(ticks.count())));
        }
    }

    void reloadMarkRestartsNumberingAndHidesCatalogue()
    {
        Form1 &reader = startReader();
        openWithB2(reader, writeText("kniga.txt", numberedTale(200).toUtf8()));
        reader.naprede();
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("4"), 2000);
        FormB &catalogue = Windows::the().formB();
        catalogue.show();
        // Turning on with the catalogue open and no reload pending keeps counting.
        reader.naprede();
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("6"), 2000);
        QVERIFY(catalogue.isVisible());

        // Text in Label4 is the reload mark. The next take then numbers from 1 again, hides the
        // catalogue and clears the mark, so that later turns count on as usual.
        catalogue.Label4->setText("Nov");
        // R1 is given R0's content before the take, and the page then opens with the start of the
        // tale although six pages have already been taken.
        reader.R1->shareContent(*reader.R0);
        reader.TakeNextSpread();
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QVERIFY(!catalogue.isVisible());
        QVERIFY(catalogue.Label4->text().isEmpty());
        QVERIFY(reader.l2->pageText().startsWith(QStringLiteral("1. Имало")));
    }

    void cancelledDialogKeepsTheBook()
    {
        Form1 &reader = startReader();
        openWithB2(reader, writeText("kniga.txt", numberedTale(200).toUtf8()));
        const QString firstSpread = spreadOnShow(reader);
        turnOn(reader);
        turnOn(reader);
        const QString fifthAndSixth = spreadOnShow(reader);
        // The text from spreadOnShow() begins with the page numbers, so comparing two of them
        // checks the numbers as well as the pages.
        QVERIFY(fifthAndSixth.startsWith(QStringLiteral("5-6:")));
        for (auto open : { &Form1::B2_Click, &Form1::B3_Click }) {
            // Shown again for each way of opening, so that each click has to hide the catalogue
            // itself, even when the dialog is cancelled.
            Windows::the().formB().show();
            (reader.*open)(); // no file name queued: cancelled
            QVERIFY(!Windows::the().formB().isVisible());
            QCOMPARE(spreadOnShow(reader), fifthAndSixth);
        }
        // The stored pages and their numbers are there as before, back and forth.
        reader.turnBack();
        reader.turnBack();
        QCOMPARE(spreadOnShow(reader), firstSpread);
        reader.naprede();
        reader.naprede();
        QVERIFY(!reader.isTurning());
        QCOMPARE(spreadOnShow(reader), fifthAndSixth);
    }

    void unreadableFileIsReportedOnTheLeftPage()
    {
        Form1 &reader = startReader();
        const QString missing = m_folder.filePath("няма.txt");
        m_platform.fileNames.enqueue(missing);
        reader.B2_Click();
        QVERIFY(reader.l2->pageText().contains(missing));
        QVERIFY(reader.l1->pageText().isEmpty());
        QVERIFY(!reader.isTurning());
        // The failure is told on the page itself, with the path in it, and not in a message box.
        QVERIFY(m_platform.messages.isEmpty());
    }

    void failedOpenLeavesTheBookUnderItsMessage()
    {
        Form1 &reader = startReader();
        openWithB2(reader, writeText("kniga.txt", numberedTale(200).toUtf8()));
        const QString firstSpread = spreadOnShow(reader);
        turnOn(reader);
        const QString thirdAndFourth = spreadOnShow(reader);
        const QString missing = m_folder.filePath("няма.txt");
        // The second failure happens while the first message is on show. It must not count the
        // message as a spread, or the turns below would lead back to the message or to the wrong
        // pages.
        for (int i = 0; i < 2; ++i) {
            m_platform.fileNames.enqueue(missing);
            reader.B2_Click();
            QVERIFY(reader.l2->pageText().contains(missing));
            QVERIFY(reader.l1->pageText().isEmpty());
        }
        // The right page brings back the spread the message covers, the left page the one before.
        reader.naprede();
        QVERIFY(!reader.isTurning());
        QCOMPARE(spreadOnShow(reader), thirdAndFourth);
        m_platform.fileNames.enqueue(missing);
        reader.B2_Click();
        reader.turnBack();
        QCOMPARE(spreadOnShow(reader), firstSpread);
    }

    void documentsOpenThroughTheConverter_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("readable");
        QTest::newRow("word document") << "pages.doc" << true;
        QTest::newRow("corrupt document") << "corrupt.doc" << false;
    }

    void documentsOpenThroughTheConverter()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, readable);
        // The fixtures are found through an environment variable, which must name the source
        // folder when the test is run.
        const QDir fixtures(qEnvironmentVariable("VELARION_SOURCE_DIR") + "/tests/reader/fixtures/doc");
        Form1 &reader = startReader();
        m_platform.fileNames.enqueue(fixtures.filePath(fixture));
        reader.B3_Click();
        QVERIFY(!Windows::the().formB().isVisible());
        // A document passes through two stages, conversion and then the taking of its first
        // spread, so both have to be over. The long limit allows for the converter running as a
        // separate process.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.book().isConverting() && !reader.isTurning(), 30000);
        if (readable) {
            // Each readable document needs a text file of the same name beside it, here pages.txt
            // for pages.doc, whose first line the left page must begin with.
            QFile original(fixtures.filePath(QString(fixture).replace(".doc", ".txt")));
            QVERIFY(original.open(QIODevice::ReadOnly));
            const QString firstLine = QString::fromUtf8(original.readLine()).trimmed();
            QVERIFY2(reader.l2->pageText().startsWith(firstLine), qPrintable(reader.l2->pageText().left(80)));
            QCOMPARE(reader.S2->text(), QStringLiteral("2"));
            QCOMPARE(reader.l1->format().fontFamily, QStringLiteral("Arial"));
        } else {
            QVERIFY(reader.l2->pageText().contains(fixtures.filePath(fixture)));
            QVERIFY(reader.l1->pageText().isEmpty());
            QVERIFY(reader.S2->text().isEmpty());
        }
    }

    void opensDuringAConversionAreToldToWait()
    {
        // The two second sleep keeps the conversion running while both clicks below are made.
        StandInAntiword antiword(QStringLiteral("sleep 2\necho 'Документ от бавния превод.'"));
        QVERIFY(antiword.isValid());
        Form1 &reader = startReader();
        m_platform.fileNames.enqueue(antiword.document());
        reader.B3_Click();
        QVERIFY(reader.book().isConverting());
        const QString waiting = reader.l2->pageText();
        const QString other = writeText("друга.txt", QByteArray("Друга книга."));
        // A single name is queued for two clicks. A click that got as far as asking for a file
        // would take it, and the count of 1 checked afterwards would fail.
        m_platform.fileNames.enqueue(other);
        for (auto open : { &Form1::B2_Click, &Form1::B3_Click }) {
            const qsizetype before = m_platform.messages.size();
            (reader.*open)();
            QCOMPARE(m_platform.messages.size(), before + 1);
            QVERIFY2(m_platform.messages.last().text.contains(QStringLiteral("отваря")),
                qPrintable(m_platform.messages.last().text));
            QCOMPARE(reader.l2->pageText(), waiting);
        }
        // No file was asked for; the document comes as soon as it is ready.
        QCOMPARE(m_platform.fileNames.size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 10000);
        QCOMPARE(reader.l2->pageText(), QStringLiteral("Документ от бавния превод."));
    }

    void newTypeDuringAConversionWaitsForTheDocument_data()
    {
        QTest::addColumn<bool>("typography");
        QTest::newRow("size picked") << false;
        QTest::newRow("book typography turned off") << true;
    }

    void newTypeDuringAConversionWaitsForTheDocument()
    {
        QFETCH(bool, typography);
        StandInAntiword antiword(QStringLiteral("sleep 1\necho 'Документ от бавния превод.'"));
        QVERIFY(antiword.isValid());
        Form1 &reader = startReader();
        // A book is opened first so that the change of settings has old pages it could wrongly lay
        // out again.
        openWithB2(reader, writeText("kniga.txt", numberedTale(200).toUtf8()));
        m_platform.fileNames.enqueue(antiword.document());
        reader.B3_Click();
        const QString waiting = reader.l2->pageText();
        // A change in the settings meanwhile lays out no old book over the waiting text; the
        // document comes in the new layout.
        FormN &settings = Windows::the().formN();
        if (typography)
            QTest::mouseClick(settings.BookTypography, Qt::LeftButton);
        else
            settings.Combo2_Click(settings.Combo2->findText(QStringLiteral("20")));
        QVERIFY(!reader.isTurning());
        QCOMPARE(reader.l2->pageText(), waiting);
        QTRY_COMPARE_WITH_TIMEOUT(reader.l2->pageText(), QStringLiteral("Документ от бавния превод."), 10000);
        QCOMPARE(reader.l2->format().bookTypography, !typography);
    }

    void closingEndsTheConverterAndAllItStarted()
    {
        // The stand-in writes its own id and its child's, then waits for the child.
        StandInAntiword antiword(QStringLiteral(
            "pids=\"$(dirname \"$0\")/pids\"\necho $$ > \"$pids\"\nsleep 30 &\necho $! >> \"$pids\"\nwait"));
        QVERIFY(antiword.isValid());
        Form1 &reader = startReader();
        m_platform.fileNames.enqueue(antiword.document());
        reader.B3_Click();
        // Both ids must be written before the window is unloaded, otherwise the script could be
        // ended before its child exists and there would be nothing to check.
        QTRY_COMPARE_WITH_TIMEOUT(antiword.pids().size(), 2, 5000);
        Windows::the().unload(WindowName::Reader);
        const QList<qint64> pids = antiword.pids();
        // The processes may take a moment to end, so each is polled. The child sleeps for 30
        // seconds, longer than these waits together, so it cannot pass by finishing on its own.
        QTRY_VERIFY2_WITH_TIMEOUT(processHasEnded(pids[0]), "the converter still runs", 3000);
        QTRY_VERIFY2_WITH_TIMEOUT(processHasEnded(pids[1]), "the converter's child still runs", 3000);
    }

    void windows1251AndCrLfAreRead()
    {
        Form1 &reader = startReader();
        // "Баба Марта\r\nдойде." in Windows-1251.
        const QByteArray bytes("\xc1\xe0\xe1\xe0 \xcc\xe0\xf0\xf2\xe0\r\n\xe4\xee\xe9\xe4\xe5.");
        openWithB2(reader, writeText("cp1251.txt", bytes));
        QCOMPARE(reader.l2->pageText(), QStringLiteral("Баба Марта\nдойде."));
    }
};

// The windows are widgets and need the application object that this macro creates. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestForm1)
#include "tst_form1_reader_window.moc"
