#include "reader/rich_text_view.h"

#include "reader/page_measurer.h"
#include "reader/text_file.h"
#include "reader/text_source.h"

#include <QCoreApplication>
#include <QPointer>

namespace {

// A loaded book as the page measurer reads it.
class BookTextSource final : public TextSource {
public:
    explicit BookTextSource(BookText text)
        : m_text(std::move(text))
    {
    }
    qsizetype length() const override { return m_text.length(); }
    QString window(qsizetype from, qsizetype count) const override { return m_text.mid(from, count); }
    qsizetype extent(qsizetype upTo) const override { return m_text.extent(upTo); }
    bool hasArrived(qsizetype upTo) const override { return m_text.hasArrived(upTo); }

private:
    BookText m_text;
};

} // namespace

RichTextView::RichTextView(QObject *parent)
    : QObject(parent)
    , m_content(std::make_shared<StringTextSource>())
{
}

RichTextView::~RichTextView() = default;

void RichTextView::replaceContent(std::shared_ptr<const TextSource> content)
{
    ++m_contentVersion;
    m_content = std::move(content);
    m_caret = 0;
    m_selection = 0;
    emit changed();
}

QString RichTextView::text() const { return m_content->window(m_caret, m_content->length() - m_caret); }

void RichTextView::setText(const QString &text) { replaceContent(std::make_shared<StringTextSource>(text)); }

void RichTextView::clear() { setText(QString()); }

qsizetype RichTextView::length() const { return m_content->length() - m_caret; }

void RichTextView::shareContent(const RichTextView &other)
{
    m_content = other.m_content;
    m_caret = other.m_caret;
    m_selection = 0;
    emit changed();
}

void RichTextView::setSelectedText(const QString &text)
{
    if (text.isEmpty()) {
        // Cutting a page off the front only moves the start: the text itself stays shared.
        m_caret += m_selection;
        m_selection = 0;
        emit changed();
        return;
    }
    const QString all = m_content->window(m_caret, m_content->length() - m_caret);
    const qsizetype selection = m_selection;
    replaceContent(std::make_shared<StringTextSource>(text + all.mid(selection)));
}

void RichTextView::selectOnePage(PageMeasurer &measurer)
{
    m_selection = measurer.pageLength(*m_content, m_caret);
}

qsizetype RichTextView::find(const QString &what, qsizetype start) const
{
    return text().indexOf(what, start);
}

std::optional<TextFileError> RichTextView::loadFromFile(const QString &path)
{
    // The rest of the file arrives on another thread; what it tells of the text is told here, on
    // this one, while this view still holds that text.
    const int version = m_contentVersion + 1;
    auto redecided = [view = QPointer<RichTextView>(this), version] {
        // The view is looked at on its own thread only: the application outlives it there.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [view, version] {
                if (view && view->m_contentVersion == version)
                    emit view->contentRedecided();
            },
            Qt::QueuedConnection);
    };
    LoadedBook loaded = loadBookText(path, redecided);
    if (loaded.error)
        return loaded.error;
    replaceContent(std::make_shared<BookTextSource>(std::move(loaded.text)));
    return std::nullopt;
}

std::optional<TextFileError> RichTextView::saveToFile(const QString &path) const
{
    return saveRtfFile(path, text());
}
