#pragma once

#include "app/form_window.h"
#include "app/reader_calls.h"
#include "reader/book_layout.h"
#include "reader/book_model.h"
#include "reader/reader_controls.h"
#include "reader/rich_text_view.h"

// The reader: an open two-page book over the whole screen. It lays itself out from the screen
// size and shows the book model: its timers and clicks take the model's steps, two pages at a
// time and only when the reader turns past the last page cut, and turn forward and back.
// It does not keep the catalogue, nor read another window's boxes: the windows call each other.
class Form1 final : public FormWindow, public ReaderCalls, public ReaderControls {
    Q_OBJECT
public:
    explicit Form1(QWidget *parent = nullptr);

    // Layout stage 1 in the user's kept typography, then the catalogue and the restart check.
    void Form_Load() override;
    void Form_Unload() override; // Unloads the other windows.

    // What the other windows ask of the reader.
    bool openWork(const QString &path, const QString &record, qint64 rowId) override;
    void startAgainFromFirstPage() override;
    bool acceptsNewType() const override { return R0->length() > 0 && !m_book.isConverting(); }
    ReadingType readingType() const override
    {
        return { m_book.format().fontFamily, m_book.format().fontPointSize };
    }
    void setReadingType(const ReadingType &type) override;
    bool bookTypography() const override { return m_book.format().bookTypography; }
    void setBookTypography(bool on) override;
    QColor paneColour() const override { return m_book.paneColour(); }
    void setPaneColour(const QColor &colour) override;
    QString composeReadingState() const override { return m_book.composeReadingState(m_book.numberedPage()); }
    QString bookText() const override { return R0->text(); }
    bool showsText() const override { return m_book.showsText(); }
    void stopTurning() override; // Stops a take and the fast-forward.

    void PokazvaiIzbor(); // "Show the choice": bring the catalogue window forward.
    void TakeNextSpread(); // Select the next page in the working view and start taking a spread.
    void naprede(); // "Forward": turn one spread on.
    void turnBack(); // Turn one spread back.
    // Remembers the page to come back to; above page 2 the fast-forward runs to its spread.
    void startFastForward(int page);
    void ApplyReadingState(); // Applies the record in text1: type, colours, the page to come back to.
    // Shows a failure to open a text on the left page; a turn shows the book's pages again.
    void showOpenFailure(const QString &message);

    const BookModel &book() const { return m_book; }
    const BookLayout &layout() const { return m_layout; }

    void B1_Click() { PokazvaiIzbor(); } // Show the catalogue.
    void B2_Click() { openFile(QStringLiteral("Tеxt Files (*.txt)"), BookModel::FileKind::Text); }
    void B3_Click() { openFile(QStringLiteral("All Files (*.doc)"), BookModel::FileKind::Document); }
    void B4_Click(); // Show the settings window.
    void B6_Click(); // Close the program: unloading the reader unloads every window.
    void B7_Click(); // Hide the reader; the taskbar window stands in for it.

    void Timer_Timer(); // Layout stage 2: the frame pieces, then show the book.
    void TimerN_Timer(); // Takes the left page of a spread.
    void Timer1_Timer(); // Takes the right page and shows the page numbers.
    void TimerSTR_Timer(); // Fast-forward to the remembered page, one spread a second.
    void TimerRevo_Timer(); // Restart through the relauncher.

    RichTextView *R1; // Working view: the text not yet cut into pages (the book model's).
    RichTextView *R0; // Master copy of the loaded text (the book model's).

    // Under a window manager the book shows in the full-screen state, whatever state the manager
    // left it in when it was last hidden.
    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showLoadedText();
    // A new text is about to be loaded: stops the turning and shows the waiting text. The book
    // loaded before stays, with its pages and counters, until the new text has loaded.
    void beginLoad(const QString &waitingText);
    // Puts the whole reader on the screen at once, before a step that runs no event loop.
    void paintNow();
    void showWaitingForText();
    // The text was indexed anew in another encoding: its pages are cut again.
    void showRedecidedText();
    // Hides the catalogue, asks for a file and opens it; a cancel keeps the book as it was.
    void openFile(const QString &filter, BookModel::FileKind kind);
    void closeSequence();

    BookModel m_book;
    BookLayout m_layout;
};
