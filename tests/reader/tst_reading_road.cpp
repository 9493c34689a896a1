#include "app/windows.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue_fixture.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"
#include "reader/page_measurer.h"
#include "reader/rich_text_view.h"
#include "reader/text_file.h"
#include "reader/text_source.h"
#include "stand_in_antiword.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

const QString Title = QStringLiteral("Хитър Петър");
const QString Author = QStringLiteral("Български народни приказки");
const QString Lost = QStringLiteral("Изгубена приказка");
const QString Question
    = QStringLiteral("Желаете ли да запомня страницата на която затваряте произведението?");

// Windows-1251 bytes of a text, with CR LF line ends.
QByteArray cp1251(const QString &text)
{
    QByteArray bytes;
    QString crlf = text;
    crlf.replace("\n", "\r\n");
    for (const QChar c : std::as_const(crlf)) {
        const ushort u = c.unicode();
        if (u < 0x80)
            bytes.append(char(u));
        else if (u >= 0x0410 && u <= 0x044F)
            bytes.append(char(0xC0 + (u - 0x0410)));
        else
            bytes.append('?');
    }
    return bytes;
}

} // namespace

// The main road: pick a work, read on, close, and come back to the same page in the same type.
class TestReadingRoad : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;
    ScriptedPlatform &m_platform = m_folder.platform;

    QString catalogue() const { return m_folder.catalogue(); }

    void writeWork(const QString &title, const QByteArray &bytes)
    {
        m_folder.writeFile(title + ".txt", bytes);
    }

    // Picks a work in the works list as a user does.
    static void pick(FormB &form, const QString &entry)
    {
        const int index = form.Combo1->findText(entry);
        QVERIFY2(index >= 0, qPrintable(entry));
        form.Combo1->setCurrentIndex(index);
        emit form.Combo1->activated(index);
    }

    static void turnTo(Form1 &reader, int rightPage)
    {
        while (reader.S2->text().toInt() < rightPage) {
            reader.naprede();
            QVERIFY(QTest::qWaitFor([&] { return !reader.isTurning(); }, 2000));
        }
    }

    static void closeReader() { Windows::the().unload(WindowName::Reader); }

private slots:
    void init() { m_folder.reset(); }

    void cleanup() { ProgramFolder::unloadWindows(); }

    void comesBackToTheSamePageInTheSameType()
    {
        writeWork(Title, numberedTale(900).toUtf8());
        QVERIFY(writeCatalogue(catalogue(),
            { { "Друго", "Автор", "" }, { Title, Author, "24/Times New Roman/14.25/12640511/8438015" } }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        pick(form, Title + " / " + Author);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QCOMPARE(reader.l1->format().fontFamily, QStringLiteral("Times New Roman"));
        QCOMPARE(reader.l1->format().fontPointSize, 14.25);
        QCOMPARE(reader.l2->paneColour(), QColor(255, 224, 192));
        QCOMPARE(reader.book().deskColour(), QColor(255, 192, 128));
        QVERIFY(!form.isVisible());
        QVERIFY(reader.TimerSTR->isActive());
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("24"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 3000);
        QCOMPARE(reader.S2->text(), QStringLiteral("24"));
        turnTo(reader, 32);

        m_platform.answers.enqueue(MessageAnswer::Yes);
        closeReader();
        QCOMPARE(m_platform.messages.size(), 1);
        QCOMPARE(m_platform.messages.first().text, Question);
        QCOMPARE(m_platform.messages.first().title,
            QStringLiteral("Настройка за следващо отваряне на произведението"));
        const QString record = readCatalogue(catalogue()).at(1).Avtor;
        QVERIFY2(record.startsWith("32/Times New Roman/14"), qPrintable(record));
        QVERIFY(record.endsWith("/12640511/8438015"));
        QCOMPARE(readCatalogue(catalogue()).at(0).Avtor, QString()); // no other row touched
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        // The next start comes back to 31-32.
        Form1 &again = startReader();
        pick(Windows::the().formB(), Title + " / " + Author);
        QTRY_COMPARE_WITH_TIMEOUT(again.S2->text(), QStringLiteral("32"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!again.isTurning(), 3000);
        QCOMPARE(again.S2->text(), QStringLiteral("32"));
    }

    void noKeepsTypeButForgetsThePage()
    {
        writeWork(Title, numberedTale(900).toUtf8());
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "2/Courier New/10/65535/16777215" } }));
        Form1 &reader = startReader();
        pick(Windows::the().formB(), Title + " / " + Author);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QVERIFY(!reader.TimerSTR->isActive());
        turnTo(reader, 6);
        m_platform.answers.enqueue(MessageAnswer::No);
        closeReader();
        const auto state = readCatalogue(catalogue()).at(0).Avtor;
        QCOMPARE(state, QStringLiteral("2/Courier New/10/65535/16777215"));
    }

    // A crafted catalogue's row: an author of megabytes and a font name that no face has. The boxes
    // and lists hold the author shortened, the work opens in the type the reader had, and the
    // closing save writes a state of its own while title and author stay as the file holds them.
    void overLongFieldsAreShownShortAndNeverWrittenBack()
    {
        writeWork(Title, numberedTale(300).toUtf8());
        const QString author
            = QStringLiteral("Автор") + QString(2'000'000, QChar(0x0416)) + QStringLiteral("Край");
        const QString font(1'000'000, QLatin1Char('F'));
        QVERIFY(writeCatalogue(catalogue(), { { Title, author, "4/" + font + "/30/255/65280" } }));
        const QList<StoredField> before = storedFields(catalogue(), 0);

        Form1 &reader = startReader();
        const PaneFormat type = reader.l1->format();
        FormB &form = Windows::the().formB();
        const QString shown = form.TxtNumber->text();
        QVERIFY2(shown.size() <= catalogue::LongestField, qPrintable(QString::number(shown.size())));
        QVERIFY(shown.startsWith(QStringLiteral("Автор")) && shown.endsWith(QStringLiteral("Край")));
        QCOMPARE(form.Combo1->count(), 1);
        QCOMPARE(form.Combo1->itemText(0), Title + " / " + shown);

        pick(form, form.Combo1->itemText(0));
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("2"), 2000);
        QCOMPARE(reader.l1->format().fontFamily, type.fontFamily);
        QCOMPARE(reader.l1->format().fontPointSize, type.fontPointSize);
        QVERIFY(!reader.TimerSTR->isActive()); // no way back to a page the record names
        turnTo(reader, 4);

        m_platform.answers.enqueue(MessageAnswer::Yes);
        closeReader();
        const QList<StoredField> after = storedFields(catalogue(), 0);
        QVERIFY(after.value(0) == before.value(0));
        QVERIFY2(after.value(1) == before.value(1), "the author is written back");
        const QString record = QString::fromUtf8(after.value(2).bytes);
        QVERIFY2(record.startsWith("4/" + type.fontFamily + "/"), qPrintable(record.left(80)));
    }

    void noQuestionWithoutACatalogueWorkOnShow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("nothing opened") << "nothing";
        QTest::newRow("text opened from a file after the work") << "b2";
        QTest::newRow("almost empty work") << "short";
    }

    void noQuestionWithoutACatalogueWorkOnShow()
    {
        QFETCH(QString, how);
        writeWork(Title, how == "short" ? QByteArray("Кратко.") : numberedTale(900).toUtf8());
        const QString other = m_folder.filePath("other.txt");
        QFile file(other);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(numberedTale(900).left(5000).toUtf8());
        file.close();
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "6/Arial/14/1/2" }, {} }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        if (how != "nothing") {
            pick(form, Title + " / " + Author);
            QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 8000);
        }
        if (how == "b2") {
            m_platform.fileNames.enqueue(other);
            reader.B2_Click();
            QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        }
        closeReader();
        QVERIFY(m_platform.messages.isEmpty());
        QCOMPARE(readCatalogue(catalogue()).at(0), (CatalogueEntry { Title, Author, "6/Arial/14/1/2" }));
    }

    // Whatever the catalogue's lists show at the close, the question and the record concern the
    // work on show; only a work whose row is gone is not asked about.
    void browsingKeepsThePlaceOfTheWorkOnShow_data()
    {
        QTest::addColumn<QString>("browse");
        QTest::addColumn<bool>("asked");
        QTest::newRow("all authors picked") << "all authors" << true;
        QTest::newRow("one author picked") << "author" << true;
        QTest::newRow("add mode cancelled") << "add cancelled" << true;
        QTest::newRow("another work deleted") << "delete other" << true;
        QTest::newRow("the work on show deleted") << "delete shown" << false;
    }

    void browsingKeepsThePlaceOfTheWorkOnShow()
    {
        QFETCH(QString, browse);
        QFETCH(bool, asked);
        writeWork(Title, numberedTale(900).toUtf8());
        const CatalogueEntry lost { Lost, QStringLiteral("Друг"), QString() };
        QVERIFY(writeCatalogue(catalogue(), { lost, { Title, Author, "" }, {} }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        pick(form, Title + " / " + Author);
        QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == "2" && !reader.isTurning(), 2000);
        turnTo(reader, 6);
        reader.B1_Click();
        auto pickAuthor = [&](int k) {
            form.Combo2->setCurrentIndex(k);
            emit form.Combo2->activated(k);
        };
        if (browse == "all authors")
            pickAuthor(0);
        if (browse == "author")
            pickAuthor(1);
        if (browse == "add cancelled") {
            form.Command3_Click();
            form.Command4_Click();
        }
        if (browse == "delete other") {
            // The lost work's file is missing: its open fails and the book keeps the work on show,
            // while the catalogue stands on the lost work's row.
            pick(form, worksEntry(lost));
            QCOMPARE(reader.S2->text(), QStringLiteral("6"));
        }
        if (browse.startsWith("delete")) {
            m_platform.answers.enqueue(MessageAnswer::Ok);
            form.Iztrii_Click();
        }
        form.Command2_Click();
        m_platform.messages.clear();
        m_platform.answers.enqueue(MessageAnswer::Yes);
        closeReader();
        QCOMPARE(m_platform.messages.size(), asked ? 1 : 0);
        const auto rows = readCatalogue(catalogue());
        const auto shown = std::find_if(
            rows.begin(), rows.end(), [](const CatalogueEntry &row) { return row.Name == Title; });
        QCOMPARE(shown != rows.end(), browse != "delete shown");
        if (asked) {
            QCOMPARE(m_platform.messages.first().text, Question);
            QVERIFY2(shown->Avtor.startsWith("6/"), qPrintable(shown->Avtor));
        }
    }

    // Works of the same title by two authors: the entry picked is the row opened, remembered and
    // deleted, never the first row of that title.
    void sameTitleActsOnThePickedRow_data()
    {
        QTest::addColumn<QString>("then");
        QTest::newRow("closed with Yes") << "close";
        QTest::newRow("deleted") << "delete";
    }

    void sameTitleActsOnThePickedRow()
    {
        QFETCH(QString, then);
        writeWork(Title, numberedTale(900).toUtf8());
        const CatalogueEntry first { Title, QStringLiteral("Иван Вазов"), QString() };
        const CatalogueEntry second { Title, QStringLiteral("Иван Вазоф"), QStringLiteral("4/Arial/14/1/2") };
        QVERIFY(writeCatalogue(catalogue(), { first, second, {} }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        pick(form, worksEntry(second));
        // The second row's own page is come back to.
        QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == "4" && !reader.isTurning(), 5000);
        QCOMPARE(form.TxtNumber->text(), second.Number);
        // The closed list shows its text from the start.
        QCOMPARE(form.Combo1->lineEdit()->cursorPosition(), 0);
        if (then == "close") {
            turnTo(reader, 6);
            m_platform.answers.enqueue(MessageAnswer::Yes);
            closeReader();
            const auto rows = readCatalogue(catalogue());
            QCOMPARE(rows.at(0), first);
            QVERIFY2(rows.at(1).Avtor.startsWith("6/"), qPrintable(rows.at(1).Avtor));
        } else {
            reader.B1_Click();
            m_platform.answers.enqueue(MessageAnswer::Ok);
            form.Iztrii_Click();
            QVERIFY(m_platform.messages.first().text.contains(worksEntry(second)));
            const auto rows = readCatalogue(catalogue());
            QCOMPARE(rows.size(), 2);
            QCOMPARE(rows.at(0), first);
            // The first row still names the shared file.
            QVERIFY(QFileInfo::exists(m_folder.filePath(Title + ".txt")));
        }
    }

    void cancelledOrFailedOpenKeepsTheWorkOnShow_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("cancelled text file dialog") << "cancel b2";
        QTest::newRow("cancelled document dialog") << "cancel b3";
        QTest::newRow("missing text file") << "missing file";
        QTest::newRow("work whose file is missing") << "missing work";
    }

    void cancelledOrFailedOpenKeepsTheWorkOnShow()
    {
        QFETCH(QString, open);
        writeWork(Title, numberedTale(900).toUtf8());
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "" }, { Lost, Author, "" } }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        pick(form, Title + " / " + Author);
        QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == "2" && !reader.isTurning(), 2000);
        turnTo(reader, 4);
        const QString thirdAndFourth = spreadOnShow(reader);
        turnTo(reader, 6);
        const QString fifthAndSixth = spreadOnShow(reader);

        if (open == "cancel b2") {
            reader.B2_Click();
        } else if (open == "cancel b3") {
            reader.B3_Click();
        } else if (open == "missing file") {
            m_platform.fileNames.enqueue(m_folder.filePath("няма.txt"));
            reader.B2_Click();
        } else {
            form.show();
            pick(form, Lost + " / " + Author);
        }
        QVERIFY(!reader.isTurning());
        if (open.startsWith("cancel")) {
            QCOMPARE(spreadOnShow(reader), fifthAndSixth);
        } else {
            // The failure shows on the left page over the numbers of the spread that was there.
            QCOMPARE(spreadOnShow(reader).left(4), QStringLiteral("5-6:"));
            QVERIFY(reader.l1->pageText().isEmpty());
        }
        reader.turnBack();
        QCOMPARE(spreadOnShow(reader), thirdAndFourth);
        reader.naprede();
        QVERIFY(!reader.isTurning());
        QCOMPARE(spreadOnShow(reader), fifthAndSixth);

        // The page goes into the row of the work on show, and only there.
        m_platform.answers.enqueue(MessageAnswer::Yes);
        closeReader();
        QCOMPARE(m_platform.messages.size(), 1);
        const QList<CatalogueEntry> rows = readCatalogue(catalogue());
        QVERIFY2(rows.at(0).Avtor.startsWith("6/"), qPrintable(rows.at(0).Avtor));
        QCOMPARE(rows.at(1).Avtor, QString());
    }

    void messagesOnThePagesAreNoTextToAdd()
    {
        writeWork(Title, numberedTale(900).toUtf8());
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "" }, { Lost, Author, "" } }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        const auto addOffered = [&] {
            reader.B1_Click();
            return form.Command3->isVisibleTo(&form);
        };
        pick(form, Lost + " / " + Author);
        QCOMPARE(reader.l2->pageText(), QStringLiteral("Съжалявам, но не открих търсения от вас файл!"));
        QVERIFY(!addOffered());

        pick(form, Title + " / " + Author);
        QTRY_VERIFY_WITH_TIMEOUT(reader.S2->text() == "2" && !reader.isTurning(), 2000);
        QVERIFY(addOffered());
        // The catalogue still open after a failed pick stops offering the add at once.
        pick(form, Lost + " / " + Author);
        QVERIFY(!form.Command3->isVisibleTo(&form));
        turnTo(reader, 4);
        m_platform.fileNames.enqueue(m_folder.filePath("няма.txt"));
        reader.B2_Click();
        QVERIFY(reader.l2->pageText().contains(m_folder.filePath("няма.txt")));
        QVERIFY(!addOffered());
        // Back on the stored pages there is a text to add again.
        reader.turnBack();
        QVERIFY(addOffered());
    }

    void newestLoadWins()
    {
        StandInAntiword antiword(QStringLiteral("sleep 1\necho 'Документ от бавния превод.'"));
        QVERIFY(antiword.isValid());
        writeWork(Title, numberedTale(900).toUtf8());
        QVERIFY(
            writeCatalogue(catalogue(), { { Title, Author, "8/Times New Roman/14.25/12640511/8438015" } }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        m_platform.fileNames.enqueue(antiword.document());
        reader.B3_Click();
        QVERIFY(reader.book().isConverting());
        // The user picks a work before the document is ready: the work wins.
        form.show();
        pick(form, Title + " / " + Author);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("8"), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning() && !reader.book().isConverting(), 3000);
        // The stand-in has long finished by now (it takes a second, the fast-forward three).
        QVERIFY(!spreadOnShow(reader).contains(QStringLiteral("бавния")));
        QCOMPARE(reader.S2->text(), QStringLiteral("8"));
        QCOMPARE(reader.l1->format().fontFamily, QStringLiteral("Times New Roman"));

        m_platform.answers.enqueue(MessageAnswer::Yes);
        closeReader();
        const QString record = readCatalogue(catalogue()).at(0).Avtor;
        QVERIFY2(record.startsWith("8/Times New Roman/14"), qPrintable(record));
    }

    void workFoundToBeWindows1251FarInReadsSoAtItsPlace()
    {
        // UTF-8 for its first megabytes, then a byte that is no UTF-8: the whole file is
        // Windows-1251. The pages cut before the rest was read (long enough to be read after
        // them) are cut again, and the reader comes to the remembered page in the text as it
        // reads now: each page exactly as the measurer cuts that text.
        QByteArray bytes = numberedTale(900).toUtf8();
        while (bytes.size() < (qsizetype(24) << 20))
            bytes += bytes;
        bytes += "\xE0.";
        writeWork(Title, bytes);
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "12/Arial/14/12640511/8438015" } }));
        Form1 &reader = startReader();
        pick(Windows::the().formB(), Title + " / " + Author);
        const QString asRead = decodeText(bytes, TextEncoding::Windows1251);
        QTRY_COMPARE_WITH_TIMEOUT(reader.S2->text(), QStringLiteral("12"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 3000);
        QCOMPARE(reader.S2->text(), QStringLiteral("12"));
        const QString left = reader.l2->pageText();
        QVERIFY(left.size() > 100);
        QVERIFY2(asRead.contains(left), qPrintable(left.left(80)));
        const QString first = reader.book().master().content().window(0, 200);
        QCOMPARE(first, asRead.left(200));
        PageMeasurer measurer(reader.book().format());
        const PageStore &pages = reader.book().pages();
        QCOMPARE(pages.page(1).start, 0);
        for (int number = 1; number <= 12; ++number) {
            const PageStore::Page page = pages.page(number);
            QCOMPARE(measurer.pageLength(reader.book().master().content(), page.start), page.length);
        }
    }

    void worksOpenFromEveryKindOfFile_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("leftPage");
        QTest::newRow("windows-1251 with CR LF") << Title << cp1251("Имало едно време\nедин хитър човек.")
                                                 << "Имало едно време\nедин хитър човек.";
        QTest::newRow("missing file")
            << Title << QByteArray() << "Съжалявам, но не открих търсения от вас файл!";
        // The file is really there, beside the program folder; it must not be opened.
        QTest::newRow("title that climbs out of the folder")
            << "../" << QByteArray("Текст извън папката.") << "Съжалявам, но не открих търсения от вас файл!";
    }

    void worksOpenFromEveryKindOfFile()
    {
        QFETCH(QString, title);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, leftPage);
        // A title that climbs out names a file of its own beside the program folder.
        if (title == "../")
            title += QFileInfo(m_folder.path()).fileName() + QStringLiteral(" вън");
        const QString workFile = QDir(m_folder.path()).filePath(title + ".txt");
        const auto removeWorkFile = qScopeGuard([&] { QFile::remove(workFile); });
        if (!bytes.isEmpty()) {
            QFile file(workFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        QVERIFY(writeCatalogue(catalogue(), { { title, Author, "" } }));
        Form1 &reader = startReader();
        FormB &form = Windows::the().formB();
        pick(form, title + " / " + Author);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        QCOMPARE(reader.l2->pageText(), leftPage);
        QCOMPARE(form.TxtName->text(), title);
        if (leftPage.startsWith(QStringLiteral("Съжалявам"))) {
            QVERIFY(reader.l1->pageText().isEmpty());
            QVERIFY(form.Label4->text().isEmpty());
            QVERIFY(reader.S2->text().isEmpty());
        }
    }

    void rtfWorkSavedByTheMasterCopyOpensAsText()
    {
        const QString text = QStringLiteral("Първи ред.\nВтори ред с „кавички“ и € знак.");
        RichTextView view;
        view.setText(text);
        QVERIFY(!view.saveToFile(m_folder.filePath(Title + ".txt")));
        QVERIFY(writeCatalogue(catalogue(), { { Title, Author, "" } }));
        Form1 &reader = startReader();
        pick(Windows::the().formB(), Title + " / " + Author);
        QTRY_VERIFY_WITH_TIMEOUT(!reader.isTurning(), 2000);
        QCOMPARE(reader.l2->pageText(), text);
    }
};

QTEST_MAIN(TestReadingRoad)
#include "tst_reading_road.moc"
