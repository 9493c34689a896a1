#pragma once

#include "catalogue/catalogue_store.h"
#include "reader/text_file.h"

#include <QString>
#include <QStringView>
#include <optional>

// The rules for changing the catalogue, over its store and the works' files in the program
// folder. It keeps the mode: in browse mode the shown row may be saved and deleted; add mode
// starts on the blank last row, and what is typed there reaches the table only through a
// confirmed addition. A work's file is named by its title, so only a title that is one safe file
// name is ever added or has its file deleted; adding under a title that another row uses replaces
// the file they share, but nothing is written through a symbolic link or over anything other than a
// regular file; deleting a row takes its file only when no other row names it. Each
// change writes the file and the row in the order that leaves the catalogue and the folder
// consistent after a failure, and says what failed with the system's reason.
// It does not show or ask anything: the catalogue window turns each result into a message or a
// question, and asks before it calls a change the user must confirm.
class CatalogueEditing {
public:
    enum class Mode { Browse, Add };

    CatalogueEditing(CatalogueStore &store, QString programFolder);

    Mode mode() const { return m_mode; }
    // Add mode starts on the blank last row, where a new work goes.
    void beginAddition();
    // Back to browse mode without writing anything.
    void cancelAddition() { m_mode = Mode::Browse; }

    enum class SaveResult { Saved, SkippedInAddMode, Refused };
    // Stores the boxes into the current row; in add mode nothing is stored. Refused means the
    // catalogue file refused the write: the store's lastError() says why.
    SaveResult saveBoxes(const CatalogueEntry &boxes);

    // What a confirmed addition of these boxes would do, in the order the user hears of it.
    enum class AdditionCheck {
        NoTitle, // nothing to add
        TitleTooLong, // the title is too long for a file name
        UnusableTitle, // the title cannot name a file for another reason
        NoAuthor, // the author is missing
        FileNotRegular, // the work's file is a symbolic link or not a regular file: never written through
        ReplacesAnotherWorksFile, // another row has the title: its file would be replaced
        Ready,
    };
    AdditionCheck checkAddition(const CatalogueEntry &boxes) const;

    struct AdditionResult {
        enum class Outcome {
            Added, // file written, row stored, browse mode again
            Refused, // the boxes do not pass checkAddition(): nothing written
            FileNotWritten, // the old file, if any, is as it was; no row written
            RowRefused, // no row written; a file the addition created is removed again (a
                        // read-only catalogue: no file is written at all)
        };
        Outcome outcome;
        QString path; // the work's file, when the title names one
        std::optional<TextFileError> fileError; // why the file was not written, in Bulgarian
    };
    // Writes the text as the work's rich-text file (replacing a file of that name at once), then
    // stores the boxes into the current row, still in add mode, so that a refused row leaves no
    // new file behind (the store's lastError() says why it refused). Call it only after the user
    // accepted a replaced file.
    AdditionResult confirmAddition(const CatalogueEntry &boxes, QStringView text);

    // The title of the work a delete would remove: the current row's, never a box's. Nothing in
    // add mode or on a row without a title.
    std::optional<QString> workToDelete() const;
    // Another row than the current one has this title: the two share one file.
    bool anotherRowHasTitle(const QString &title) const;

    struct DeletionResult {
        enum class Outcome {
            Deleted, // the row, and its file when it was the last row naming it
            NothingToDelete, // workToDelete() names nothing: nothing written
            RowRefused, // the catalogue refused the change: the row and its file are kept
            FileNotRemoved, // the row is gone but its file stays
        };
        Outcome outcome;
        QString title;
        std::optional<QString> filePath; // the file that went (or should have gone) with the row
        QString reason; // why the catalogue or the system refused, in Bulgarian
    };
    // Removes the current row first, in its own write, so that a catalogue that refuses leaves the
    // work and its file whole; then the work's file, unless another row has the same title or the
    // title names no safe file. A work's file that is a symbolic link is removed as a link: what it
    // points to is never touched. The store's cursor is left where its Delete() puts it.
    DeletionResult deleteCurrentWork();

private:
    bool storeInCurrentRow(const CatalogueEntry &boxes);

    CatalogueStore &m_store;
    QString m_programFolder;
    Mode m_mode = Mode::Browse;
};
