#pragma once

#include <QColor>
#include <QString>

// The type the book is set in.
struct ReadingType {
    QString fontName;
    double points = 0;
};

// What the other windows may ask of the reader, without knowing its widgets.
class ReaderCalls {
public:
    // Opens a catalogue work: the file at `path` (empty for a title that names no usable file),
    // with the work's reading-state record and its row key. On failure the reader shows why,
    // keeps the book it had, and false is returned.
    virtual bool openWork(const QString &path, const QString &record, qint64 rowId) = 0;
    // The pages are cut again from the top of the loaded text, in the type now set.
    virtual void startAgainFromFirstPage() = 0;
    // A text is loaded and no document is converting: a new type can lay it out again.
    virtual bool acceptsNewType() const = 0;
    virtual ReadingType readingType() const = 0;
    virtual void setReadingType(const ReadingType &type) = 0;
    // Justified lines and hyphenated words, or plain ragged lines, for the pages laid out next.
    virtual bool bookTypography() const = 0;
    virtual void setBookTypography(bool on) = 0;
    virtual QColor paneColour() const = 0;
    virtual void setPaneColour(const QColor &colour) = 0;
    // The reading-state record of what is on show now.
    virtual QString composeReadingState() const = 0;
    // The whole loaded text.
    virtual QString bookText() const = 0;
    // The pages show a text that could be added as a work.
    virtual bool showsText() const = 0;
    // Stops a take and the fast-forward: a new load or a new type starts again from page 1.
    virtual void stopTurning() = 0;

protected:
    ~ReaderCalls() = default;
};
