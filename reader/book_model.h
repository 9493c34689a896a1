#pragma once

#include "reader/page_measurer.h"
#include "reader/page_store.h"
#include "reader/reading_state.h"
#include "reader/rich_text_view.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>
#include <optional>

class ConversionStop;
class QThread;
struct TextFileError;

// The open book without its windows: the loaded text (`master`), the working view (a position in
// that text from which pages are cut off the front), the pages taken, the type and colours they are
// shown in, the spread on show, the page to come back to, and which load is the newest, with the
// catalogue row it belongs to.
// It offers the steps that the reader's timers and commands take, one at a time; it runs no timers
// and draws nothing, so its rules run without windows. Measuring pages needs a QGuiApplication.
class BookModel final : public QObject {
    Q_OBJECT
public:
    struct Spread {
        QString left;
        QString right;
        // The parts of the words each page cuts at its ends, for the panes' layout.
        SpanContext leftContext;
        SpanContext rightContext;
    };
    // What a turn forward asks of the reader.
    enum class ForwardTurn {
        Shown, // a stored spread is on show now
        TakeSpread, // the next spread must be taken from the working view
        Nothing, // the text has ended, or nothing is on show to turn
    };
    // The next step of the fast-forward to the page to come back to.
    enum class FastForward { Stop, TakeSpread, TakeLastSpread };

    explicit BookModel(QObject *parent = nullptr);
    ~BookModel() override;

    RichTextView &master() { return m_master; }
    const RichTextView &master() const { return m_master; }
    RichTextView &working() { return m_working; }
    const RichTextView &working() const { return m_working; }
    const PageStore &pages() const { return m_pages; }

    // Type for the pages, the measuring and the text views alike.
    const PaneFormat &format() const { return m_format; }
    void setType(const QString &fontName, double points);
    void setPaneSize(const QSize &pixels);
    void setBookTypography(bool on);
    QColor paneColour() const { return m_paneColour; }
    void setPaneColour(const QColor &colour) { m_paneColour = colour; }
    QColor deskColour() const { return m_deskColour; }

    // The working view starts again at the loaded text's beginning.
    void startFromFirstPage();
    // Page numbers start again from 1 at the working view's position.
    void renumberPages();
    // Selects in the working view the next page to take. A page whose text has not been read yet
    // waits for it, after waitingForText().
    void selectNextPage();
    // Take the selected page onto the left or the right of the spread; the left one selects the
    // next page for the right one.
    void takeLeftPage();
    void takeRightPage();
    ForwardTurn turnForward();
    // Back one spread; false, changing nothing, at the first spread.
    bool turnBack();
    const Spread &spread() const { return m_spread; }
    // A message of the program covers the pages; the pages taken stay for the next turn.
    void showMessage(const QString &message);
    // The pages show the book, not a message, and hold more than three characters: a text to add.
    bool showsText() const;
    // The right page's number to show now, which a closing remembers; nothing before any text has
    // loaded, when the numbers stay blank.
    std::optional<int> numberTheSpread();
    int numberedPage() const { return m_numberedPage; }

    // Whether closing on this spread asks to remember the page: a catalogue work with more than
    // a few characters on show.
    bool worthRemembering() const;
    // The record a closing stores: the page on show, or the first spread when the user declined.
    QString closingRecord(bool rememberPage) const;

    // The page to come back to; nothing when a record could not be read.
    std::optional<int> rememberedPage() const { return m_rememberedPage; }
    void setRememberedPage(std::optional<int> page) { m_rememberedPage = page; }
    FastForward fastForwardStep() const;

    // Takes a work's record: its type, colours and page to come back to. A record that cannot be
    // read is applied not at all, and no page is remembered.
    std::optional<ReadingState> applyReadingState(QStringView record);
    QString composeReadingState(int page) const;

    // Loads. Each new load supersedes the one in progress: a conversion still running is stopped,
    // and only the newest may show its text. The book loaded before stays until a text has loaded.
    // The waiting text covers the book until the load ends.
    void beginLoad(const QString &waitingText);
    // The text of the last load begun, also shown while a page waits for the rest of its file.
    const QString &waitingText() const { return m_waitingText; }
    std::optional<TextFileError> loadFile(const QString &path);
    // A catalogue work from its file, to be shown from its record; false when it cannot be read.
    bool loadWork(const QString &path, qint64 rowId);
    enum class FileKind { Text, Document };
    // Opens a file the user chose; ends in textLoaded() or loadFailed(). A plain-text file loads
    // at once; a document is turned into text on another thread, and is told only if no newer
    // load has begun by then.
    void openFile(const QString &path, FileKind kind);
    bool isConverting() const { return m_converting; }
    // Stops every conversion still running and waits for its thread.
    void endConversions();
    // The catalogue work on show, by its row key; -1 for a text opened from a file.
    qint64 catalogueWork() const { return m_catalogueWork; }

signals:
    void spreadChanged();
    // A file opened by the user has loaded: its pages start again from the top.
    void textLoaded();
    void loadFailed(const QString &message);
    // The next page needs text that is still being read from the file: the wait begins.
    void waitingForText();
    // The rest of the file showed the text to be in another encoding than its first part: the
    // pages cut so far no longer hold, and start again from the top.
    void textRedecided();

private:
    void convertDocument(const QString &path);
    // A text has loaded from a file: it is no catalogue work, and its pages start again from the
    // top in the type a file opens in.
    void startLoadedText();
    QString takePage(SpanContext &context);
    SpanContext pageContext(int number) const;
    QString pageText(int number) const;
    void showStoredSpread();
    void dropLoadInProgress();

    RichTextView m_master;
    RichTextView m_working;
    PageStore m_pages;
    PaneFormat m_format;
    PageMeasurer m_measurer;
    QColor m_paneColour;
    QColor m_deskColour;
    Spread m_spread;
    QString m_waitingText;
    bool m_pagesOnShow = false; // the spread shows pages of the book, not a message of the program
    bool m_textLoaded = false; // page numbers show only once a text has been loaded
    int m_numberedPage = 0;
    std::optional<int> m_rememberedPage;
    qint64 m_catalogueWork = -1;
    bool m_converting = false; // a document is being turned into text on another thread
    int m_load = 0; // counts the loads begun: only the newest may show its text
    std::shared_ptr<ConversionStop> m_conversionStop; // of the conversion for the newest load
    QList<QPointer<QThread>> m_conversionThreads; // conversions whose threads may still run
};
