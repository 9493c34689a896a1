#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class BookText;
class PageMeasurer;
class TextSource;
struct TextFileError;

// A text view that is not on screen: the reader's master copy R0, its working view R1 and its
// hidden fields hold their text here. The text is shared, never copied: R0 and R1 hold one
// loaded text, and R1 is a position in it, from which pages are cut off the front.
// It keeps the font, size and colour that the reader gives it, so that the working
// view measures pages with the same type as the panes that show them. It draws nothing.
class RichTextView final : public QObject {
    Q_OBJECT
public:
    explicit RichTextView(QObject *parent = nullptr);
    ~RichTextView() override;

    // The whole content as plain text; writing replaces everything.
    QString text() const;
    void setText(const QString &text);
    void clear();
    qsizetype length() const;
    // Shares the content of another view: R0's loaded text goes into R1 without a copy.
    void shareContent(const RichTextView &other);

    // The caret is where the selection begins; selecting one page runs from the caret to
    // the end of what a pane of the measurer's format shows in full.
    qsizetype caret() const { return m_caret; }
    qsizetype selectionLength() const { return m_selection; }
    // Empty text deletes the selection and leaves the caret where it began.
    void setSelectedText(const QString &text);
    void selectOnePage(PageMeasurer &measurer);
    const TextSource &content() const { return *m_content; }

    // Position of the first `what` at or after `start`, counted from 0, or -1.
    qsizetype find(const QString &what, qsizetype start = 0) const;

    // Rich Text Format, UTF-8 or Windows-1251, as the file's bytes tell. On failure the
    // content is left as it was and the reason is returned.
    std::optional<TextFileError> loadFromFile(const QString &path);
    // Always Rich Text Format; loadFromFile() reads it back unchanged.
    std::optional<TextFileError> saveToFile(const QString &path) const;

    QString fontName() const { return m_fontName; }
    void setFontName(const QString &name) { m_fontName = name; }
    double fontSize() const { return m_fontSize; }
    void setFontSize(double points) { m_fontSize = points; }
    QColor backColour() const { return m_backColour; }
    void setBackColour(const QColor &colour) { m_backColour = colour; }

signals:
    void changed();
    // The rest of a loaded file showed its first part to be in another encoding: the content
    // was indexed anew, and what was cut from it before no longer holds.
    void contentRedecided();

private:
    void replaceContent(std::shared_ptr<const TextSource> content);

    std::shared_ptr<const TextSource> m_content;
    int m_contentVersion = 0; // counts the contents replaced
    qsizetype m_caret = 0;
    qsizetype m_selection = 0;
    QString m_fontName = QStringLiteral("Arial");
    double m_fontSize = 14.25;
    QColor m_backColour = Qt::white;
};
