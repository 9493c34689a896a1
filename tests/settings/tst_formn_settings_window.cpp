/*
 * Drives the reader's settings window with real mouse, key and wheel events and checks what
 * reaches the reader's panes, text views, page numbers and saved settings. Most tests open a long
 * numbered text at spread 3-4, make one choice in the window, then wait for the reader to return
 * to spread 1-2. File names, fonts and colours that a chooser would return are queued on a
 * scripted platform before the click that asks for them. Windows are shared through
 * Windows::the(), so they are unloaded after each test, and the program folder is reset before the
 * next.
 */
#include "app/font_substitutes.h"
#include "app/picture_box.h"
#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "helper_check.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"
#include "reader/rich_text_view.h"
#include "settings/formn_settings_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Picks a list entry as a user does: open the list and click the entry.
void pick(QComboBox *combo, int row)
{
    // The list has to be open first: the entry's rectangle comes from the popup's view, and the
    // click has to land on a visible viewport.
    combo->showPopup();
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(row, 0);
    view->scrollTo(index); // the list shows ten entries at a time
    const QRect entry = view->visualRect(index);
    // visualRect gives viewport coordinates, so the click goes to the viewport and not to the view
    // around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
}

// Everything a settings action may change, in one comparable text.
QString appearance(const Form1 &reader, const FormN &settings)
{
    // Joining the values lets a test compare two moments with one QCOMPARE, whose failure output
    // shows the differing part. It takes in both panes, both text views with their carets, the
    // page numbers and the settings window's own boxes, mark and visibility.
    QStringList parts;
    for (const DisplayPane *pane : { reader.l1, reader.l2 })
        parts << pane->format().fontFamily << QString::number(pane->format().fontPointSize)
              << pane->paneColour().name() << pane->pageText();
    for (const RichTextView *view : { reader.R0, reader.R1 })
        parts << view->fontName() << QString::number(view->fontSize()) << view->backColour().name()
              << QString::number(view->caret());
    parts << reader.S1->text() << reader.S2->text() << settings.Combo1->currentText()
          << settings.Combo2->currentText() << settings.Label4->text()
          << QString::number(settings.isVisible());
    return parts.join(QLatin1Char('|'));
}

} // namespace

// The slots share one program folder and one text. What settingsOverBook records about page 1 is
// later compared with the page after a new layout.
class TestFormN : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    // Bound to a member of m_folder, so m_folder has to stay declared before it.
    ScriptedPlatform &m_platform = m_folder.platform;
    QString m_text;
    QString m_firstPage; // page 1 as the text was first laid out
    QImage m_firstPageLook; // and as it was drawn

    // The reader with a text of many pages open at spread 3-4, and the settings window shown.
    FormN &settingsOverBook(Form1 &reader)
    {
        // The name is queued before B2_Click, so the answer is ready when the command asks for a
        // file.
        m_platform.fileNames.enqueue(m_folder.writeFile("kniga.txt", m_text.toUtf8()));
        reader.B2_Click();
        // Both conditions are needed: the number alone does not show that the turn has ended, and
        // a turn still running would spoil the page text and picture recorded next.
        HELPER_VERIFY2(
            QTest::qWaitFor(
                [&] { return reader.S2->text() == QLatin1String("2") && !reader.isTurning(); }, 2000),
            "the first spread did not come");
        // l2 holds the earlier page of a spread and l1 the later one, so page 1 is read from l2.
        m_firstPage = reader.l2->pageText();
        m_firstPageLook = reader.l2->grab().toImage();
        reader.naprede();
        HELPER_VERIFY2(
            QTest::qWaitFor(
                [&] { return reader.S2->text() == QLatin1String("4") && !reader.isTurning(); }, 2000),
            "the second spread did not come");
        // Opening the window last leaves the reader at rest on spread 3-4. A later return to "2"
        // in S2 can then come only from a new layout, not from the opening of the text.
        reader.B4_Click();
        return Windows::the().formN();
    }

    // The pages on show run on from the start of the text, with nothing lost or repeated.
    void verifyPagesFromTheStart(const Form1 &reader, const QStringList &earlierPages = {})
    {
        // Earlier pages come first, then l2, then l1. For pages 3 and 4 the caller passes pages 1
        // and 2, so the joined text must again be a prefix of the whole; a lost or repeated
        // character at any page break makes startsWith fail.
        const QString shown = earlierPages.join(QString()) + reader.l2->pageText() + reader.l1->pageText();
        // An empty string is a prefix of any text, so without this check blank pages would pass
        // the next one.
        QVERIFY(!reader.l2->pageText().isEmpty());
        QVERIFY(m_text.startsWith(shown));
        QVERIFY(reader.l2->fitsWithoutScrolling());
        QVERIFY(reader.l1->fitsWithoutScrolling());
    }

    // Pages 1 and 2 on show run from the start of the text, and so do pages 3 and 4 after them.
    void verifyTheBookStartsAgain(Form1 &reader)
    {
        verifyPagesFromTheStart(reader);
        // Copied before turning, because the panes are refilled with pages 3 and 4.
        const QStringList firstSpread { reader.l2->pageText(), reader.l1->pageText() };
        reader.naprede();
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("4"), 2000);
        verifyPagesFromTheStart(reader, firstSpread);
    }

private slots:
    // Runs once before the tests. The text does not change between them, so it is built here and
    // written to a fresh folder whenever a test opens it.
    void initTestCase()
    {
        // The window's control font as the program draws it, so that its measures are the real ones.
        installFontSubstitutes();
        m_text = numberedTale(200);
    }

    // Each test, and each data row, starts from a reset folder with a catalogue of one work, so a
    // typography choice saved by one does not reach the next.
    void init()
    {
        m_folder.reset();
        QVERIFY(writeCatalogue(m_folder.catalogue(), { { "Приказка", "Български народни приказки", "" } }));
    }

    // Qt Test calls this after a failed test too, so windows left open by a failure do not carry
    // over.
    void cleanup() { ProgramFolder::unloadWindows(); }

    // Checks the freshly loaded window: its fixed size and place, the contents of both lists, the
    // reader's current type in the boxes, and the typography box.
    void loadShowsListsAndTheReadersType()
    {
        Form1 &reader = startReader();
        // Set before the window is loaded, because the boxes are filled on loading. The quarter
        // point is cut off for display, so 14.25 must appear as 14 below.
        reader.setReadingType({ QStringLiteral("Times New Roman"), 14.25 });
        reader.B4_Click();
        FormN &settings = Windows::the().formN();
        QVERIFY(settings.isVisible());
        QCOMPARE(settings.windowTitle(), QStringLiteral("Настройки"));
        QCOMPARE(settings.size(), QSize(242, 222));
        // Equal minimum and maximum sizes mean that the user cannot resize the window.
        QCOMPARE(settings.minimumSize(), settings.maximumSize());
        // These are the numbers for a window centred on a 1024 by 768 screen: the left edge is
        // (1024 - 242) / 2 = 391, the right edge 632, and QRect halves their sum, 1023, down to
        // 511. Vertically, 273 and 494 give 383.
        QCOMPARE(settings.geometry().center(), QPoint(511, 383));

        QStringList typefaces;
        for (int i = 0; i < settings.Combo1->count(); ++i)
            typefaces << settings.Combo1->itemText(i);
        QCOMPARE(
            typefaces, QStringList({ "Arial", "Times New Roman", "MS Sans Serif", "HebarU", "Courier" }));
        QStringList sizes;
        for (int i = 0; i < settings.Combo2->count(); ++i)
            sizes << settings.Combo2->itemText(i);
        QStringList expectedSizes;
        // The list starts at 6, so a row number is the point size less 6. Tests that pick row 14
        // get 20 points, and row 10 gives 16.
        for (int points = 6; points <= 30; ++points)
            expectedSizes << QString::number(points);
        QCOMPARE(sizes, expectedSizes);

        QCOMPARE(settings.Combo1->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(settings.Combo2->currentText(), QStringLiteral("14"));
        // The reload mark is empty and lies outside the window, never seen.
        QVERIFY(settings.Label4->text().isEmpty());
        QVERIFY(!settings.rect().intersects(settings.Label4->geometry()));

        // Book typography is on by default; its box stands below the others, its caption whole.
        QCheckBox *typography = settings.BookTypography;
        QVERIFY(typography->isChecked());
        // The caption may be broken over lines to fit the box, so line breaks are turned into
        // spaces before comparing. The accessible name below must have none.
        QCOMPARE(typography->text().replace(QLatin1Char('\n'), QLatin1Char(' ')),
            QStringLiteral("Книжен набор (пренасяне и подравняване)"));
        QCOMPARE(typography->accessibleName(), QStringLiteral("Книжен набор (пренасяне и подравняване)"));
        const QRect box = typography->geometry();
        QVERIFY(settings.rect().contains(box));
        QVERIFY(box.top() > settings.Combo2->geometry().bottom());
        // expandedTo takes the larger width and height of the two sizes. Getting the box's own
        // size back proves that the size hint fits in both directions, so the caption is not
        // clipped.
        QCOMPARE(box.size().expandedTo(typography->sizeHint()), box.size());
    }

    // The starting type is Arial at 14 points, so a row that changes one property expects the
    // other to stay. The row column is used for the two lists and the chosen font for Picture3.
    void typeChangeLaysTheTextOutAgain_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("row");
        QTest::addColumn<QFont>("chosen");
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("points");

        QTest::newRow("typeface from the list") << "Combo1" << 1 << QFont() << "Times New Roman" << 14;
        QTest::newRow("size from the list") << "Combo2" << 14 << QFont() << "Arial" << 20;
        QFont halfPoint(QStringLiteral("Courier"));
        // The reader takes whole points from the chooser, so 10.5 must arrive as 10, not 11.
        halfPoint.setPointSizeF(10.5);
        QTest::newRow("font chooser, half point cut off") << "Picture3" << 0 << halfPoint << "Courier" << 10;
        // The typeface box must show a chosen face even when its list of five has no such entry.
        QFont unlisted(QStringLiteral("DejaVu Serif"));
        unlisted.setPointSize(12);
        QTest::newRow("font chooser, face not in the list")
            << "Picture3" << 0 << unlisted << "DejaVu Serif" << 12;
    }

    // Follows one type change through: the mark is set at once, then the text is laid out again,
    // the windows hide, and panes, views and boxes all show the new type.
    void typeChangeLaysTheTextOutAgain()
    {
        QFETCH(QString, control);
        QFETCH(int, row);
        QFETCH(QFont, chosen);
        QFETCH(QString, face);
        QFETCH(int, points);

        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        // Shown only so that the new layout has a catalogue window to hide, which is checked
        // below.
        FormB &catalogue = Windows::the().formB();
        catalogue.show();

        if (control == QLatin1String("Picture3")) {
            m_platform.fonts.enqueue(chosen);
            QTest::mouseClick(settings.Picture3, Qt::LeftButton);
            // An empty queue proves that the click did open the chooser and took the queued font.
            QVERIFY(m_platform.fonts.isEmpty());
        } else {
            pick(settings.findChild<QComboBox *>(control), row);
        }
        // The mark has to be read before the event loop runs again. The new layout clears it, as
        // checked after the wait.
        QCOMPARE(settings.Label4->text(), QStringLiteral("Nov"));

        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QCOMPARE(reader.S1->text(), QStringLiteral("1"));
        QVERIFY(!settings.isVisible());
        QVERIFY(!catalogue.isVisible());
        QVERIFY(settings.Label4->text().isEmpty());
        // The window is hidden but not unloaded, so the next settings command finds the same
        // object with its boxes as they were.
        QVERIFY(Windows::the().isLoaded(WindowName::Settings));

        for (const DisplayPane *pane : { reader.l1, reader.l2 }) {
            QCOMPARE(pane->format().fontFamily, face);
            QCOMPARE(pane->format().fontPointSize, double(points));
        }
        for (const RichTextView *view : { reader.R0, reader.R1 }) {
            QCOMPARE(view->fontName(), face);
            QCOMPARE(view->fontSize(), double(points));
        }
        QCOMPARE(settings.Combo1->currentText(), face);
        QCOMPARE(settings.Combo2->currentText(), QString::number(points));

        // Page 1 is cut anew in the new type, and the next spread runs on from page 2.
        QVERIFY(reader.l2->pageText() != m_firstPage);
        // Called last, since it turns the reader on to spread 3-4.
        verifyTheBookStartsAgain(reader);
    }

    // A take or a fast-forward under way must not mix pages of the old type into the new layout.
    void typeChangeEndsATurnUnderWay_data()
    {
        QTest::addColumn<bool>("fastForward");
        QTest::newRow("right page being taken") << false;
        QTest::newRow("fast-forward running") << true;
    }

    // Changes the size in the middle of a turn and checks that the new layout starts with exactly
    // its own first two pages.
    void typeChangeEndsATurnUnderWay()
    {
        QFETCH(bool, fastForward);
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        if (fastForward) {
            reader.startFastForward(40);
            // The text was at spread 3-4, so "6" shows that fast-forward has turned at least one
            // spread. The timer still being active shows that it has not stopped there.
            QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("6"), 3000);
            QVERIFY(reader.TimerSTR->isActive());
        } else {
            reader.naprede();
            // Waits until the take has really begun; a size picked earlier would not interrupt
            // anything.
            QTRY_VERIFY_WITH_TIMEOUT(reader.Timer1->isActive(), 1000);
        }
        pick(settings.Combo2, 10); // 16 points

        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        QCOMPARE(reader.S2->text(), QStringLiteral("2"));
        // Two pages have been taken for spread 1-2. A take left over from the old layout would add
        // to this count, even if the page numbers looked right.
        QCOMPARE(reader.book().pages().TakenCount(), 2);
        QVERIFY(reader.l2->pageText().startsWith(QStringLiteral("1. Имало")));
        verifyPagesFromTheStart(reader);
    }

    void typographyToggleLaysTheTextOutAgain_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("mouse") << false;
        QTest::newRow("Tab from the size box, Space") << true;
    }

    // Turns book typography off and on again over an open text. Comparing pictures as well as text
    // catches a change in how the lines are drawn that leaves the words on the page the same.
    void typographyToggleLaysTheTextOutAgain()
    {
        QFETCH(bool, byKeyboard);
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        // The test depends on typography being on at the start: the recorded first page is the
        // reference for the last comparison.
        QVERIFY(reader.l2->format().bookTypography);
        if (byKeyboard) {
            // Keyboard focus needs an active window, so this wait comes before setFocus and the
            // Tab key.
            QVERIFY(QTest::qWaitForWindowActive(&settings));
            settings.Combo2->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), settings.BookTypography);
            QTest::keyClick(settings.BookTypography, Qt::Key_Space);
        } else {
            QTest::mouseClick(settings.BookTypography, Qt::LeftButton);
        }
        QVERIFY(!settings.BookTypography->isChecked());
        // The choice is saved at once, before the new layout has finished, and a successful save
        // shows no message.
        QVERIFY(!m_platform.keptBookTypography);
        QVERIFY(m_platform.messages.isEmpty());
        QCOMPARE(settings.Label4->text(), QStringLiteral("Nov"));

        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QCOMPARE(reader.S1->text(), QStringLiteral("1"));
        QVERIFY(!settings.isVisible());
        QVERIFY(settings.Label4->text().isEmpty());
        QVERIFY(!reader.book().format().bookTypography);
        for (const DisplayPane *pane : { reader.l1, reader.l2 })
            QVERIFY(!pane->format().bookTypography);
        // Page 1 is cut anew and drawn in plain lines, and the next spread runs on from page 2.
        QVERIFY(reader.l2->grab().toImage() != m_firstPageLook);
        verifyTheBookStartsAgain(reader);

        // Turned on again, the first page is the one book typography cut and drew at the start.
        reader.B4_Click();
        QVERIFY(!settings.BookTypography->isChecked());
        QTest::mouseClick(settings.BookTypography, Qt::LeftButton);
        QVERIFY(m_platform.keptBookTypography);
        // The picture is compared next, so the turn must be over and not just the number back at
        // "2".
        QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == QLatin1String("2") && !reader.isTurning(), 2000);
        QVERIFY(reader.l2->format().bookTypography);
        QCOMPARE(reader.l2->pageText(), m_firstPage);
        QCOMPARE(reader.l2->grab().toImage(), m_firstPageLook);
    }

    // With no text open, the choice still has to reach the reader's format and the saved settings.
    // Restarting the windows then shows that it is read back.
    void typographyChoiceWithoutATextIsKeptForTheNextStart()
    {
        Form1 &reader = startReader();
        reader.B4_Click();
        FormN &settings = Windows::the().formN();
        QTest::mouseClick(settings.BookTypography, Qt::LeftButton);
        QVERIFY(!m_platform.keptBookTypography);
        QVERIFY(!reader.book().format().bookTypography);
        QVERIFY(!reader.l2->format().bookTypography);
        // No pages to lay out: no take starts, the numbers stay blank, the window stays.
        QVERIFY(!reader.isTurning());
        QVERIFY(settings.Label4->text().isEmpty());
        QVERIFY(settings.isVisible());
        QVERIFY(reader.S2->text().isEmpty());

        // Started again over the same user's settings: the reader and the box know the choice.
        ProgramFolder::unloadWindows();
        // The folder is not reset here, only the windows are unloaded, so the new reader starts
        // with the settings just saved.
        Form1 &restarted = startReader();
        QVERIFY(!restarted.book().format().bookTypography);
        for (const DisplayPane *pane : { restarted.l1, restarted.l2 })
            QVERIFY(!pane->format().bookTypography);
        restarted.B4_Click();
        QVERIFY(!Windows::the().formN().BookTypography->isChecked());
    }

    // A failed save must not undo the choice. The warning appears while the old layout is still on
    // show, and the new one follows.
    void typographyThatCannotBeKeptStillHoldsAndTheUserIsTold()
    {
        const usersettings::SaveFailure failure { QStringLiteral("/home/читател/.config/Velarion.conf"),
            QStringLiteral("папката „/home/читател/.config“ е само за четене") };
        m_platform.settingsWriteFailure = failure;
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        // The user is told before the book changes: the pages on show are those of the old choice.
        std::optional<bool> typographyWhileTold;
        // Runs while the message is on show, which is the one moment when the order of telling and
        // changing can be seen. The optional starts empty, so a message that never appeared cannot
        // pass for either value.
        m_platform.whileShowing = [&](const ScriptedPlatform::Message &) {
            typographyWhileTold = reader.l2->format().bookTypography;
        };

        // Each failed save is told once, and each choice is taken all the same.
        for (const bool on : { false, true }) {
            m_platform.messages.clear();
            // The new layout of the first pass hides the window, so it is opened again before the
            // second click.
            if (!settings.isVisible())
                reader.B4_Click();
            QTest::mouseClick(settings.BookTypography, Qt::LeftButton);
            QCOMPARE(m_platform.messages.size(), 1);
            QCOMPARE(m_platform.messages[0].text, failure.message());
            QCOMPARE(m_platform.messages[0].icon, MessageIcon::Warning);
            QCOMPARE(m_platform.messages[0].buttons, MessageButtons::Ok);
            QCOMPARE(typographyWhileTold, std::optional<bool>(!on));
            QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == QLatin1String("2") && !reader.isTurning(), 2000);
            QCOMPARE(reader.l2->format().bookTypography, on);
            // The platform answers with the new choice for the rest of the run although writing it
            // failed.
            QCOMPARE(m_platform.bookTypography(), on);
        }
    }

    // The new size must reach panes and text views even when no text is open, without starting a
    // layout.
    void withoutATextOnlyTheTypeChanges()
    {
        Form1 &reader = startReader();
        reader.B4_Click();
        FormN &settings = Windows::the().formN();
        pick(settings.Combo2, 14); // 20 points
        QCOMPARE(reader.l1->format().fontPointSize, 20.0);
        QCOMPARE(reader.R1->fontSize(), 20.0);
        // No pages to lay out: no take starts, the numbers stay blank, the window stays.
        QVERIFY(!reader.isTurning());
        QVERIFY(settings.Label4->text().isEmpty());
        QVERIFY(settings.isVisible());
        QVERIFY(reader.S2->text().isEmpty());
    }

    // A colour change repaints the two panes but leaves the text views, the pages and the place in
    // the book alone.
    void colourReachesOnlyThePanes()
    {
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        const QString pagesBefore = reader.l2->pageText() + reader.l1->pageText();
        const QColor viewsBefore = reader.R0->backColour();
        const QColor workingBefore = reader.R1->backColour();

        // A colour with transparency is kept opaque, as the reading state stores it.
        m_platform.colours.enqueue(QColor(20, 40, 90, 100));
        QTest::mouseClick(settings.Picture2, Qt::LeftButton);
        QVERIFY(m_platform.colours.isEmpty());

        // QColor compares alpha too, and a colour made from three numbers has alpha 255, so these
        // checks fail if the transparency of 100 is kept.
        QCOMPARE(reader.l1->paneColour(), QColor(20, 40, 90));
        QCOMPARE(reader.l2->paneColour(), QColor(20, 40, 90));
        QCOMPARE(reader.R0->backColour(), viewsBefore);
        QCOMPARE(reader.R1->backColour(), workingBefore);
        // Page, numbers and window stay; no reload is asked for.
        QVERIFY(!reader.isTurning());
        QCOMPARE(reader.l2->pageText() + reader.l1->pageText(), pagesBefore);
        QCOMPARE(reader.S1->text(), QStringLiteral("3"));
        QCOMPARE(reader.S2->text(), QStringLiteral("4"));
        QVERIFY(settings.isVisible());
        QVERIFY(settings.Label4->text().isEmpty());
    }

    // A row with answered false queues nothing, which the scripted chooser treats as a cancel. The
    // others return a font that has to be refused or makes no difference: a font sized in pixels
    // has no point size (Qt gives -1), 0.5 cut to whole points is 0, 600 is over the limit, and
    // Arial 14 is already in use.
    void cancelOrUnusableChoiceChangesNothing_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QFont>("font");

        QTest::newRow("colour chooser cancelled") << "Picture2" << false << QFont();
        QTest::newRow("font chooser cancelled") << "Picture3" << false << QFont();
        QFont pixels(QStringLiteral("Arial"));
        pixels.setPixelSize(20);
        QTest::newRow("font sized in pixels") << "Picture3" << true << pixels;
        QFont tiny(QStringLiteral("Courier"));
        tiny.setPointSizeF(0.5);
        QTest::newRow("font under one point") << "Picture3" << true << tiny;
        QTest::newRow("font over 500 points") << "Picture3" << true << QFont(QStringLiteral("Courier"), 600);
        QTest::newRow("font chooser, OK on the type in use")
            << "Picture3" << true << QFont(QStringLiteral("Arial"), 14);
    }

    void cancelOrUnusableChoiceChangesNothing()
    {
        QFETCH(QString, button);
        QFETCH(bool, answered);
        QFETCH(QFont, font);
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        // Taken with the settings window open at spread 3-4, so an unwanted reload would show up
        // in the page text, the numbers, the mark or the window's visibility.
        const QString before = appearance(reader, settings);
        if (answered)
            m_platform.fonts.enqueue(font);
        QTest::mouseClick(settings.findChild<PictureBox *>(button), Qt::LeftButton);
        QVERIFY(m_platform.fonts.isEmpty());
        QVERIFY(!reader.isTurning());
        QCOMPARE(appearance(reader, settings), before);
        QVERIFY(m_platform.messages.isEmpty());
    }

    // Each row works a box without picking from its open list, by typing and leaving with a key or
    // by turning the wheel.
    void inputThatIsNoChoiceChangesNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed"); // empty: a wheel notch instead
        QTest::addColumn<int>("leavingKey");
        QTest::newRow("typeface typed, Enter") << "Combo1"
                                               << "Times New Roman" << int(Qt::Key_Return);
        QTest::newRow("size typed, Enter") << "Combo2"
                                           << "20" << int(Qt::Key_Enter);
        QTest::newRow("typeface typed, Tab to the next box") << "Combo1"
                                                             << "Courier" << int(Qt::Key_Tab);
        QTest::newRow("size typed, Tab to the next box") << "Combo2"
                                                         << "20" << int(Qt::Key_Tab);
        QTest::newRow("wheel over the typeface box") << "Combo1"
                                                     << "" << 0;
        QTest::newRow("wheel over the size box") << "Combo2"
                                                 << "" << 0;
    }

    // Only an entry picked from the list counts as a choice. Typed text may stay in the box, but
    // the reader keeps Arial 14 and its place.
    void inputThatIsNoChoiceChangesNothing()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(int, leavingKey);
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        QVERIFY(QTest::qWaitForWindowActive(&settings));
        auto *combo = settings.findChild<QComboBox *>(box);
        QVERIFY(combo);
        // A plain editable QComboBox emits activated for Enter on text that matches an entry, and
        // for a wheel notch that changes the entry. The count of zero below shows that these boxes
        // do not.
        QSignalSpy activated(combo, &QComboBox::activated);
        if (typed.isEmpty()) {
            wheelNotch(combo);
        } else {
            // Keys go where the keyboard sends them: to the box that has the focus.
            combo->setFocus();
            // Selecting the old text makes the typed text replace it; otherwise "20" would be
            // added to the "14" already there.
            combo->lineEdit()->selectAll();
            QTest::keyClicks(combo, typed);
            QTest::keyClick(combo, Qt::Key(leavingKey));
            QCOMPARE(combo->currentText(), typed);
        }
        QCOMPARE(activated.count(), 0);
        QVERIFY(!reader.isTurning());
        QCOMPARE(reader.l1->format().fontFamily, QStringLiteral("Arial"));
        QCOMPARE(reader.l1->format().fontPointSize, 14.0);
        QCOMPARE(reader.S2->text(), QStringLiteral("4"));
        QVERIFY(settings.Label4->text().isEmpty());
    }

    // Hiding and closing differ: a hidden window comes back with its old boxes, while a closed one
    // is destroyed and filled again from the reader's type.
    void hideKeepsBoxesCloseBoxRefillsThem()
    {
        Form1 &reader = startReader();
        FormN &settings = settingsOverBook(reader);
        pick(settings.Combo1, 1);
        QTRY_VERIFY_WITH_TIMEOUT(!settings.isVisible() && !reader.isTurning(), 2000);

        // Another work has since restored another type; the hidden window still shows its own.
        reader.setReadingType({ QStringLiteral("Courier"), 11.25 });
        reader.B4_Click();
        // The same address proves that the window was shown again and not rebuilt, which is why
        // its boxes still say Times New Roman 14 although the reader is now at Courier 11.25.
        QCOMPARE(&Windows::the().formN(), &settings);
        QVERIFY(settings.isVisible());
        QCOMPARE(settings.Combo1->currentText(), QStringLiteral("Times New Roman"));
        QCOMPARE(settings.Combo2->currentText(), QStringLiteral("14"));

        // The close box unloads the window; the next settings command loads it afresh.
        QPointer<FormN> closed = &settings;
        QVERIFY(settings.close());
        QVERIFY(!Windows::the().isLoaded(WindowName::Settings));
        QVERIFY(Windows::the().isLoaded(WindowName::Reader));
        // Deletion is deferred to a posted event, so it is delivered here by hand before the
        // QPointer can be expected to be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(closed.isNull());
        reader.B4_Click();
        FormN &reopened = Windows::the().formN();
        QVERIFY(reopened.isVisible());
        QCOMPARE(reopened.Combo1->currentText(), QStringLiteral("Courier"));
        QCOMPARE(reopened.Combo2->currentText(), QStringLiteral("11"));
        // Five entries again: loading afresh must not append to an earlier list, nor add the
        // reader's type to it.
        QCOMPARE(reopened.Combo1->count(), 5);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(TestFormN)
#include "tst_formn_settings_window.moc"
