#pragma once

#include "app/catalogue_calls.h"
#include "app/form_window.h"
#include "catalogue/catalogue_editing.h"
#include "catalogue/catalogue_lists.h"
#include "catalogue/catalogue_store.h"

#include <QPixmap>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;

// The catalogue window: it owns the catalogue file and its one cursor, whose current row is
// the program's current record, shows that record in three boxes, lists the works and the
// authors, shows the chosen author's portrait, and adds and deletes works.
// It does not read or lay out any work's text: the reader window does that. Nor does it decide
// what a save, an addition or a delete may write: CatalogueEditing does, and the window asks the
// user's consent and shows the outcome.
class FormB final : public FormWindow, public CatalogueCalls {
    Q_OBJECT
public:
    explicit FormB(QWidget *parent = nullptr);
    ~FormB() override;

    void Form_Load() override;
    void Form_Unload() override;

    void Pokazi(); // "Show": copy the current row into the boxes.
    void Zapishi(); // "Save": copy the boxes into the current row; never in add mode.
    void NovZapis(); // "New record": append a blank row and make it current.
    void Napred() override; // "Forward": save the boxes, then step to the next row; never in add mode.

    void Spisak(); // "List": rebuild the works, authors and author-picker lists.
    void SpisakAv(); // "List by author": the works of the author picked in Combo2.
    void Tarsene(); // "Search": make the row of the work named in Combo1 current.
    void skriKartini(); // "Hide the pictures": hide every portrait.

    void B_Napred_Click(); // Jump to the blank last row, dropping edits in the boxes.
    void Nazad_Click(); // "Back": save the shown row (never in add mode), step one row back.
    void Command2_Click(); // Hide the window; it stays loaded.
    void Combo1_Click(int index); // A work picked in the works list: the entry's row is opened.
    void Combo1_Change(); // The works list's text changed: show the picked author's portrait.
    void Combo2_Click(); // An author picked in the authors list.
    void Combo3_Click(); // Open or close the author picker.
    void List1_Click(); // An author picked in the author picker, by mouse or by Enter.
    void TxtNumber_Click();
    void TxtName_Change();
    void Command3_Click(); // Enter add mode.
    void Command4_Click(); // Leave add mode without adding.
    void Dobavi_Click(); // "Add": store the reader's text as a new work.
    void Iztrii_Click(); // "Delete" the current work.

    // Writes a reading state into the row with this key, whatever its other fields hold, and
    // into the boxes too when they show that row.
    void storeReadingState(qint64 rowId, const QString &record) override;
    bool showsRecord() const override;
    bool holdsWork(qint64 rowId) const override;
    bool reloadRequested() const override;
    void clearReloadMark() override;

    // Browse mode buttons: delete always, add only when the reader shows a text; in add mode
    // nothing changes.
    void showBrowseButtons(bool textToAdd) override;

    CatalogueStore *store() const { return m_store.get(); }
    QString WorkPath; // The file of the work last opened, added or deleted.
    bool AuthorListOpen = false; // Whether the author picker is open.

    QLineEdit *TxtName; // Title of the current record.
    QLineEdit *TxtNumber; // Author of the current record.
    QLineEdit *TxtAvtor; // Reading state of the current record; never shown.
    QLabel *Label1; // Caption of the title box.
    QLabel *Label2; // Caption of the author box.
    QLabel *Label4; // Its caption is the reload mark, "Nov" while a reload waits for the reader.
    QComboBox *Combo1; // Works list; picking an entry opens the work.
    QComboBox *Combo2; // Authors list.
    QListWidget *List1; // Author picker under the author box.
    QPushButton *Combo3; // Opens and closes the author picker.
    QToolButton *Command3; // "Добавяне": enter add mode.
    QToolButton *Dobavi; // "Потвърди": confirm the addition.
    QPushButton *Command4; // "Отказ": leave add mode.
    QToolButton *Iztrii; // "Изтриване": delete the current work.
    QToolButton *Nazad; // Previous record.
    QToolButton *B_Napred; // Last (blank) record.
    QToolButton *Command2; // Hides the window.
    std::array<QLabel *, 24> P; // Author portraits P0..P23.

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void placeControls();
    void fitCaptions();
    void placePortraits();
    void connectHandlers();
    void setTabOrder();
    void focusAfterAction();

    bool inAddMode() const;
    void showMode();
    CatalogueEntry boxes() const;
    bool openCatalogue();
    void ensureBlankLastRow();
    bool needsBlankLastRow() const;
    bool appendBlankRow();
    void addBlankLastRowAtStart();
    void fillLists(const CatalogueListing &listing);
    void fillWorks(const WorksListing &works);
    void resetListTexts();
    void setWorksText(const QString &text);
    void returnTo(int row);
    void reportWriteFailure();
    void warn(const QString &text);

    std::unique_ptr<CatalogueStore> m_store;
    std::unique_ptr<CatalogueEditing> m_editing; // over m_store, and only while it is open
    QVector<int> m_authorStarts; // First row (from 1) of each author run in Combo2, from entry 1 on.
    qint64 m_rowBeforeAddition = -1; // key of the row that add mode left, to come back to
    QPixmap m_frame;
};
