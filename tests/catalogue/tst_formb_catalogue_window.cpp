/*
 * Drives the catalogue window through real catalogue files in a temporary program folder and
 * checks the lists, the text boxes, the store's cursor and the file afterwards. A typical test
 * writes a fixture, asks Windows for FormB, calls its handlers as a user would and then reads the
 * file back, so that what is on the disk counts and not just what the window shows. Message boxes
 * and program exits go to a scripted platform, which records messages and takes queued answers; an
 * answer has to be queued before the call that asks. The fixture must be written before the window
 * is first requested, because loading opens the catalogue and may add a blank last row. Windows
 * are unloaded after each test, so no cursor or list state passes from one to the next.
 */
#include "app/windows.h"
#include "catalogue/author_table.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "helper_check.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

using Rows = QList<CatalogueEntry>;
// Lets whole lists of rows serve as columns of the data tables: addColumn and QFETCH check a
// column by its metatype.
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(CatalogueEntry)

namespace {

// Copies the item texts in display order, so a comparison checks order and duplicates as well as
// content.
QStringList entries(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Returns the index of the one portrait on display, -1 for none and -2 as soon as a second is
// found. The -2 matters: two overlapping pictures would otherwise pass as whichever came first.
int visiblePortrait(const FormB &form)
{
    int shown = -1;
    for (int k = 0; k < assets::PortraitCount; ++k) {
        // Asks whether the picture would show if the form did, so the answer does not depend on
        // the form itself being on screen.
        if (form.P[std::size_t(k)]->isVisibleTo(const_cast<FormB *>(&form))) {
            if (shown >= 0)
                return -2; // more than one
            shown = k;
        }
    }
    return shown;
}

// The empty row that ends a loaded catalogue. Fixtures that include it last need no write while
// loading; those that leave it out get it added.
const CatalogueEntry Blank {};

} // namespace

class TestFormB : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    // Refers into m_folder, so it has to stay declared after it: members are initialised in
    // declaration order.
    ScriptedPlatform &m_platform = m_folder.platform;

    QString catalogue() const { return m_folder.catalogue(); }

    // Gives a test its form over exactly these rows. The order matters: the file is complete
    // before formB() opens it. The form belongs to Windows, so the reference is good until the
    // window is unloaded.
    FormB &load(const Rows &rows)
    {
        HELPER_VERIFY2(writeCatalogue(catalogue(), rows), "cannot write the catalogue fixture");
        return Windows::the().formB();
    }

    // Picks entry k of the authors list as a user would.
    static void pickAuthor(FormB &form, int k)
    {
        // Changing the index from code does not emit activated, which Qt keeps for choices by the
        // user. The signal is therefore sent by hand, after the index is set, so that a handler
        // reading the box sees the new choice.
        form.Combo2->setCurrentIndex(k);
        emit form.Combo2->activated(k);
    }

    // Checks the rule that saving depends on: the three boxes show the row the cursor stands on.
    // If they drifted apart, a save would put one work's texts into another work's row. A failed
    // QCOMPARE here leaves this helper only; the calling test is marked failed but runs on.
    static void expectCursorMatchesBoxes(const FormB &form)
    {
        const CatalogueEntry &row = form.store()->currentEntry();
        QCOMPARE(form.TxtName->text(), row.Name);
        QCOMPARE(form.TxtNumber->text(), row.Number);
        QCOMPARE(form.TxtAvtor->text(), row.Avtor);
    }

private slots:
    void init() { m_folder.reset(); }

    // Unloads the windows even when a test has failed half way, so the next one loads its own
    // catalogue instead of meeting the old form.
    void cleanup() { ProgramFolder::unloadWindows(); }

    void loadEndsTableWithOneBlankRow_data()
    {
        // The first column is the file as written, the second the file as it must be after
        // loading. The third case, already ending in a blank row, proves that loading does not add
        // another each time.
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<Rows>("stored");
        const CatalogueEntry a { "Бай Ганьо", "Алеко Константинов", "" };
        QTest::newRow("empty table") << Rows {} << Rows { Blank };
        QTest::newRow("no blank last row") << Rows { a } << Rows { a, Blank };
        QTest::newRow("one blank last row") << Rows { a, Blank } << Rows { a, Blank };
    }

    void loadEndsTableWithOneBlankRow()
    {
        QFETCH(Rows, rows);
        QFETCH(Rows, stored);
        FormB &form = load(rows);
        // Reads the file and not the store, which shows that the blank row was saved and does not
        // merely exist in memory.
        QCOMPARE(readCatalogue(catalogue()), stored);
        QCOMPARE(form.store()->position(), 0);
        expectCursorMatchesBoxes(form);
        // After loading, the boxes show captions rather than entries: nothing has been picked,
        // although the cursor already stands on row 0.
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Веларион"));
        QCOMPARE(form.Combo2->currentText(), QStringLiteral("Избор на АВТОР"));
        QVERIFY(m_platform.messages.isEmpty());
    }

    // With no works at all, the added blank row is itself listed. Its empty title and empty author
    // joined by the separator give " / ", and its empty author forms a run of its own.
    void onlyBlankRowListsEmptyEntries()
    {
        FormB &form = load({});
        QCOMPARE(comboEntries(form.Combo1), QStringList { " / " });
        QCOMPARE(comboEntries(form.Combo2), (QStringList { "Всички автори", "" }));
        QCOMPARE(entries(form.List1), QStringList { "" });
    }

    void walksWriteNothing()
    {
        // The fixture already ends in a blank row, so loading has no reason to write and the count
        // can be expected to stay at exactly 0 through picks and searches.
        FormB &form = load({ { "А", "x", "1/Arial/14/1/2" }, { "Б", "y", "" }, { "В", "x", "" }, Blank });
        pickAuthor(form, 1);
        pickAuthor(form, 0);
        form.Combo1->setEditText("Б / y");
        form.Tarsene();
        QCOMPARE(form.store()->writeCount(), 0);
    }

    // Authors are listed by runs of neighbouring rows, not as a set. The authors A, A, B, A give
    // the entries A, B, A, and picking the third run lists W4 without W1 and W2. Collapsing the
    // duplicates would shift the indexes that tie an entry to its run.
    void listsFollowAuthorRuns()
    {
        FormB &form = load({ { "W1", "A", "" }, { "W2", "A", "" }, { "W3", "B", "" }, { "W4", "A", "" } });
        QCOMPARE(comboEntries(form.Combo2), (QStringList { "Всички автори", "A", "B", "A" }));
        QCOMPARE(entries(form.List1), (QStringList { "A", "B", "A" }));
        QCOMPARE(comboEntries(form.Combo1), (QStringList { "W1 / A", "W2 / A", "W3 / B", "W4 / A" }));

        // Entry 0 stands for all authors, so run n is entry n counted from 1: entry 1 is the first
        // run of A, entry 3 the second.
        pickAuthor(form, 1);
        QCOMPARE(comboEntries(form.Combo1), (QStringList { "W1 / A", "W2 / A" }));
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Произведения на A"));
        pickAuthor(form, 3);
        QCOMPARE(comboEntries(form.Combo1), QStringList { "W4 / A" });
        pickAuthor(form, 2);
        QCOMPARE(comboEntries(form.Combo1), QStringList { "W3 / B" });
        pickAuthor(form, 0);
        QCOMPARE(comboEntries(form.Combo1).size(), 4);
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Веларион"));
    }

    // A title without an author, and a one-character title, once stopped every walk.
    void oddRowsDoNotStopTheWalks_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::newRow("title without author")
            << Rows { { "W1", "A", "" }, { "Сирак", "", "" }, { "W3", "B", "" } };
        QTest::newRow("one-character title")
            << Rows { { "W1", "A", "" }, { "Я", "A", "" }, { "W3", "B", "" } };
        QTest::newRow("blank row inside") << Rows { { "W1", "A", "" }, Blank, { "W3", "B", "" } };
    }

    void oddRowsDoNotStopTheWalks()
    {
        QFETCH(Rows, rows);
        FormB &form = load(rows);
        // Three rows go in and three entries come out, whichever is the odd one. The fourth row
        // found in the file below is the blank one added by loading, which is not listed beside
        // real works.
        QCOMPARE(comboEntries(form.Combo1).size(), 3);
        QCOMPARE(comboEntries(form.Combo1).last(), QStringLiteral("W3 / B"));
        QVERIFY(comboEntries(form.Combo2).contains("B"));
        QCOMPARE(readCatalogue(catalogue()).size(), 4);
        // The position of B depends on the odd row: an empty author makes a run of its own and
        // puts B at 3, whereas a one-character title by A stays in A's run and leaves B at 2.
        const int b = comboEntries(form.Combo2).indexOf("B");
        pickAuthor(form, b);
        QCOMPARE(comboEntries(form.Combo1), QStringList { "W3 / B" });
        form.Combo1->setEditText("W3 / B");
        form.Tarsene();
        QCOMPARE(form.TxtName->text(), QStringLiteral("W3"));
    }

    void pickingAnAuthorKeepsCursorAndBoxesTogether()
    {
        FormB &form = load({ { "W1", "A", "s1" }, { "W2", "B", "s2" }, { "W3", "C", "s3" }, Blank });
        // Picks B, whose work is in row 1, while the cursor is on row 0. The pick refills the
        // works list but must leave both the cursor and the boxes on W1.
        pickAuthor(form, 2);
        expectCursorMatchesBoxes(form);
        QCOMPARE(form.TxtName->text(), QStringLiteral("W1"));
        // The reader's close saves through Napred: it must store the shown row into itself.
        form.TxtAvtor->setText("9/Arial/14/1/2");
        // Had the pick moved the cursor alone, this save would write W1's texts over the row of
        // W2. Checking both rows catches that, and also a save that goes nowhere.
        form.Napred();
        const Rows stored = readCatalogue(catalogue());
        QCOMPARE(stored.at(0), (CatalogueEntry { "W1", "A", "9/Arial/14/1/2" }));
        QCOMPARE(stored.at(1), (CatalogueEntry { "W2", "B", "s2" }));
    }

    void wheelOverAClosedListPicksNothing_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("works list") << "Combo1";
        QTest::newRow("authors list") << "Combo2";
    }

    void wheelOverAClosedListPicksNothing()
    {
        QFETCH(QString, box);
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" }, { "W3", "C", "" }, Blank });
        form.show();
        auto *combo = form.findChild<QComboBox *>(box);
        QVERIFY(combo);
        const QString listText = combo->currentText();
        // Watches the signal that stands for a pick. The text, the visible form and the unloaded
        // reader are checked too, since a pick in the works list would open a work.
        QSignalSpy activated(combo, &QComboBox::activated);
        wheelNotch(combo);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(combo->currentText(), listText);
        QVERIFY(form.isVisible());
        QVERIFY(!Windows::the().isLoaded(WindowName::Reader));
        QCOMPARE(form.TxtName->text(), QStringLiteral("W1"));
    }

    void onlyEnterOnATypedTitlePicksIt()
    {
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" }, Blank });
        form.show();
        // Focus moves and key events need an active window; without the wait the result would
        // depend on how quickly the desktop activates it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QSignalSpy activated(form.Combo1, &QComboBox::activated);
        const QString entry = form.Combo1->itemText(1);
        // Keys go where the keyboard sends them: to the box that has the focus.
        form.Combo1->setFocus();
        // The box holds a caption at this point. Selecting it makes the typed entry replace it
        // instead of being added to it.
        form.Combo1->lineEdit()->selectAll();
        QTest::keyClicks(form.Combo1, entry);
        // Leaving the box with a typed title is no pick.
        form.Combo2->setFocus();
        QCOMPARE(activated.count(), 0);
        form.Combo1->setFocus();
        QTest::keyClick(form.Combo1, Qt::Key_Return);
        QCOMPARE(activated.count(), 1);
        // The signal carries the index of the entry, so 1 proves that Enter matched the typed "W2
        // / B" to the second work and not just that something was picked.
        QCOMPARE(activated.first().first().toInt(), 1);
    }

    // Each text is paired with the row where the search must end. An entry may carry an author
    // after " / ", but the title alone decides: "Дубъл / C" ends on row 2, the first with that
    // title, although C's is row 3. "1/2 / D" keeps the slash in its title and ends on row 4.
    // Without a match the cursor ends on the blank row 5.
    void tarseneFindsFirstRowWithTitle_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("row");
        QTest::newRow("listed entry") << "W2 / B" << 1;
        QTest::newRow("duplicate title, second author") << "Дубъл / C" << 2;
        QTest::newRow("typed title") << "W2" << 1;
        QTest::newRow("title with a slash") << "1/2 / D" << 4;
        QTest::newRow("no match") << "Няма такова / X" << 5;
    }

    void tarseneFindsFirstRowWithTitle()
    {
        QFETCH(QString, text);
        QFETCH(int, row);
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" }, { "Дубъл", "B", "b" },
            { "Дубъл", "C", "c" }, { "1/2", "D", "" }, Blank });
        form.Combo1->setEditText(text);
        form.Tarsene();
        QCOMPARE(form.store()->position(), row);
        expectCursorMatchesBoxes(form);
    }

    // Pairs an entry of the authors list with the portrait it must show, where -1 means none. An
    // unlisted author and the entry for all authors have no picture, while the folk tales have one
    // of their own.
    void portraitFollowsAuthorsList_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("portrait");
        QTest::newRow("listed author") << authors::authorTable().at(4) << 4;
        QTest::newRow("unlisted author") << "Непознат Автор" << -1;
        QTest::newRow("folk tales") << "Български народни приказки" << 23;
        QTest::newRow("all authors") << "Всички автори" << -1;
    }

    void portraitFollowsAuthorsList()
    {
        QFETCH(QString, author);
        QFETCH(int, portrait);
        FormB &form = load({ { "W1", authors::authorTable().at(4), "" }, { "W2", "Непознат Автор", "" },
            { "W3", "Български народни приказки", "" }, Blank });
        form.show();
        const int k = comboEntries(form.Combo2).indexOf(author);
        QVERIFY(k >= 0);
        pickAuthor(form, k);
        QCOMPARE(visiblePortrait(form), portrait);
        if (portrait >= 0) {
            // The design measures are divided by 15 to give pixels, each rounded separately.
            // Rounding the right edge instead of the width could differ from the form by a pixel.
            const auto &box = authors::portraitBox(portrait);
            QCOMPARE(form.P[std::size_t(portrait)]->geometry(),
                QRect(qRound(box.left / 15.0), qRound(box.top / 15.0), qRound(box.width / 15.0),
                    qRound(box.height / 15.0)));
            QCOMPARE(
                form.P[std::size_t(portrait)]->pixmap().size(), assets::PortraitSizes[std::size_t(portrait)]);
            // Moving the title box from row to row hides it again.
            form.Pokazi();
            form.TxtName->setText("друго");
            QCOMPARE(visiblePortrait(form), -1);
        }
    }

    void napredSavesAndAdvances()
    {
        // The fixture leaves out the blank row; loading adds it as row 2. Two steps therefore lead
        // from W1 over W2 to the blank row, where a third step neither moves nor writes.
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" } });
        form.Napred();
        QCOMPARE(form.TxtName->text(), QStringLiteral("W2"));
        form.Napred();
        QCOMPARE(form.store()->position(), 2); // the blank row
        // Taken after the first two steps, so whatever those or the loading wrote does not count
        // against the step that must write nothing.
        const qint64 writes = form.store()->writeCount();
        form.Napred();
        QCOMPARE(form.store()->position(), 2);
        QCOMPARE(form.store()->writeCount(), writes);

        // A shown row without an author is neither saved nor left.
        form.store()->MoveFirst();
        form.Pokazi();
        // TxtNumber is the box that holds the author. Clearing it makes the shown row incomplete,
        // and the stored "A" checked at the end proves that the empty text did not reach the file.
        form.TxtNumber->clear();
        form.Napred();
        QCOMPARE(form.store()->position(), 0);
        QCOMPARE(readCatalogue(catalogue()).at(0).Number, QStringLiteral("A"));
    }

    void nazadSavesAndStopsAtFirstRow()
    {
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" }, Blank });
        form.TxtName->setText("W1 поправено");
        // On the first row there is nowhere to go back to, yet the edit must still be saved and
        // the boxes must keep it.
        form.Nazad_Click();
        QCOMPARE(form.store()->position(), 0);
        QCOMPARE(form.TxtName->text(), QStringLiteral("W1 поправено"));
        QCOMPARE(readCatalogue(catalogue()).at(0).Name, QStringLiteral("W1 поправено"));
        form.store()->MoveLast();
        // Moving the store's cursor directly does not refill the boxes. Pokazi brings them to the
        // blank last row first, so that stepping back starts from matching boxes and lands on W2.
        form.Pokazi();
        form.Nazad_Click();
        QCOMPARE(form.TxtName->text(), QStringLiteral("W2"));
    }

    void lastRecordDropsEdits()
    {
        FormB &form = load({ { "W1", "A", "" }, Blank });
        form.TxtName->setText("изгубено");
        // Goes straight to the last row without saving, unlike Napred, which stores the boxes
        // before it moves. The typed title is lost and the file keeps "W1".
        form.B_Napred_Click();
        QCOMPARE(form.store()->position(), 1);
        QVERIFY(form.TxtName->text().isEmpty());
        QCOMPARE(readCatalogue(catalogue()).at(0).Name, QStringLiteral("W1"));
    }

    void hideKeepsState()
    {
        FormB &form = load({ { "W1", "A", "" }, { "W2", "B", "" }, Blank });
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        pickAuthor(form, 2);
        // The button hides the window and leaves it loaded. Asking for the form again must give
        // the same object with the picked author and the filtered list intact; a fresh form would
        // show the captions and both works.
        form.Command2_Click();
        QVERIFY(!form.isVisible());
        QVERIFY(Windows::the().isLoaded(WindowName::Catalogue));
        FormB &again = Windows::the().formB();
        QCOMPARE(&again, &form);
        again.show();
        QCOMPARE(comboEntries(again.Combo1), QStringList { "W2 / B" });
        QCOMPARE(again.Combo2->currentText(), QStringLiteral("B"));
    }

    void windowLooksAsDesigned()
    {
        FormB &form = load({ { "W1", "A", "" }, Blank });
        QCOMPARE(form.size(), QSize(629, 400));
        QCOMPARE(form.windowTitle(), QStringLiteral("Управление на ВЕЛАРИОНА"));
        QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
        // Centred on a 1024 by 768 area with whole-number division: (1024 - 629) / 2 gives 197 and
        // (768 - 400) / 2 gives 184.
        QCOMPARE(form.pos(), QPoint((1024 - 629) / 2, (768 - 400) / 2));
        QCOMPARE(form.Combo1->geometry(), QRect(168, 280, 329, 24));
        QCOMPARE(form.Command2->geometry(), QRect(600, 0, 25, 41));
        QCOMPARE(form.Combo1->palette().color(QPalette::Base), QColor(255, 255, 128));
        QCOMPARE(form.TxtNumber->palette().color(QPalette::Base), QColor(192, 255, 192));
        QCOMPARE(form.Iztrii->toolTip(), QStringLiteral("Изтриване на избраното проиведение от велариона"));
        for (QWidget *w : { (QWidget *)form.Command3, (QWidget *)form.Dobavi, (QWidget *)form.Iztrii,
                 (QWidget *)form.Nazad, (QWidget *)form.B_Napred, (QWidget *)form.Command2 })
            QVERIFY2(!static_cast<QToolButton *>(w)->icon().isNull(), qPrintable(w->objectName()));
    }

    void modesShowTheirControls()
    {
        FormB &form = load({ { "W1", "A", "" }, Blank });
        form.show();
        auto visible = [&](QWidget *w) { return w->isVisibleTo(&form); };
        QVERIFY(
            visible(form.Combo1) && visible(form.Combo2) && visible(form.Iztrii) && visible(form.Command2));
        QVERIFY(!visible(form.TxtName) && !visible(form.TxtAvtor) && !visible(form.Dobavi));

        // Enters add mode, which moves to the blank last row, here row 1, and swaps the list
        // controls for the edit boxes.
        form.Command3_Click();
        QCOMPARE(form.store()->position(), 1);
        QVERIFY(form.TxtName->text().isEmpty());
        for (QWidget *w : { (QWidget *)form.Label1, (QWidget *)form.TxtName, (QWidget *)form.Label2,
                 (QWidget *)form.TxtNumber, (QWidget *)form.Combo3, (QWidget *)form.Nazad,
                 (QWidget *)form.B_Napred, (QWidget *)form.Dobavi, (QWidget *)form.Command4 })
            QVERIFY2(visible(w), qPrintable(w->objectName()));
        QVERIFY(!visible(form.Combo1) && !visible(form.Iztrii) && !visible(form.Command3)
            && !visible(form.TxtAvtor));

        form.Combo3_Click();
        QVERIFY(visible(form.List1));
        // 3380 / 15 is 225.33, so the opened list is 225 pixels high.
        QCOMPARE(form.List1->height(), qRound(3380 / 15.0));
        form.List1->setCurrentRow(0);
        // Setting the current row only selects the author; the click handler copies it into the
        // author box and closes the list.
        form.List1_Click();
        QCOMPARE(form.TxtNumber->text(), QStringLiteral("A"));
        QVERIFY(!visible(form.List1));

        // Cancelling goes back to the row that add mode left and refills the boxes from it: nothing
        // typed survives to a later save, and a delete names that row's work.
        form.TxtName->setText("отказано");
        form.Command4_Click();
        QCOMPARE(form.store()->position(), 0);
        expectCursorMatchesBoxes(form);
        QVERIFY(visible(form.Combo1) && visible(form.Iztrii) && !visible(form.TxtName));
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Веларион"));
        QCOMPARE(form.Combo2->currentText(), QStringLiteral("Избор на АВТОР"));
    }

    void brokenCatalogueStopsWithMessage()
    {
        QFile file(catalogue());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Text long enough to be read as a file header but no database. Loading must end the
        // program with code 1 after a single message that names the file.
        file.write(QByteArray("не е база").repeated(100));
        file.close();
        Windows::the().formB();
        QCOMPARE(m_platform.endedWith, QList<int> { 1 });
        QCOMPARE(m_platform.messages.size(), 1);
        QVERIFY(m_platform.messages.first().text.contains(catalogue()));
    }

    // The question names a work by its title alone unless another row shares that title; then the
    // author is added to tell them apart. The text file is named after the title, so in the shared
    // case it has to stay for the other row even though the delete is confirmed.
    void deleteAsksAndRemovesRowAndFile_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<bool>("fileKept");
        QTest::addColumn<QString>("named"); // the work as the question names it
        const CatalogueEntry work { "Хитър Петър", "Български народни приказки", "" };
        QTest::newRow("cancel") << MessageAnswer::Cancel << Rows { work, Blank } << true << work.Name;
        QTest::newRow("ok") << MessageAnswer::Ok << Rows { work, { "Друга", "A", "" }, Blank } << false
                            << work.Name;
        QTest::newRow("title shared by another row")
            << MessageAnswer::Ok << Rows { work, { work.Name, "Друг", "" }, Blank } << true
            << QStringLiteral("Хитър Петър / Български народни приказки");
    }

    void deleteAsksAndRemovesRowAndFile()
    {
        QFETCH(MessageAnswer, answer);
        QFETCH(Rows, rows);
        QFETCH(bool, fileKept);
        QFETCH(QString, named);
        const QString workFile = m_folder.filePath("Хитър Петър.txt");
        QFile file(workFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        FormB &form = load(rows);
        m_platform.answers.enqueue(answer);
        form.Iztrii_Click();
        QCOMPARE(m_platform.messages.size(), 1);
        QCOMPARE(m_platform.messages.first().title, QStringLiteral("ВНИМАНИЕ ОПЕРАЦИЯ ИЗТРИВАНЕ "));
        QCOMPARE(m_platform.messages.first().text,
            QStringLiteral("От ВЕЛАРИОНА ще бъде изтрито произведението:\r\n\r\n%1\r\n\r\n"
                           "Ако сте сигурни натиснете ОК!\r\nАко не сте сигурни натиснете Отказ!")
                .arg(named));
        QCOMPARE(QFileInfo::exists(workFile), fileKept);
        const Rows stored = readCatalogue(catalogue());
        // A confirmed delete takes exactly one row. The works list is shorter by one more than
        // that, as the blank row is not listed: three rows written leave two in the file and one
        // entry in Combo1.
        QCOMPARE(stored.size(), answer == MessageAnswer::Cancel ? rows.size() : rows.size() - 1);
        if (answer == MessageAnswer::Ok) {
            QCOMPARE(form.Combo1->currentText(), QStringLiteral("Веларион"));
            QCOMPARE(form.store()->position(), 0);
            expectCursorMatchesBoxes(form);
            QVERIFY(!comboEntries(form.Combo1).contains(worksEntry(rows.at(0))));
            QCOMPARE(comboEntries(form.Combo1).size(), rows.size() - 2);
        }
        // A fresh load of the catalogue shows the same works.
        const QStringList shown = comboEntries(form.Combo1);
        // Unloading forces the next formB() to read the file again. Comparing the lists shows that
        // the window after a delete agrees with what was stored, not just with its own memory.
        ProgramFolder::unloadWindows();
        QCOMPARE(comboEntries(Windows::the().formB().Combo1), shown);
    }

    void deletingTheOnlyWorkLeavesTheBlankRow()
    {
        // This title has no text file in the folder. The single message shows that a file already
        // gone is not reported as a failed delete, and the row is removed all the same.
        FormB &form = load({ { "Липсващ файл", "A", "" }, Blank });
        form.Iztrii_Click();
        QCOMPARE(m_platform.messages.size(), 1); // the question only
        QCOMPARE(readCatalogue(catalogue()), Rows { Blank });
        QCOMPARE(comboEntries(form.Combo1), QStringList { " / " });
        QCOMPARE(entries(form.List1), QStringList { "" });
    }

    void deleteNeverTouchesAFileOutsideTheFolder()
    {
        QDir(m_folder.path()).mkdir("works");
        const QString outside = m_folder.filePath("secret.txt");
        QFile file(outside);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Makes the subfolder the program folder before the window loads. With ".txt" added, the
        // title "../secret" would lead from there to the file one level up. The row must go while
        // that file stays.
        m_platform.folder = m_folder.filePath("works");
        QVERIFY(writeCatalogue(m_folder.filePath("works/BAZA.mdb"), { { "../secret", "A", "" }, Blank }));
        FormB &form = Windows::the().formB();
        form.Iztrii_Click();
        QVERIFY(QFileInfo::exists(outside));
        QCOMPARE(readCatalogue(m_folder.filePath("works/BAZA.mdb")), Rows { Blank });
    }

    // Whatever shows the catalogue again in add mode (the reader's catalogue button), deleting is
    // not offered there, and a delete cannot be reached through boxes being edited.
    void deleteIsNeverOfferedInAddMode()
    {
        QVERIFY(writeCatalogue(catalogue(), { { "W1", "A", "" }, { "W2", "B", "" }, Blank }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        form.Command3_Click();
        reader.B1_Click();
        QVERIFY(form.TxtName->isVisibleTo(&form));
        QVERIFY(!form.Iztrii->isVisibleTo(&form));
        QVERIFY(!form.Command3->isVisibleTo(&form));
        // Steps from the blank row back to W2 while still in add mode, so a real work is current
        // when the delete handler is called directly. Not even the question may appear.
        form.Nazad_Click();
        form.TxtName->setText("W1");
        form.Iztrii_Click();
        QVERIFY(m_platform.messages.isEmpty());
        QCOMPARE(readCatalogue(catalogue()).size(), 3);
        form.Command4_Click();
        QVERIFY(form.Iztrii->isVisibleTo(&form));
    }

    // The question, the row and the file all come from the current row, never from a box that
    // holds something else.
    void deleteNamesTheRowAndFileItRemoves()
    {
        const QString deleted = m_folder.writeFile("Хитър Петър.txt", "x");
        const QString kept = m_folder.writeFile("Друга.txt", "y");
        FormB &form = load({ { "Хитър Петър", "A", "" }, { "Друга", "B", "" }, Blank });
        // Makes the title box disagree with the current row: the box names the second work while
        // the cursor is on the first. Both files exist, so removing the wrong one would be
        // noticed.
        form.TxtName->setText("Друга");
        form.Iztrii_Click();
        QCOMPARE(m_platform.messages.size(), 1);
        // The line breaks on both sides make sure that the question holds this title as a whole
        // line, not as part of a longer name.
        QVERIFY(m_platform.messages.first().text.contains("\r\nХитър Петър\r\n"));
        QCOMPARE(readCatalogue(catalogue()), (Rows { { "Друга", "B", "" }, Blank }));
        QVERIFY(!QFileInfo::exists(deleted));
        QVERIFY(QFileInfo::exists(kept));
    }

    // The row goes first, in its own transaction, then the file; a failure on either side says
    // exactly what is left and never leaves a listed work without its file.
    void failedDeleteSaysWhatIsLeft_data()
    {
        QTest::addColumn<bool>("rowRefused");
        QTest::newRow("catalogue refuses the row (held by another program)") << true;
        QTest::newRow("file cannot be removed") << false;
    }

    void failedDeleteSaysWhatIsLeft()
    {
        QFETCH(bool, rowRefused);
        const CatalogueEntry work { "Хитър Петър", "A", "" };
        const QString workFile = m_folder.filePath(work.Name + ".txt");
        QVERIFY(writeCatalogue(catalogue(), { work, Blank }));
        if (rowRefused) {
            m_folder.writeFile(work.Name + ".txt", "x");
        } else {
            // A folder in the file's place cannot be removed as a file, even by the superuser.
            QVERIFY(QDir(m_folder.path()).mkpath(work.Name + ".txt/inside"));
        }
        FormB &form = Windows::the().formB();
        // Holds the write lock across the delete so that the catalogue refuses the row. It is
        // taken after the form has loaded, and released before the file is read back.
        std::optional<CatalogueWriteLock> held;
        if (rowRefused)
            QVERIFY(held.emplace(catalogue()).isHeld());
        form.Iztrii_Click();
        held.reset();
        // The first message is the question, the second the report. If the row is refused, both
        // row and file remain; if the file cannot go, the row is already gone and the report gives
        // the path of what is left.
        QCOMPARE(m_platform.messages.size(), 2);
        const QString report = m_platform.messages.at(1).text;
        QVERIFY2(report.contains(work.Name), qPrintable(report));
        QVERIFY(QFileInfo::exists(workFile));
        if (rowRefused) {
            QVERIFY2(report.contains("каталогът е зает от друга програма"), qPrintable(report));
            QCOMPARE(readCatalogue(catalogue()), (Rows { work, Blank }));
            QCOMPARE(comboEntries(form.Combo1).size(), 1);
        } else {
            QVERIFY2(report.contains(QDir::toNativeSeparators(workFile)), qPrintable(report));
            QCOMPARE(readCatalogue(catalogue()), Rows { Blank });
            QCOMPARE(comboEntries(form.Combo1), QStringList { " / " });
        }
    }

    // The reading state of an opened work goes into its row by key, whatever the row's other
    // fields hold, and leaves those fields exactly as stored.
    void readingStateGoesIntoItsRowWhateverItHolds_data()
    {
        // Bytes and not a QString, because one case stores an author in Windows-1251. The list
        // must show it decoded, while the stored bytes must come through the save unchanged.
        QTest::addColumn<QByteArray>("author");
        QTest::addColumn<QString>("entry");
        QTest::newRow("no author") << QByteArray() << "Хитър Петър / ";
        QTest::newRow("Windows-1251 author")
            << QByteArray("\xc5\xeb\xe8\xed \xcf\xe5\xeb\xe8\xed") << "Хитър Петър / Елин Пелин";
    }

    void readingStateGoesIntoItsRowWhateverItHolds()
    {
        QFETCH(QByteArray, author);
        QFETCH(QString, entry);
        m_folder.writeFile("Хитър Петър.txt", numberedTale(200).toUtf8());
        // Puts another work in row 0, so the one opened is row 1. A save that went to the first
        // row instead of the row with the right key would show up in the last check.
        QVERIFY(writeCatalogue(catalogue(), { { "Друга", "B", "" } }));
        QVERIFY(author.isEmpty()
                ? runSql(
                    catalogue(), "INSERT INTO Phones (Name, Number, Avtor) VALUES ('Хитър Петър', '', '')")
                : runSql(catalogue(),
                    "INSERT INTO Phones (Name, Number, Avtor) VALUES ('Хитър Петър', ?, '')", { author }));
        const QList<StoredField> before = storedFields(catalogue(), 1);
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        QVERIFY2(comboEntries(form.Combo2).contains(author.isEmpty() ? "" : "Елин Пелин"),
            qPrintable(comboEntries(form.Combo2).join(',')));
        const int index = form.Combo1->findText(entry);
        QVERIFY2(index >= 0, qPrintable(comboEntries(form.Combo1).join(',')));
        form.Combo1->setCurrentIndex(index);
        emit form.Combo1->activated(index);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        // The page turn has to finish before the next one is asked for; the text that was waited
        // for can change while the turn is still running.
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        reader.naprede();
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("4"), 2000);

        // Unloading the reader asks a question, so its answer must be waiting beforehand.
        m_platform.answers.enqueue(MessageAnswer::Yes);
        Windows::the().unload(WindowName::Reader);
        QCOMPARE(m_platform.messages.size(), 1);
        const QList<StoredField> after = storedFields(catalogue(), 1);
        // The first two fields are compared as stored, bytes included. Decoding the author and
        // writing it back in another encoding would look the same in the window but fail here.
        QCOMPARE(after.mid(0, 2), before.mid(0, 2));
        QVERIFY2(after.value(2).bytes.startsWith("4/"), after.value(2).bytes.constData());
        QCOMPARE(readCatalogue(catalogue()).at(0), (CatalogueEntry { "Друга", "B", "" }));
    }

    // A catalogue that cannot be changed still opens its works; nothing is written on the way, and
    // the close says that the page could not be remembered, naming the work and the reason.
    void readOnlyCatalogueReadsAndSaysThePageIsNotRemembered()
    {
        const CatalogueEntry work { "Хитър Петър", "Елин Пелин", "" };
        m_folder.writeFile(work.Name + ".txt", numberedTale(200).toUtf8());
        // No blank last row: a writable catalogue would get one at once.
        QVERIFY(writeCatalogue(catalogue(), { work }));
        // Comes after the fixture is written, since the write would be refused afterwards, and
        // before the form loads, so that the store opens the file as read-only.
        QVERIFY(QFile::setPermissions(catalogue(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        QFile file(catalogue());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        QVERIFY(form.store()->isReadOnly());
        const int index = form.Combo1->findText("Хитър Петър / Елин Пелин");
        QVERIFY2(index >= 0, qPrintable(comboEntries(form.Combo1).join(',')));
        form.Combo1->setCurrentIndex(index);
        emit form.Combo1->activated(index);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QVERIFY(m_platform.messages.isEmpty());

        m_platform.answers.enqueue(MessageAnswer::Yes);
        Windows::the().unload(WindowName::Reader);
        // The question comes first, then the report that the page was not kept. Nothing was
        // reported while opening: a catalogue that cannot be written is no obstacle to reading.
        QCOMPARE(m_platform.messages.size(), 2);
        const QString report = m_platform.messages.at(1).text;
        QVERIFY2(report.contains(QStringLiteral("не можа да бъде запомнена")) && report.contains(work.Name)
                && report.contains(QStringLiteral("само за четене")),
            qPrintable(report));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // The pattern also matches names that begin with the catalogue's own, so a journal or
        // other side file left by the database engine would appear in the list.
        QCOMPARE(QDir(m_folder.path()).entryList({ "BAZA.mdb*" }, QDir::Files), QStringList { "BAZA.mdb" });
    }

    // Boxes cut long text at 32,767 characters by default, and over-long fields are held shortened
    // in the middle: a save must never store a cut field.
    void longFieldsAreNeverShortened_data()
    {
        QTest::addColumn<CatalogueEntry>("row");
        // Twelve characters repeated 3000 times make 36,000, which is beyond the 32,767 that a
        // line edit holds by default.
        const QString longText = QStringLiteral("дълъг текст ").repeated(3000);
        QTest::newRow("title") << CatalogueEntry { longText, "A", "2/Arial/14/1/2" };
        QTest::newRow("author") << CatalogueEntry { "W1", longText, "2/Arial/14/1/2" };
        QTest::newRow("reading state") << CatalogueEntry { "W1", "A", longText };
    }

    void longFieldsAreNeverShortened()
    {
        QFETCH(CatalogueEntry, row);
        FormB &form = load({ row, Blank });
        // Taken after loading and before the save, as the stored form of the row. The boxes may
        // show a shortened text, but Napred must recognise it as unedited and write nothing, hence
        // the count of 0 at the end.
        const QList<StoredField> stored = storedFields(catalogue(), 0);
        for (const QLineEdit *box : { form.TxtName, form.TxtNumber, form.TxtAvtor })
            QVERIFY(box->text().size() <= catalogue::LongestField);
        // The reader's close saves the shown row through Napred.
        form.Napred();
        QCOMPARE(storedFields(catalogue(), 0), stored);
        QCOMPARE(form.store()->writeCount(), 0);
    }
};

// Supplies a main with a full QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestFormB)
#include "tst_formb_catalogue_window.moc"
