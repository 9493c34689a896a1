#include "app/windows.h"
#include "catalogue/author_table.h"
#include "catalogue/formb_catalogue_window.h"
#include "catalogue/portrait_placement.h"
#include "catalogue_fixture.h"
#include "program_folder.h"

#include <QComboBox>
#include <QLabel>
#include <QtTest>

// The catalogue window as the user sees it: what stands where, and what covers what.
class TestCatalogueLook : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;

    FormB &load(const QList<CatalogueEntry> &rows)
    {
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
            if (w->isVisibleTo(&form))
                shown << w;
        }
        return shown;
    }

private slots:
    void init() { m_folder.reset(); }
    void cleanup() { ProgramFolder::unloadWindows(); }

    void portraitCoversNoControl_data()
    {
        QTest::addColumn<int>("portrait");
        for (int k = 0; k < authors::PortraitCount; ++k)
            QTest::newRow(qPrintable(authors::authorTable().at(k))) << k;
    }

    void portraitCoversNoControl()
    {
        QFETCH(int, portrait);
        FormB &form = load({ { "Творба", authors::authorTable().at(portrait), "" }, {} });
        form.Combo2->setCurrentIndex(1);
        emit form.Combo2->activated(1);
        QLabel *shown = form.P[std::size_t(portrait)];
        QVERIFY(shown->isVisibleTo(&form));

        const QList<QWidget *> controls = browseControls(form);
        QVERIFY(controls.contains(form.Combo1) && controls.contains(form.Combo2));
        for (QWidget *control : controls)
            QVERIFY2(!shown->geometry().intersects(control->geometry()), qPrintable(control->objectName()));

        // The whole picture shows, in its own proportions.
        const QSize picture = authors::portraitBox(portrait).picture;
        const QSize drawn = shown->pixmap().size();
        QVERIFY(shown->contentsRect().width() >= drawn.width()
            && shown->contentsRect().height() >= drawn.height());
        QVERIFY(
            qAbs(double(drawn.width()) / drawn.height() - double(picture.width()) / picture.height()) < 0.02);
        QVERIFY(drawn.width() >= picture.width() * 2 / 3);
    }

    void placementShrinksOnlyWhatCovers_data()
    {
        QTest::addColumn<QRect>("box");
        QTest::addColumn<QRect>("control");
        QTest::addColumn<QRect>("placed");
        const QRect box(100, 50, 100, 200);
        QTest::newRow("clear of the control") << box << QRect(0, 260, 300, 20) << box;
        QTest::newRow("control within the margin below")
            << box << QRect(0, 252, 300, 20) << QRect(101, 50, 99, 199);
        QTest::newRow("control reaching up into the box")
            << box << QRect(180, 200, 50, 20) << QRect(127, 50, 73, 147);
        QTest::newRow("control across the left half")
            << box << QRect(0, 100, 150, 20) << QRect(153, 50, 47, 94);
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
        QVERIFY(!result.intersects(control.adjusted(-3, -3, 3, 3)));
    }
};

QTEST_MAIN(TestCatalogueLook)
#include "tst_catalogue_look.moc"
