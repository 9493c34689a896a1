#include "catalogue/catalogue_editing.h"

#include "app/system_reason.h"
#include "catalogue/work_path.h"

#include <QFile>
#include <QFileInfo>

CatalogueEditing::CatalogueEditing(CatalogueStore &store, QString programFolder)
    : m_store(store)
    , m_programFolder(std::move(programFolder))
{
}

void CatalogueEditing::beginAddition()
{
    m_mode = Mode::Add;
    m_store.MoveLast();
}

CatalogueEditing::SaveResult CatalogueEditing::saveBoxes(const CatalogueEntry &boxes)
{
    if (m_mode == Mode::Add)
        return SaveResult::SkippedInAddMode;
    return storeInCurrentRow(boxes) ? SaveResult::Saved : SaveResult::Refused;
}

bool CatalogueEditing::storeInCurrentRow(const CatalogueEntry &boxes)
{
    m_store.Edit();
    m_store.setField(CatalogueField::Name, boxes.Name);
    m_store.setField(CatalogueField::Number, boxes.Number);
    m_store.setField(CatalogueField::Avtor, boxes.Avtor);
    return m_store.Update();
}

bool CatalogueEditing::anotherRowHasTitle(const QString &title) const
{
    const int current = m_store.position();
    for (int i = 0; i < m_store.rowCount(); ++i) {
        if (i != current && m_store.row(i).Name == title)
            return true;
    }
    return false;
}

CatalogueEditing::AdditionCheck CatalogueEditing::checkAddition(const CatalogueEntry &boxes) const
{
    if (boxes.Name.isEmpty())
        return AdditionCheck::NoTitle;
    if (!titleFitsAFileName(boxes.Name))
        return AdditionCheck::TitleTooLong;
    if (!isUsableTitle(boxes.Name))
        return AdditionCheck::UnusableTitle;
    if (boxes.Number.isEmpty())
        return AdditionCheck::NoAuthor;
    // Asked again when the addition is confirmed, so a link put there after the question is refused too.
    if (const auto path = workPath(m_programFolder, boxes.Name); path && !mayWriteWorkFile(*path))
        return AdditionCheck::FileNotRegular;
    // A row corrected in add mode keeps its own file: only another row's file is replaced.
    if (anotherRowHasTitle(boxes.Name))
        return AdditionCheck::ReplacesAnotherWorksFile;
    return AdditionCheck::Ready;
}

CatalogueEditing::AdditionResult CatalogueEditing::confirmAddition(
    const CatalogueEntry &boxes, QStringView text)
{
    using Outcome = AdditionResult::Outcome;
    const AdditionCheck check = checkAddition(boxes);
    if (m_mode != Mode::Add
        || (check != AdditionCheck::Ready && check != AdditionCheck::ReplacesAnotherWorksFile))
        return { Outcome::Refused, {}, {} };
    const QString path = *workPath(m_programFolder, boxes.Name);
    // A catalogue that takes no row gets no file either: a shared file would stay replaced.
    if (m_store.isReadOnly())
        return { Outcome::RowRefused, path, {} };
    const bool newFile = !QFileInfo::exists(path);
    if (auto error = saveRtfFile(path, text))
        return { Outcome::FileNotWritten, path, std::move(error) };
    if (!storeInCurrentRow(boxes)) {
        // A file that another row already used stays replaced; a new one would belong to no row.
        if (newFile)
            QFile::remove(path);
        return { Outcome::RowRefused, path, {} };
    }
    m_mode = Mode::Browse;
    return { Outcome::Added, path, {} };
}

std::optional<QString> CatalogueEditing::workToDelete() const
{
    if (m_mode == Mode::Add)
        return std::nullopt;
    const QString title = m_store.field(CatalogueField::Name);
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

CatalogueEditing::DeletionResult CatalogueEditing::deleteCurrentWork()
{
    using Outcome = DeletionResult::Outcome;
    const auto title = workToDelete();
    if (!title)
        return { Outcome::NothingToDelete, {}, {}, {} };
    // Decided before the row goes, while the row is still there to be told apart from the others.
    const auto path = workPath(m_programFolder, *title);
    const bool fileGoes = path && !anotherRowHasTitle(*title);
    if (!m_store.Delete())
        return { Outcome::RowRefused, *title, {}, m_store.lastError() };
    if (!fileGoes)
        return { Outcome::Deleted, *title, {}, {} };
    QFile file(*path);
    // A link is a file of the folder too: it goes as a name, and what it points to stays.
    const QFileInfo info(*path);
    if ((info.exists() || info.isSymLink()) && !file.remove())
        return { Outcome::FileNotRemoved, *title, *path, systemReasonFromText(file.errorString()) };
    return { Outcome::Deleted, *title, *path, {} };
}
