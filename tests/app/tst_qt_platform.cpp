#include "app/bulgarian_translations.h"
#include "app/message_text.h"
#include "app/qt_platform.h"
#include "settings/bulgarian_faces.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QtTest>
#include <functional>

Q_DECLARE_METATYPE(MessageButtons)
Q_DECLARE_METATYPE(MessageAnswer)

// The real dialogs of the running program, as a user meets them: their language and how they
// can be answered.
class TestQtPlatform : public QObject {
    Q_OBJECT

    QtPlatform m_platform { QCoreApplication::applicationDirPath(), QDir::tempPath() };

    // Runs `act` on the modal dialog once it is up, from inside its own event loop.
    static void whenModalShows(std::function<void(QWidget *)> act)
    {
        auto *poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return;
            poll->stop();
            poll->deleteLater();
            act(modal);
        });
        poll->start(10);
    }

    static QStringList buttonTexts(QWidget *box)
    {
        QStringList texts;
        for (const QAbstractButton *button : box->findChildren<QAbstractButton *>())
            texts << button->text().remove(QLatin1Char('&'));
        texts.sort();
        return texts;
    }

    // Presses the button that reads `text`; with none such, the first one, so that the box always
    // closes and the case fails on its own checks instead of hanging.
    static void press(QWidget *box, const QString &text)
    {
        const QList<QAbstractButton *> buttons = box->findChildren<QAbstractButton *>();
        for (QAbstractButton *button : buttons) {
            if (button->text().remove(QLatin1Char('&')) == text) {
                button->click();
                return;
            }
        }
        if (!buttons.isEmpty())
            buttons.first()->click();
    }

    // One of the font chooser's lists, by the caption that a user reads above it.
    static QListView *chooserList(QWidget *dialog, const char *caption)
    {
        const QString text = QCoreApplication::translate("QFontDialog", caption);
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == text)
                return qobject_cast<QListView *>(label->buddy());
        }
        return nullptr;
    }

    static int rowOf(const QListView *list, const QString &text)
    {
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            if (list->model()->index(row, 0).data().toString() == text)
                return row;
        }
        return -1;
    }

private slots:
    void initTestCase() { QVERIFY(installBulgarianTranslations(*qApp)); }

    void standardButtonsSpeakBulgarian_data()
    {
        QTest::addColumn<MessageButtons>("buttons");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("delete question") << MessageButtons::OkCancel << QStringList { "Добре", "Отказ" }
                                         << "Отказ" << MessageAnswer::Cancel;
        QTest::newRow("closing question")
            << MessageButtons::YesNo << QStringList { "Да", "Не" } << "Да" << MessageAnswer::Yes;
    }

    void standardButtonsSpeakBulgarian()
    {
        QFETCH(MessageButtons, buttons);
        QFETCH(QStringList, texts);
        QFETCH(QString, pressed);
        QFETCH(MessageAnswer, answer);
        QStringList shown;
        whenModalShows([&](QWidget *box) {
            shown = buttonTexts(box);
            press(box, pressed);
        });
        const MessageAnswer given
            = m_platform.messageBox(nullptr, "Веларион", "Въпрос", MessageIcon::Question, buttons);
        QCOMPARE(shown, texts);
        QCOMPARE(given, answer);
    }

    // A message names titles and paths as they are: markup in them is shown as its characters,
    // and a long run of letters wraps, so that the whole box, and the whole of its text, is on
    // the screen (800 x 600 here, smaller than any screen the program supports).
    void messagesShowTheirWholeTextOnTheScreen_data()
    {
        QTest::addColumn<QString>("title");
        QTest::newRow("markup") << "<h1>ГОЛЯМО</h1> <i>заглавие</i> &amp; <br>";
        // The widest letters, as many as a message names of a title.
        QTest::newRow("a shortened title") << shortenedInMiddle(QString(2000, QChar(0x0416)));
        QTest::newRow("the longest work's path")
            << QDir::tempPath() + "/velarion/program/" + QString(122, QChar(0x0416)) + ".txt";
        QTest::newRow("words") << QStringLiteral("Ж ЖЖ ЖЖЖЖ ").repeated(30);
    }

    void messagesShowTheirWholeTextOnTheScreen()
    {
        QFETCH(QString, title);
        const QString text = QStringLiteral("Заглавието „%1“ не може да бъде име на файл.").arg(title);
        QString shown;
        QRect box;
        QRect label;
        int labelNeeds = 0;
        whenModalShows([&](QWidget *dialog) {
            auto *textLabel = dialog->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            if (textLabel) {
                // What a reader can select is what the label shows.
                textLabel->setSelection(0, int(textLabel->text().size()));
                shown = textLabel->selectedText().remove(QChar(0x200B));
                label = QRect(textLabel->mapTo(dialog, QPoint(0, 0)), textLabel->size());
                labelNeeds = textLabel->heightForWidth(textLabel->width());
            }
            box = dialog->frameGeometry();
            press(dialog, "Добре");
        });
        m_platform.messageBox(nullptr, "Веларион", text, MessageIcon::Warning, MessageButtons::Ok);
        QCOMPARE(shown, text);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QVERIFY2(screen.contains(box),
            qPrintable(QStringLiteral("%1x%2 at %3,%4")
                           .arg(box.width())
                           .arg(box.height())
                           .arg(box.x())
                           .arg(box.y())));
        QVERIFY(QRect(QPoint(0, 0), box.size()).contains(label));
        QVERIFY2(label.height() >= labelNeeds, qPrintable(QString::number(labelNeeds)));
    }

    void colourChooserSpeaksBulgarian()
    {
        QString title;
        whenModalShows([&](QWidget *dialog) {
            title = dialog->windowTitle();
            static_cast<QDialog *>(dialog)->reject();
        });
        QVERIFY(!m_platform.chooseColour(nullptr, Qt::white));
        QCOMPARE(title, QStringLiteral("Избор на цвят"));
    }

    void fontChooserStartsOnTheFaceInUse_data()
    {
        QTest::addColumn<QString>("face");
        QTest::addColumn<double>("points");
        QTest::newRow("Arial, a quarter point over 14") << "Arial" << 14.25;
        QTest::newRow("Times New Roman") << "Times New Roman" << 12.0;
    }

    void fontChooserStartsOnTheFaceInUse()
    {
        QFETCH(QString, face);
        QFETCH(double, points);
        QFont inUse(face);
        inUse.setPointSizeF(points);
        QFont preselected;
        bool previewFits = false;
        QStringList effectsOffered;
        whenModalShows([&](QWidget *widget) {
            auto *dialog = static_cast<QFontDialog *>(widget);
            preselected = dialog->currentFont();
            // The preview keeps room for its sample once the effects beside it are hidden.
            const auto *sample = dialog->findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
            previewFits = sample && sample->contentsRect().height() >= QFontMetrics(sample->font()).height();
            for (const QWidget *effect : dialog->findChildren<QCheckBox *>()) {
                if (effect->isVisibleTo(dialog))
                    effectsOffered << effect->objectName() + static_cast<const QCheckBox *>(effect)->text();
            }
            for (const QWidget *box : dialog->findChildren<QComboBox *>()) {
                if (box->isVisibleTo(dialog))
                    effectsOffered << QStringLiteral("writing system");
            }
            dialog->accept();
        });
        const std::optional<QFont> chosen = m_platform.chooseFont(nullptr, inUse);
        // The face the book is really drawn in, not the chooser's fallback.
        QCOMPARE(preselected.family(), QFontInfo(inUse).family());
        QCOMPARE(preselected.pointSize(), qRound(points));
        // The face's upright regular style, as the book draws it (the translated name of the
        // normal style once made the chooser fall back to its first entry, bold italic).
        QCOMPARE(preselected.weight(), QFont::Normal);
        QCOMPARE(preselected.style(), QFont::StyleNormal);
        QVERIFY2(effectsOffered.isEmpty(), qPrintable(effectsOffered.join(", ")));
        QVERIFY(previewFits);
        // OK without a change gives back the type in use, by the name the book knows it by.
        QVERIFY(chosen);
        QCOMPARE(chosen->family(), face);
        QCOMPARE(chosen->pointSizeF(), points);
    }

    void fontChooserOffersOnlyFacesThatSetBulgarian()
    {
        QStringList listed;
        QString sample;
        QString sampleWithAnotherFace;
        QStringList stylesShown;
        QString styleBoxShows;
        whenModalShows([&](QWidget *dialog) {
            QListView *families = chooserList(dialog, "&Font");
            QListView *styles = chooserList(dialog, "Font st&yle");
            const auto *sampleEdit
                = dialog->findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"));
            if (families && styles && sampleEdit) {
                for (int row = 0; row < families->model()->rowCount(); ++row)
                    listed << families->model()->index(row, 0).data().toString();
                sample = sampleEdit->text();
                // Another face, and its bold style by the face's own name for it.
                families->setCurrentIndex(families->model()->index(rowOf(families, "DejaVu Serif"), 0));
                sampleWithAnotherFace = sampleEdit->text();
                const auto *delegate = qobject_cast<QStyledItemDelegate *>(styles->itemDelegate());
                for (int row = 0; delegate && row < styles->model()->rowCount(); ++row)
                    stylesShown << delegate->displayText(styles->model()->index(row, 0).data(), QLocale());
                styles->setCurrentIndex(styles->model()->index(rowOf(styles, "Bold"), 0));
                for (const QLineEdit *edit : dialog->findChildren<QLineEdit *>()) {
                    if (edit->focusProxy() == styles)
                        styleBoxShows = edit->text();
                }
            }
            static_cast<QDialog *>(dialog)->accept();
        });
        QFont inUse(QStringLiteral("Arial"));
        inUse.setPointSize(12);
        const std::optional<QFont> chosen = m_platform.chooseFont(nullptr, inUse);

        // The tests' own fonts hold a face without Cyrillic; it is not offered.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DejaVu Math TeX Gyre")));
        QVERIFY(!listed.contains(QStringLiteral("DejaVu Math TeX Gyre")));
        QStringList bulgarian = bulgarianfaces::families();
        bulgarian.sort();
        listed.sort();
        QCOMPARE(listed, bulgarian);
        // The preview is Bulgarian text, whatever face it shows.
        QCOMPARE(sample, bulgarianfaces::sample());
        QCOMPARE(sampleWithAnotherFace, bulgarianfaces::sample());
        // DejaVu Serif's own names are Book, Bold, Italic...: they read in Qt's Bulgarian words,
        // and choosing one still gives that style.
        QVERIFY2(stylesShown.contains(QStringLiteral("Нормален"))
                && stylesShown.contains(QStringLiteral("Удебелен"))
                && stylesShown.contains(QStringLiteral("Удебелен Курсив")),
            qPrintable(stylesShown.join(", ")));
        QCOMPARE(styleBoxShows, QStringLiteral("Удебелен"));
        QVERIFY(chosen);
        QCOMPARE(chosen->family(), QStringLiteral("DejaVu Serif"));
        QVERIFY(chosen->bold());
    }

    void questionIsAnsweredOnlyByItsButtons_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<MessageAnswer>("answer");
        QTest::newRow("then No") << "Не" << MessageAnswer::No;
        QTest::newRow("then Yes") << "Да" << MessageAnswer::Yes;
    }

    void questionIsAnsweredOnlyByItsButtons()
    {
        QFETCH(QString, pressed);
        QFETCH(MessageAnswer, answer);
        bool stayedUp = false;
        whenModalShows([&](QWidget *box) {
            QTest::keyClick(box, Qt::Key_Escape);
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, Qt::Key_Escape);
            const bool closed = box->close();
            QCoreApplication::processEvents();
            stayedUp = !closed && box->isVisible() && QApplication::activeModalWidget() == box;
            press(box, pressed);
        });
        const MessageAnswer given = m_platform.messageBox(
            nullptr, "Веларион", "Да запомня ли страницата?", MessageIcon::Question, MessageButtons::YesNo);
        QVERIFY(stayedUp);
        QCOMPARE(given, answer);
    }

    void escapeStillCancelsAQuestionThatOffersCancel()
    {
        whenModalShows([](QWidget *box) { QTest::keyClick(box, Qt::Key_Escape); });
        QCOMPARE(m_platform.messageBox(
                     nullptr, "Веларион", "Да изтрия ли?", MessageIcon::Question, MessageButtons::OkCancel),
            MessageAnswer::Cancel);
    }
};

QTEST_MAIN(TestQtPlatform)
#include "tst_qt_platform.moc"
