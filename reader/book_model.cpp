#include "reader/book_model.h"

#include "reader/document_converter.h"
#include "reader/text_file.h"
#include "reader/text_source.h"

#include <QThread>

BookModel::BookModel(QObject *parent)
    : QObject(parent)
    , m_paneColour(255, 224, 192)
    , m_deskColour(255, 192, 128)
{
    connect(&m_master, &RichTextView::contentRedecided, this, &BookModel::textRedecided);
}

BookModel::~BookModel() { endConversions(); }

void BookModel::setType(const QString &fontName, double points)
{
    for (RichTextView *view : { &m_master, &m_working }) {
        view->setFontName(fontName);
        view->setFontSize(points);
    }
    m_format.fontFamily = fontName;
    m_format.fontPointSize = points;
    m_measurer.setFormat(m_format);
}

void BookModel::setPaneSize(const QSize &pixels)
{
    m_format.paneSize = pixels;
    m_measurer.setFormat(m_format);
}

void BookModel::setBookTypography(bool on)
{
    m_format.bookTypography = on;
    m_measurer.setFormat(m_format);
}

void BookModel::startFromFirstPage() { m_working.shareContent(m_master); }

void BookModel::renumberPages() { m_pages.reset(m_working.caret()); }

void BookModel::selectNextPage()
{
    // Far more than any page holds: a page inside it never waits for the rest of the file.
    constexpr qsizetype AheadOfAPage = qsizetype(1) << 18;
    if (!m_working.content().hasArrived(m_working.caret() + AheadOfAPage))
        emit waitingForText();
    m_working.selectOnePage(m_measurer);
}

QString BookModel::pageText(int number) const
{
    const PageStore::Page page = m_pages.page(number);
    return m_working.content().window(page.start, page.length);
}

SpanContext BookModel::pageContext(int number) const
{
    const PageStore::Page page = m_pages.page(number);
    return spanContext(m_working.content(), page.start, page.length);
}

QString BookModel::takePage(SpanContext &context)
{
    const int number = m_pages.take(m_working.selectionLength());
    context = pageContext(number);
    const QString text = pageText(number);
    m_pagesOnShow = true;
    m_working.setSelectedText(QString());
    return text;
}

void BookModel::takeLeftPage()
{
    m_spread.left = takePage(m_spread.leftContext);
    selectNextPage();
    emit spreadChanged();
}

void BookModel::takeRightPage()
{
    m_spread.right = takePage(m_spread.rightContext);
    m_textLoaded = true;
    emit spreadChanged();
}

void BookModel::showStoredSpread()
{
    const int left = m_pages.CurrentPage() - 1;
    const int right = m_pages.CurrentPage();
    m_spread = { pageText(left), pageText(right), pageContext(left), pageContext(right) };
    m_pagesOnShow = true;
    emit spreadChanged();
}

BookModel::ForwardTurn BookModel::turnForward()
{
    if (!m_pagesOnShow && !m_converting && m_pages.CurrentPage() > 0) {
        // A failed open covers the book with its message: the right page brings the spread back.
        showStoredSpread();
        return ForwardTurn::Shown;
    }
    if (m_spread.right.isEmpty())
        return ForwardTurn::Nothing;
    // The counters were reset under a text on show: go on from the working view.
    if (m_pages.CurrentPage() == 0)
        return ForwardTurn::TakeSpread;
    switch (m_pages.turnForward()) {
    case PageStore::ForwardTurn::FromStore: showStoredSpread(); return ForwardTurn::Shown;
    case PageStore::ForwardTurn::TakeSpread: return ForwardTurn::TakeSpread;
    case PageStore::ForwardTurn::AtEnd: break;
    }
    return ForwardTurn::Nothing;
}

bool BookModel::turnBack()
{
    if (!m_pages.turnBack())
        return false;
    showStoredSpread();
    return true;
}

void BookModel::showMessage(const QString &message)
{
    m_pagesOnShow = false;
    m_spread = { message, QString(), SpanContext(), SpanContext() };
    emit spreadChanged();
}

bool BookModel::showsText() const
{
    // The program's own messages on the pages are no text to add.
    return m_pagesOnShow && m_spread.left.size() + m_spread.right.size() > 3;
}

void BookModel::startLoadedText()
{
    // Closing must not write into the catalogue work shown before.
    m_catalogueWork = -1;
    startFromFirstPage();
    renumberPages();
    setType(QStringLiteral("Arial"), 14);
}

bool BookModel::worthRemembering() const
{
    return m_spread.left.size() + m_spread.right.size() > 10 && m_catalogueWork >= 0;
}

QString BookModel::closingRecord(bool rememberPage) const
{
    return composeReadingState(rememberPage ? m_numberedPage : 2);
}

std::optional<int> BookModel::numberTheSpread()
{
    if (!m_textLoaded)
        return std::nullopt;
    m_numberedPage = m_pages.CurrentPage();
    return m_numberedPage;
}

BookModel::FastForward BookModel::fastForwardStep() const
{
    const int current = m_pages.CurrentPage();
    // Stop once the spread holding the remembered page is on show, or the text has ended.
    if (!m_rememberedPage || current >= *m_rememberedPage || m_spread.right.isEmpty())
        return FastForward::Stop;
    return current + 2 >= *m_rememberedPage ? FastForward::TakeLastSpread : FastForward::TakeSpread;
}

std::optional<ReadingState> BookModel::applyReadingState(QStringView record)
{
    const auto state = parseReadingState(record);
    m_rememberedPage.reset();
    if (!state)
        return std::nullopt;
    setType(state->fontName, state->fontSize);
    m_paneColour = colourFromRecord(state->paneColour);
    m_deskColour = colourFromRecord(state->windowColour);
    m_master.setBackColour(m_paneColour);
    m_working.setBackColour(m_paneColour);
    m_rememberedPage = state->page;
    return state;
}

QString BookModel::composeReadingState(int page) const
{
    ReadingState state;
    state.page = page;
    state.fontName = m_format.fontFamily;
    state.fontSize = m_format.fontPointSize;
    state.paneColour = colourToRecord(m_paneColour);
    state.windowColour = colourToRecord(m_deskColour);
    return ::composeReadingState(state, QLocale());
}

void BookModel::dropLoadInProgress()
{
    ++m_load;
    // A conversion still running for a superseded load is ended with all it started.
    if (m_conversionStop)
        m_conversionStop->request();
    m_conversionStop.reset();
    m_converting = false;
}

void BookModel::beginLoad(const QString &waitingText)
{
    dropLoadInProgress();
    m_waitingText = waitingText;
    // The book stays loaded under the waiting text: if this load fails, its pages are still there.
    showMessage(waitingText);
}

std::optional<TextFileError> BookModel::loadFile(const QString &path) { return m_master.loadFromFile(path); }

bool BookModel::loadWork(const QString &path, qint64 rowId)
{
    // A title that is no safe file name is never opened: it reads as a missing file.
    if (path.isEmpty() || loadFile(path))
        return false;
    m_catalogueWork = rowId;
    return true;
}

void BookModel::openFile(const QString &path, FileKind kind)
{
    if (kind == FileKind::Document) {
        convertDocument(path);
    } else if (const auto error = loadFile(path)) {
        emit loadFailed(error->message());
    } else {
        startLoadedText();
        emit textLoaded();
    }
}

void BookModel::convertDocument(const QString &path)
{
    // The converter may take seconds: it runs on its own thread while the book keeps painting.
    m_converting = true;
    const int load = m_load;
    auto stop = std::make_shared<ConversionStop>();
    m_conversionStop = stop;
    auto result = std::make_shared<ConvertedDocument>();
    QThread *thread = QThread::create([path, result, stop] {
        *result = ::convertDocument(
            path, ConverterPrograms::installed(), documentconverter::DefaultTimeoutMs, stop.get());
    });
    connect(thread, &QThread::finished, this, [this, load, result] {
        // A load begun since has superseded this one: the newest load wins.
        if (load != m_load)
            return;
        m_converting = false;
        m_conversionStop.reset();
        if (result->error) {
            emit loadFailed(result->error->message());
            return;
        }
        m_master.setText(result->text);
        startLoadedText();
        emit textLoaded();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_conversionThreads.removeIf([](const QPointer<QThread> &running) { return running.isNull(); });
    m_conversionThreads.append(thread);
    thread->start();
}

void BookModel::endConversions()
{
    dropLoadInProgress();
    for (const QPointer<QThread> &thread : std::as_const(m_conversionThreads)) {
        if (thread)
            thread->wait();
    }
    m_conversionThreads.clear();
}
