/*
 * Cuts clipped windows from a string held whole.
 */
#include "reader/text_source.h"

#include <utility>

StringTextSource::StringTextSource(QString text)
    : m_text(std::move(text))
{
}

qsizetype StringTextSource::length() const { return m_text.size(); }

QString StringTextSource::window(qsizetype from, qsizetype count) const
{
    // Without this, mid() would take a count of -1 as everything after `from`.
    if (from < 0 || count <= 0 || from >= m_text.size())
        return QString();
    return m_text.mid(from, count);
}
