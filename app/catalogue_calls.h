#pragma once

#include <QString>

// What the reader may ask of the catalogue window, without knowing its widgets.
class CatalogueCalls {
public:
    // The boxes show a record; none when the catalogue file could not be read.
    virtual bool showsRecord() const = 0;
    // Browse mode buttons: delete always, add only when the reader shows a text.
    virtual void showBrowseButtons(bool textToAdd) = 0;
    // The catalogue still has the row with this key.
    virtual bool holdsWork(qint64 rowId) const = 0;
    // Writes a reading state into the row with this key.
    virtual void storeReadingState(qint64 rowId, const QString &record) = 0;
    // Saves the boxes and steps to the next row, as the catalogue's own "Forward" does.
    virtual void Napred() = 0;

protected:
    ~CatalogueCalls() = default;
};
