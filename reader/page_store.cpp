/*
 * Records each page by its end alone, a page starting where the one before it ends (page 1 at the
 * base), and moves the current page over these records two at a time.
 */
#include "reader/page_store.h"

void PageStore::reset(qsizetype base)
{
    m_base = base;
    m_ends.clear();
    m_currentPage = 0;
}

int PageStore::take(qsizetype length)
{
    Q_ASSERT(length >= 0);
    m_ends.append(takenEnd() + length);
    m_currentPage = TakenCount();
    return m_currentPage;
}

PageStore::Page PageStore::page(int number) const
{
    Q_ASSERT(number >= 1 && number <= TakenCount());
    const qsizetype start = number == 1 ? m_base : m_ends.at(number - 2);
    return Page { start, m_ends.at(number - 1) - start };
}

bool PageStore::isEmptyPage(int number) const
{
    return number < 1 || number > TakenCount() || page(number).length == 0;
}

PageStore::ForwardTurn PageStore::turnForward()
{
    if (isEmptyPage(m_currentPage))
        return ForwardTurn::AtEnd;
    // Both pages of the next spread must be stored: from page 2 this needs 4 taken.
    if (m_currentPage + 2 <= TakenCount()) {
        m_currentPage += 2;
        return ForwardTurn::FromStore;
    }
    return ForwardTurn::TakeSpread;
}

bool PageStore::turnBack()
{
    if (m_currentPage <= 2)
        return false;
    m_currentPage -= 2;
    return true;
}
