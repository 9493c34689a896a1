/*
 * Runs the path from a text open in the reader to a work stored in the catalogue, then checks both
 * places it lands: the row in the catalogue file and the text file named after the title. Most
 * tests start with addModeWithText(), fill TxtName and TxtNumber, call Dobavi_Click(), and read
 * the files back independently of the window. Dialogs are replaced by the scripted platform, which
 * hands out queued file names and answers and records messages, so answers must be queued before
 * the click that needs them. Folder and windows are renewed around every test and row.
 */
#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "helper_check.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"
#include "reader/rich_text_view.h"
#include "reader/text_file.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <cerrno>
#include <csignal>
#include <sys/resource.h>

using Rows = QList<CatalogueEntry>;

namespace {

// Serves both as the source file's contents and as the text expected back from the saved work; its
// line break checks that paragraphs survive.
const QString Tale = QStringLiteral("Нова приказка.\nИмало едно време цар, който имал три дъщери.");
const QString Folk = QStringLiteral("Български народни приказки");

// Caps the size of files this process writes, while it lives: writing past it fails with the
// system's own reason, as on a full disk, without needing one.
class FileSizeLimit {
public:
    // Zero or less sets no limit, so a test row without one can still create the object.
    explicit FileSizeLimit(qint64 bytes)
    {
        if (bytes <= 0)
            return;
        // The old limits are read first, because the new one borrows the hard limit from them and
        // the destructor puts them back.
        m_active = getrlimit(RLIMIT_FSIZE, &m_old) == 0;
        // Only the soft limit is lowered. An ordinary process cannot raise a hard limit again once
        // it has lowered it.
        const rlimit limit { rlim_t(bytes), m_old.rlim_max };
        m_active = m_active && setrlimit(RLIMIT_FSIZE, &limit) == 0;
        // Without the limit's signal, the write just fails.
        if (m_active)
            m_oldHandler = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit()
    {
        if (!m_active)
            return;
        // The limit is lifted before the signal's old handling returns, so there is no moment when
        // a write past the cap could end the process.
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    // A copy would restore the limit and handler a second time, perhaps while another object still
    // relies on them.
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    // True only when both system calls succeeded, so the destructor never restores values that
    // were not read.
    bool m_active = false;
    rlimit m_old {};
    void (*m_oldHandler)(int) = nullptr;
};

} // namespace

// Adding the reader's text to the catalogue as a new work, and correcting works in add mode.
class TestAddWork : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    // A short name for the platform inside m_folder, which is why it is declared after it.
    ScriptedPlatform &m_platform = m_folder.platform;

    QString catalogue() const { return m_folder.catalogue(); }

    // The reader with a text opened from a file, and the catalogue in add mode.
    FormB &addModeWithText(const Rows &rows)
    {
        // The catalogue goes to disk before any window starts, since the windows read it when they
        // load.
        HELPER_VERIFY2(writeCatalogue(catalogue(), rows), "cannot write the catalogue");
        Form1 &reader = startReader();
        // The file name must be waiting when B2_Click() asks the platform for one.
        m_platform.fileNames.enqueue(m_folder.writeFile("izvor.txt", Tale.toUtf8()));
        reader.B2_Click();
        // The text appears through a page turn, so the helper waits up to two seconds for it to
        // end before going on to the catalogue.
        HELPER_VERIFY2(
            QTest::qWaitFor([&] { return !reader.isTurning(); }, 2000), "the first spread did not come");
        FormB &form = Windows::the().formB();
        reader.PokazvaiIzbor();
        form.Command3_Click();
        return form;
    }

    // What a fresh load of the catalogue file shows.
    QStringList reopenedWorks()
    {
        // The old window must be gone before formB() is called, or the list could show what it
        // remembers instead of what the file holds. References to the earlier form are invalid
        // after this.
        Windows::the().unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return comboEntries(Windows::the().formB().Combo1);
    }

private slots:
    void init() { m_folder.reset(); }

    void cleanup() { ProgramFolder::unloadWindows(); }

    void addModeIsOfferedOnlyWithATextOnShow()
    {
        FormB &form = addModeWithText({ { "Стара", "А", "" }, {} });
        form.Command4_Click();
        // isVisibleTo() tells whether a control would show if the form did, so the mode can be
        // checked without putting the window on screen.
        QVERIFY(form.Command3->isVisibleTo(&form));
        QVERIFY(form.Iztrii->isVisibleTo(&form));
    }

    void addsOneWorkAtTheEnd()
    {
        FormB &form = addModeWithText({ { "Стара", "А", "" }, {} });
        // Positions count from 0, so 1 is the blank row that ends the two-row catalogue.
        QCOMPARE(form.store()->position(), 1);
        QVERIFY(form.TxtName->text().isEmpty() && form.TxtNumber->text().isEmpty());
        QCOMPARE(form.focusWidget(), form.TxtName);
        form.TxtName->setText("Царските дъщери");
        form.TxtNumber->setText(Folk);
        form.Dobavi_Click();

        QVERIFY(m_platform.messages.isEmpty());
        const Rows stored = readCatalogue(catalogue());
        // The old work, the new one in the former blank row, and a fresh blank row after it.
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(1).Name, QStringLiteral("Царските дъщери"));
        QCOMPARE(stored.at(1).Number, Folk);
        QVERIFY2(stored.at(1).Avtor.startsWith("2/Arial/14/"), qPrintable(stored.at(1).Avtor));
        QVERIFY(stored.at(2).isBlank());
        // Back in browse mode, on the new blank row, the lists holding the work once.
        QVERIFY(form.Combo1->isVisibleTo(&form) && !form.TxtName->isVisibleTo(&form));
        QCOMPARE(form.Combo1->currentText(), QStringLiteral("Веларион"));
        QCOMPARE(form.Combo2->currentText(), QStringLiteral("Избор на АВТОР"));
        QCOMPARE(form.store()->position(), 2);
        QCOMPARE(comboEntries(form.Combo1).count("Царските дъщери / " + Folk), 1);
        // The work's file is rich text that reads back as the same text.
        QFile file(m_folder.filePath("Царските дъщери.txt"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The first bytes prove the format; comparing the text below proves only the words.
        QVERIFY(file.readAll().startsWith("{\\rtf"));
        RichTextView view;
        QVERIFY(!view.loadFromFile(file.fileName()));
        QCOMPARE(view.text(), Tale);
        // This comes last because it destroys the window that form refers to.
        QCOMPARE(reopenedWorks(), (QStringList { "Стара / А", "Царските дъщери / " + Folk }));
    }

    void refusalsWriteNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("author");
        QTest::addColumn<int>("messages");
        // An empty title is refused without a message; each of the other rows gives exactly one.
        QTest::newRow("empty title") << "" << Folk << 0;
        QTest::newRow("empty author") << "Без автор"
                                      << "" << 1;
        QTest::newRow("title with a separator") << "../Извън" << Folk << 1;
        QTest::newRow("reserved name") << "CON" << Folk << 1;
    }

    void refusalsWriteNothing()
    {
        QFETCH(QString, title);
        QFETCH(QString, author);
        QFETCH(int, messages);
        FormB &form = addModeWithText({ { "Стара", "А", "" }, {} });
        const QStringList filesBefore = QDir(m_folder.path()).entryList(QDir::Files);
        form.TxtName->setText(title);
        form.TxtNumber->setText(author);
        form.Dobavi_Click();
        QCOMPARE(m_platform.messages.size(), messages);
        QCOMPARE(readCatalogue(catalogue()).size(), 2);
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), filesBefore);
        // The folder listing cannot show a file that escaped to the parent folder, so that place
        // is looked at separately.
        QVERIFY(!QFileInfo::exists(QDir(m_folder.path()).filePath("../Извън.txt")));
        QVERIFY(form.TxtName->isVisibleTo(&form)); // still in add mode
    }

    void anotherWorksTitleAsksFirst_data()
    {
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("cancel") << MessageAnswer::Cancel;
        QTest::newRow("ok") << MessageAnswer::Ok;
    }

    void anotherWorksTitleAsksFirst()
    {
        QFETCH(MessageAnswer, answer);
        // The file of the existing work is made before the window opens, so a new work with the
        // same title would overwrite it.
        QFile old(m_folder.filePath("Стара.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("стар текст");
        old.close();
        FormB &form = addModeWithText({ { "Стара", "А", "1/Arial/12/0/0" }, {} });
        m_platform.answers.enqueue(answer);
        form.TxtName->setText("Стара");
        form.TxtNumber->setText("Б");
        form.Dobavi_Click();
        QCOMPARE(m_platform.messages.size(), 1);
        QVERIFY(old.open(QIODevice::ReadOnly));
        const QByteArray content = old.readAll();
        // Two truths are compared: the old text is intact exactly when the answer was Cancel.
        // After Ok it must have been replaced.
        QCOMPARE(content == QByteArray("стар текст"), answer == MessageAnswer::Cancel);
        // Ok adds a third row beside the old work of the same title instead of changing that
        // work's row.
        QCOMPARE(readCatalogue(catalogue()).size(), answer == MessageAnswer::Cancel ? 2 : 3);
    }

    void steppingBackCorrectsAWork()
    {
        QFile old(m_folder.filePath("Стара.txt"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("стар текст");
        old.close();
        FormB &form = addModeWithText({ { "Стара", "А", "40/Arial/12/0/0" }, {} });
        // Steps from the blank row to the work before it, whose title and author then fill the
        // boxes.
        form.Nazad_Click();
        QCOMPARE(form.TxtName->text(), QStringLiteral("Стара"));
        form.TxtNumber->setText("А поправен");
        form.Dobavi_Click();
        QVERIFY(m_platform.messages.isEmpty()); // its own file: no question
        const Rows stored = readCatalogue(catalogue());
        // Still two rows: confirming on an existing work changes it in place, replaces its reading
        // state and writes the reader's text over its file.
        QCOMPARE(stored.size(), 2);
        QCOMPARE(stored.at(0).Number, QStringLiteral("А поправен"));
        QVERIFY(stored.at(0).Avtor.startsWith("2/Arial/14/"));
        RichTextView view;
        QVERIFY(!view.loadFromFile(old.fileName()));
        QCOMPARE(view.text(), Tale);
    }

    // Only a successful Потвърди stores what was typed in add mode: closing the program
    // stores nothing, after a refused or failed addition as well, and a failed save says
    // the system's reason.
    void closingInAddModeStoresNothing_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<qint64>("fileSizeLimit"); // bytes a file may reach, 0 for none
        QTest::addColumn<bool>("catalogueHeld");
        QTest::addColumn<QString>("reason");
        QTest::newRow("never confirmed") << "Нова" << false << qint64(0) << false << "";
        QTest::newRow("unusable title") << "../Извън" << true << qint64(0) << false << "";
        // The title has 195 characters, under the 200 allowed in Latin letters but over the 122 in
        // Cyrillic, where a letter takes two bytes in UTF-8: 364 bytes in all.
        QTest::newRow("title too long for a file name")
            << QStringLiteral("Дълго заглавие ").repeated(13) << true << qint64(0) << false
            << "най-много 122 букви на кирилица или 200 на латиница";
        // A file that cannot grow fails as on a full disk, with the system's reason.
        QTest::newRow("file cannot be written")
            << "Нова" << true << qint64(16) << false << qt_error_string(EFBIG);
        QTest::newRow("catalogue refuses the row")
            << "Нова" << true << qint64(0) << true << "каталогът е зает от друга програма";
    }

    void closingInAddModeStoresNothing()
    {
        QFETCH(QString, title);
        QFETCH(bool, confirm);
        QFETCH(qint64, fileSizeLimit);
        QFETCH(bool, catalogueHeld);
        QFETCH(QString, reason);
        const Rows rows { { "Стара", "А", "" }, {} };
        FormB &form = addModeWithText(rows);
        const QStringList filesBefore = QDir(m_folder.path()).entryList(QDir::Files);
        form.TxtName->setText(title);
        form.TxtNumber->setText(Folk);
        if (confirm) {
            // The limit covers the whole process, so it and the lock live only in this block,
            // around the click. Both are gone before the catalogue is read again below.
            FileSizeLimit limit(fileSizeLimit);
            // The optional lets the lock be taken only in the row that asks for it, and released
            // with the block.
            std::optional<CatalogueWriteLock> held;
            if (catalogueHeld)
                QVERIFY(held.emplace(catalogue()).isHeld());
            form.Dobavi_Click();
        }
        QCOMPARE(m_platform.messages.size(), confirm ? 1 : 0);
        if (!reason.isEmpty()) {
            const QString message = m_platform.messages.first().text;
            // A reason looked up from an error number that means nothing would read "Unknown
            // error", so that text is ruled out as well.
            QVERIFY2(message.contains(reason) && !message.contains("Unknown error"), qPrintable(message));
        }
        // Unloading is the last chance for typed text to slip into the catalogue, so rows and
        // files are compared only after it.
        Windows::the().unloadAll();
        QCOMPARE(readCatalogue(catalogue()), rows);
        // The same list of names also means that no half-written or temporary file stayed behind.
        QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files), filesBefore);
    }

    // The control that has the keyboard, by name (an editable list's text field counts as the list).
    static QString focused()
    {
        QWidget *widget = QApplication::focusWidget();
        if (widget && qobject_cast<QComboBox *>(widget->parentWidget()))
            widget = widget->parentWidget();
        // An empty name means that no control has the keyboard, or that it has no object name, and
        // so fails any comparison with a real one.
        return widget ? widget->objectName() : QString();
    }

    // Returns one name more than the number of steps, the starting control included. A walk of as
    // many steps as there are controls must end where it began, which proves that the Tab order is
    // a closed ring.
    static QStringList tabWalk(QWidget *from, int steps)
    {
        from->setFocus();
        QStringList walked { focused() };
        for (int k = 0; k < steps; ++k) {
            // The key goes to whatever has the focus now, not to the starting control, since each
            // Tab moves it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            walked << focused();
        }
        return walked;
    }

    // Add, confirm and cancel by the keyboard alone: Tab goes down the window, Enter presses the
    // focused button and confirms in the boxes, a keyboard pick in the author picker fills the box,
    // and after each step the keyboard stands on a control in sight.
    void addsByKeyboardAlone()
    {
        FormB &form = addModeWithText({ { "Стара", "А", "" }, {} });
        form.show();
        // Keyboard focus is given only in an active window, so the checks below have to wait for
        // it.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QCOMPARE(focused(), QStringLiteral("TxtName"));
        QCOMPARE(tabWalk(form.Command2, 8),
            QStringList({ "Command2", "TxtName", "TxtNumber", "Combo3", "Nazad", "Command4", "B_Napred",
                "Dobavi", "Command2" }));

        form.TxtName->setFocus();
        // The title is in Latin letters because keyClicks() sends characters as Latin-1, which has
        // no Cyrillic.
        QTest::keyClicks(form.TxtName, "Nova");
        QTest::keyClick(form.TxtName, Qt::Key_Tab);
        QTest::keyClick(form.TxtNumber, Qt::Key_Tab);
        QCOMPARE(focused(), QStringLiteral("Combo3"));
        QTest::keyClick(form.Combo3, Qt::Key_Return);
        QVERIFY(form.List1->isVisible());
        QCOMPARE(focused(), QStringLiteral("List1"));
        // The catalogue knows one author, so Enter on the list picks that one.
        QTest::keyClick(form.List1, Qt::Key_Return);
        QVERIFY(!form.List1->isVisible());
        QCOMPARE(form.TxtNumber->text(), QStringLiteral("А"));
        QCOMPARE(focused(), QStringLiteral("TxtNumber"));

        QTest::keyClick(form.TxtNumber, Qt::Key_Return);
        const Rows rows = readCatalogue(catalogue());
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(1).Name, QStringLiteral("Nova"));
        QCOMPARE(rows.at(1).Number, QStringLiteral("А"));
        QVERIFY(form.Combo1->isVisible());
        QCOMPARE(focused(), QStringLiteral("Combo1"));
        // Browse mode has a ring of five controls, against eight in add mode: hidden ones must
        // drop out of the Tab order.
        QCOMPARE(tabWalk(form.Command2, 5),
            QStringList({ "Command2", "Combo2", "Combo1", "Command3", "Iztrii", "Command2" }));

        QTest::keyClick(form.Command3, Qt::Key_Return);
        QVERIFY(form.TxtName->isVisible());
        QCOMPARE(focused(), QStringLiteral("TxtName"));
        form.Command4->setFocus();
        QTest::keyClick(form.Command4, Qt::Key_Return);
        QVERIFY(form.Combo1->isVisible());
        // Cancelling puts the keyboard on the button that opened add mode, while a confirmed
        // addition puts it on Combo1.
        QCOMPARE(focused(), QStringLiteral("Command3"));
    }
};

QTEST_MAIN(TestAddWork)
#include "tst_add_work.moc"
