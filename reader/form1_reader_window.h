#pragma once

#include "app/form_window.h"
#include "reader/book_layout.h"
#include "reader/page_measurer.h"
#include "reader/page_store.h"

#include <QPointer>
#include <QPushButton>
#include <array>
#include <memory>

class BarRuns;
class ConversionStop;
class DisplayPane;
class PictureBox;
class QThread;
class QTimer;
class RichTextView;
struct TextFileError;

// The reader: an open two-page book over the whole screen. It lays itself out from the screen
// size, cuts the loaded text into pages that exactly fill its two panes, two at a time and only
// when the reader turns past the last page cut, and turns forward and back on a click.
// It does not keep the catalogue: it reads and writes the catalogue window's boxes.
class Form1 final : public FormWindow {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    void Form_Load() override;   // Layout stage 1, then the catalogue and the restart check.
    void Form_Unload() override; // Unloads the other windows.

    void PokazvaiIzbor();  // "Show the choice": bring the catalogue window forward.
    void TakeNextSpread(); // Select the next page in the working view and start taking a spread.
    void naprede();        // "Forward": turn one spread on.
    void turnBack();       // Turn one spread back.
    // Remembers the page to come back to; above page 2 the fast-forward runs to its spread.
    void startFastForward(int page);

    void ApplyReadingState(); // Applies the record in text1: type, colours, the page to come back to.
    QString composeReadingState() const; // The record of what is on show now.
    // Stops a take and the fast-forward: a new load or a new type starts again from page 1.
    void stopTurning();
    // A new text is about to be loaded: stops the turning and shows the waiting text. The book
    // loaded before stays, with its pages and counters, until the new text has loaded.
    void beginLoad(const QString &waitingText);
    // The catalogue work now on show, by its row key; -1 for a text opened from a file.
    void setCatalogueWork(qint64 rowId) { m_catalogueWork = rowId; }
    qint64 catalogueWork() const { return m_catalogueWork; }
    QColor deskColour() const { return m_deskColour; }

    void B1_Click(); // Show the catalogue.
    void B2_Click(); // Open a plain-text file.
    void B3_Click(); // Open a word-processor document.
    bool isConverting() const { return m_converting; }
    void B4_Click(); // Show the settings window.
    void B6_Click(); // Close the program.
    void B7_Click(); // Hide the reader; the taskbar window stands in for it.

    void Timer_Timer();     // Layout stage 2: the frame pieces, then show the book.
    void TimerN_Timer();    // Takes the left page of a spread.
    void Timer1_Timer();    // Takes the right page and shows the page numbers.
    void TimerSTR_Timer();  // Fast-forward to the remembered page, one spread a second.
    void TimerRevo_Timer(); // Restart through the relauncher.

    // Shows a failure to open a text: its message on the left page, the right page empty. The
    // book loaded before stays, and a turn shows its stored pages again.
    void showOpenFailure(const QString &message);
    // The pages show the book, not a message, and hold more than three characters: a text to add.
    bool showsText() const;
    // Font name and size for the panes and the working view alike.
    void setReadingFont(const QString &name, double points);
    const BookLayout &layout() const { return m_layout; }
    const PageStore &pages() const { return m_pages; }
    bool isTurning() const; // a take or the fast-forward runs

    QPushButton *S2; // Number of the right page.
    QPushButton *S1; // Number of the left page.
    PictureBox *Prava; // Top-bar segment that holds B1 to B4.
    PictureBox *B4; // Settings.
    PictureBox *B3; // Open a word-processor document.
    PictureBox *B2; // Open a plain-text file.
    PictureBox *B1; // Show the catalogue.
    PictureBox *DS; // Foot of the spine bar.
    PictureBox *GS; // Spine bar.
    PictureBox *DD; // Bottom bar to the bottom-right corner.
    PictureBox *GD; // Top bar to the top-right corner; holds B7 and B6.
    PictureBox *B7; // Hide the reader.
    PictureBox *B6; // Close the program.
    PictureBox *GL; // Top bar from the top-left corner.
    PictureBox *DL; // Bottom bar from the bottom-left corner.
    PictureBox *D;  // Right vertical bar.
    PictureBox *L;  // Left vertical bar.
    RichTextView *text1; // Receives a work's reading state.
    DisplayPane *l1;     // Right page; a click turns forward.
    RichTextView *R1;    // Working view: the text not yet cut into pages.
    DisplayPane *l2;     // Left page; a click turns back.
    RichTextView *R0;    // Master copy of the loaded text.
    RichTextView *str;   // The remembered page, for the fast-forward.
    RichTextView *text2; // Reading-state fields.
    RichTextView *Col1;
    RichTextView *siz1;
    RichTextView *fo1;

    QTimer *Timer;     // 100 ms, on at creation: layout stage 2, once per load.
    QTimer *TimerRevo; // 500 ms, off: restart through the relauncher.
    QTimer *TimerN;    // 100 ms, off: takes the left page of a spread.
    QTimer *Timer1;    // 100 ms, off: takes the right page.
    QTimer *TimerSTR;  // 1000 ms, off: fast-forward to the remembered page.

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeBarRuns();
    void createControls();
    void connectHandlers();
    void placeStageOne();
    void placeFrame();
    void stackControls();
    void showNumbers();
    void showSpread(int rightPage);
    QString pageText(int number) const;
    void takePageInto(DisplayPane *pane);
    void resetPages();
    bool reloadRequested() const;

    BookLayout m_layout;
    BarRuns *m_barRuns; // the bars along their whole runs, beneath the pieces
    PageStore m_pages;
    PageMeasurer m_measurer;
    bool m_textLoaded = false; // page numbers show only once a text has been loaded
    bool m_pagesOnShow = false; // the panes show pages of the book, not a message of the program
    qint64 m_catalogueWork = -1;
    QColor m_deskColour;
    void closeSequence();
    void showLoadedText();
    // Hides the catalogue and asks for a file; empty when cancelled.
    QString chooseFileToOpen(const QString &filter);
    // Supersedes the load in progress: a conversion still running is stopped and its text dropped.
    void dropLoadInProgress();
    // Stops every conversion still running and waits for its thread.
    void endConversions();
    bool m_converting = false; // a document is being turned into text on another thread
    int m_load = 0; // counts the loads begun: only the newest may show its text
    std::shared_ptr<ConversionStop> m_conversionStop; // of the conversion for the newest load
    QList<QPointer<QThread>> m_conversionThreads; // conversions whose threads may still run
};
