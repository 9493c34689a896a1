#pragma once

#include <QString>
#include <algorithm>

// A loaded text as the pagination sees it: a length and windows cut from it.
// It does not say how the text is held: a caller may keep it compact and decode only the
// windows asked for. Positions and lengths count UTF-16 code units, as QString does.
class TextSource {
public:
    virtual ~TextSource() = default;

    // A text still arriving waits for its whole length: extent() tells what a page needs sooner.
    virtual qsizetype length() const = 0;
    // The text from `from`, at most `count` units, cut short at the end of the text.
    virtual QString window(qsizetype from, qsizetype count) const = 0;
    // `upTo`, or the length where the text ends sooner.
    virtual qsizetype extent(qsizetype upTo) const { return std::min(upTo, length()); }
    // Whether the text up to `upTo` is there already, so that nothing up to it waits.
    virtual bool hasArrived(qsizetype upTo) const
    {
        Q_UNUSED(upTo);
        return true;
    }
};

// A text held in a QString. It shares the string (implicit sharing), so wrapping a loaded text
// costs no copy; only the windows asked for are copied.
class StringTextSource final : public TextSource {
public:
    explicit StringTextSource(QString text = QString());

    qsizetype length() const override;
    QString window(qsizetype from, qsizetype count) const override;

    const QString &text() const { return m_text; }

private:
    QString m_text;
};
