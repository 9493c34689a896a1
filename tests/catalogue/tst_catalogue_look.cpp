/*
 * Drives a real catalogue window over small catalogues written for each case and measures its
 * widgets in pixels: portraits, open lists, button captions and labels. A window test calls load()
 * to write the rows and show the form, then compares geometry read from the live widgets, so its
 * results depend on the font and style in use. The _data functions supply the rows that QFETCH
 * reads by column name. The placement test at the end needs no window and checks the arithmetic
 * alone on fixed rectangles.
 */
#include "app/windows.h"
#include "catalogue/author_table.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue/portrait_placement.h"
#include "catalogue_fixture.h"
#include "program_folder.h"

#include "assets/asset_paths.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QtTest>

// The catalogue window as the user sees it: what stands where, and what covers what.
class TestCatalogueLook : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;

    // The rows are written before the form is asked for, so that they are in place when the window
    // is shown. The reference must not be used after cleanup() has unloaded the windows.
    FormB &load(const QList<CatalogueEntry> &rows)
    {
        // QVERIFY leaves its function with a plain return, which one that returns a reference
        // cannot do. Inside the lambda it leaves the lambda alone: the failure is recorded and
        // load() still goes on to show the form.
        [&] { QVERIFY(writeCatalogue(m_folder.catalogue(), rows)); }();
        FormB &form = Windows::the().formB();
        form.show();
        return form;
    }

    // The controls that the window shows while browsing, portraits and the reload mark aside.
    static QList<QWidget *> browseControls(FormB &form)
    {
        QList<QWidget *> shown;
        for (QWidget *w : { (QWidget *)form.Combo1, (QWidget *)form.Combo2, (QWidget *)form.Command3,
                 (QWidget *)form.Iztrii, (QWidget *)form.Command2 }) {
            // isVisibleTo() asks whether the control would show once the form does, so the answer
            // does not wait for the window to reach the screen.
            if (w->isVisibleTo(&form))
                shown << w;
        }
        return shown;
    }

private slots:
    // Both functions run around every data row, not just around every test, so no row sees the
    // catalogue or the windows of the one before.
    void init() { m_folder.reset(); }
    void cleanup() { ProgramFolder::unloadWindows(); }

    void portraitCoversNoControl_data()
    {
        // The portrait number indexes three tables at once: the author names, the form's P labels
        // and the picture sizes. They must keep the same order.
        QTest::addColumn<int>("portrait");
        for (int k = 0; k < assets::PortraitCount; ++k)
            QTest::newRow(qPrintable(authors::authorTable().at(k))) << k;
    }

    void portraitCoversNoControl()
    {
        QFETCH(int, portrait);
        FormB &form = load({ { "Творба", authors::authorTable().at(portrait), "" }, {} });
        form.Combo2->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the test emits it to act out that choice.
        emit form.Combo2->activated(1);
        QLabel *shown = form.P[std::size_t(portrait)];
        QVERIFY(shown->isVisibleTo(&form));

        const QList<QWidget *> controls = browseControls(form);
        // Hidden controls are left out of the list, so an empty list would pass the loop below
        // without checking anything. Requiring both combo boxes rules that out.
        QVERIFY(controls.contains(form.Combo1) && controls.contains(form.Combo2));
        for (QWidget *control : controls)
            QVERIFY2(!shown->geometry().intersects(control->geometry()), qPrintable(control->objectName()));

        // The whole picture shows, in its own proportions.
        const QSize picture = assets::PortraitSizes[std::size_t(portrait)];
        const QSize drawn = shown->pixmap().size();
        QVERIFY(shown->contentsRect().width() >= drawn.width()
            && shown->contentsRect().height() >= drawn.height());
        // Whole pixels cannot keep a ratio exactly, hence the tolerance: a 100 by 200 picture
        // drawn at 73 by 147 gives 0.497 against 0.5, well within 0.02.
        QVERIFY(
            qAbs(double(drawn.width()) / drawn.height() - double(picture.width()) / picture.height()) < 0.02);
        // A portrait may shrink to make room, but not below two thirds of its width. The division
        // is in integers: for a width of 100 the limit is 66.
        QVERIFY(drawn.width() >= picture.width() * 2 / 3);
    }

    void popupShowsWholeEntries_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("widest");
        QTest::newRow("works") << "Combo1"
                               << "Хитър Петър и скъперникът / Български народни приказки";
        QTest::newRow("authors") << "Combo2"
                                 << "Български народни приказки и легенди от Родопите";
    }

    // An open list is as wide as its widest entry, so that none is cut short, within the screen.
    void popupShowsWholeEntries()
    {
        QFETCH(QString, list);
        QFETCH(QString, widest);
        FormB &form = load({ { "Хитър Петър и скъперникът", "Български народни приказки", "" },
            { "Бай Ганьо", "Алеко Константинов", "" },
            { "Родопски легенди", "Български народни приказки и легенди от Родопите", "" }, {} });
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto *combo = form.findChild<QComboBox *>(list);
        QVERIFY(combo);
        // findText() matches the whole text exactly and gives -1 when there is none, so the
        // strings in the data rows must equal the list's entries letter for letter.
        const int entry = combo->findText(widest);
        QVERIFY(entry >= 0);
        combo->showPopup();
        QAbstractItemView *view = combo->view();
        // The popup may take a moment to appear, so this polls; the widths below mean nothing
        // until it is laid out.
        QTRY_VERIFY(view->isVisible());
        // The list's own item drawing says how wide the entry must be to show whole.
        const QModelIndex item = combo->model()->index(entry, 0);
        const int needed = qMax(
            view->sizeHintForIndex(item).width(), QFontMetrics(view->font()).horizontalAdvance(widest));
        // The viewport is measured, not the view, because a frame or scroll bar takes its width
        // away from the entries.
        QVERIFY2(view->viewport()->width() >= needed,
            qPrintable(QStringLiteral("entry %1 wide, list %2").arg(needed).arg(view->viewport()->width())));
        QVERIFY(view->window()->width() <= combo->screen()->availableGeometry().width());
        combo->hidePopup();
    }

    void captionFitsItsButton_data()
    {
        QTest::addColumn<QString>("button");
        for (const char *name : { "Command3", "Dobavi", "Iztrii" })
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    // Under its icon a tool button's caption gets what is left inside the frame once the style has
    // put its 4-pixel gap under the icon and kept one pixel at the bottom. The whole line, with its
    // descenders, must fit there.
    void captionFitsItsButton()
    {
        QFETCH(QString, button);
        FormB &form = load({ { "Творба", "Автор", "" }, {} });
        auto *tool = form.findChild<QToolButton *>(button);
        QVERIFY(tool);
        // The height sum below holds only for a caption under its icon; any other style would make
        // it meaningless.
        QCOMPARE(tool->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
        const int frame = tool->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tool);
        const QRect inside = tool->rect().adjusted(frame, frame, -frame, -frame);
        const QFontMetrics metrics(tool->font());
        // With a 16-pixel icon and a 15-pixel line the sum is 16 + 4 + 15 + 1 = 36, so a one-pixel
        // frame calls for a button at least 38 pixels high.
        QVERIFY2(tool->iconSize().height() + 4 + metrics.height() + 1 <= inside.height(),
            qPrintable(QStringLiteral("icon %1, line %2, room %3")
                           .arg(tool->iconSize().height())
                           .arg(metrics.height())
                           .arg(inside.height())));
        QVERIFY2(metrics.horizontalAdvance(tool->text()) <= inside.width(),
            qPrintable(QStringLiteral("caption %1, room %2")
                           .arg(metrics.horizontalAdvance(tool->text()))
                           .arg(inside.width())));
        // Without this floor the height check could be met by shrinking the icon to nothing.
        QVERIFY(tool->iconSize().height() >= 16); // still an icon worth showing
    }

    void labelStartsClearOfTheBorder_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("box");
        QTest::newRow("Заглавие:") << "Label1"
                                   << "TxtName";
        QTest::newRow("Автор:") << "Label2"
                                << "TxtNumber";
    }

    // The labels stand on the frame's ruled border; their text must begin inside it and end
    // before the box it names.
    void labelStartsClearOfTheBorder()
    {
        QFETCH(QString, label);
        QFETCH(QString, box);
        FormB &form = load({ { "Творба", "Автор", "" }, {} });
        auto *caption = form.findChild<QLabel *>(label);
        auto *named = form.findChild<QLineEdit *>(box);
        QVERIFY(caption && named);
        // contentsRect() counts from the label's own corner; moving it by pos() gives parent
        // coordinates, the kind that x() of the box returns.
        const QRect inside = caption->contentsRect().translated(caption->pos());
        // An indent that was never set reads as -1 and counts here as none.
        const int textLeft = inside.left() + qMax(0, caption->indent());
        const int textRight = textLeft + caption->fontMetrics().horizontalAdvance(caption->text());
        QVERIFY2(textLeft > assets::CatalogueFrameInnerLeft, qPrintable(QString::number(textLeft)));
        // textRight is one past the last pixel of the text, while right() is the last pixel
        // inside, so at least one pixel must stay free.
        QVERIFY(textRight <= inside.right() && textRight < named->x());
        QVERIFY(caption->fontMetrics().height() <= inside.height());
    }

    void placementShrinksOnlyWhatCovers_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QRect>("placed");
        // The box spans x 100 to 199 and y 50 to 249, one to two in shape. In the results that
        // shrink, the top and right edges stay put and the width is half the height, rounded down.
        const QRect box(100, 50, 100, 200);
        QTest::newRow("clear of the control") << box << QRect(0, 260, 300, 20) << box;
        // Grown by the margin of 3, the control starts at y 249, the box's last row. The height
        // drops to 199 and the width to 99, so the left edge moves to 101.
        QTest::newRow("control within the margin below")
            << box << QRect(0, 252, 300, 20) << QRect(101, 50, 99, 199);
        QTest::newRow("control reaching up into the box")
            << box << QRect(180, 200, 50, 20) << QRect(127, 50, 73, 147);
        // Stopping above the control would leave 97 - 50 = 47 rows and a width of 23. Starting
        // right of it, at x 153, leaves 47 columns and a height of 94, and the larger result is
        // expected.
        QTest::newRow("control across the left half")
            << box << QRect(0, 100, 150, 20) << QRect(153, 50, 47, 94);
        // No room is left above this control, so the portrait has to start right of it, at 140 + 3
        // = 143.
        QTest::newRow("control over the top edge")
            << box << QRect(120, 40, 20, 20) << QRect(143, 50, 57, 114);
    }

    void placementShrinksOnlyWhatCovers()
    {
        QFETCH(QRect, box);
        QFETCH(QRect, control);
        QFETCH(QRect, placed);
        const QRect result = placePortrait(box, { control }, 3);
        QCOMPARE(result, placed);
        // Checks the margin apart from the expected rectangle, so a wrong number in a data row
        // cannot hide an overlap.
        QVERIFY(!result.intersects(control.adjusted(-3, -3, 3, 3)));
    }
};

QTEST_MAIN(TestCatalogueLook)
#include "tst_catalogue_look.moc"
