#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <optional>

// Where a reader stopped in a work and how it looked: the page on the right at closing, the
// font name and size, the pane colour and the window colour. It is kept as one line of text,
// five fields joined by "/", in the work's catalogue row, e.g.
//   24/Times New Roman/14.25/12640511/8438015
// Colours are 0x00BBGGRR numbers. The size is written with the user's decimal mark; on reading
// both "." and "," are taken. A record is read whole or not at all.
// It does not apply anything to windows: the reader does that with what parse gives.
struct ReadingState {
    int page = 2;
    QString fontName;
    double fontSize = 14.25;
    quint32 paneColour = 0;
    quint32 windowColour = 0;

    friend bool operator==(const ReadingState &a, const ReadingState &b)
    {
        return a.page == b.page && a.fontName == b.fontName && a.fontSize == b.fontSize
            && a.paneColour == b.paneColour && a.windowColour == b.windowColour;
    }
};

namespace readingstate {
constexpr double SmallestSize = 1;
constexpr double LargestSize = 500;
constexpr quint32 LargestColour = 0xFFFFFF;
// Longer than any real face's name (Windows keeps one in 32 characters, and fontconfig's longest
// are under a hundred). A longer name is no font: asking for it makes font matching crawl.
constexpr qsizetype LongestFontName = 256;
}

// Nothing when the record is empty or any field cannot be read (a font name longer than
// LongestFontName included).
std::optional<ReadingState> parseReadingState(QStringView record);
QString composeReadingState(const ReadingState &state, const QLocale &locale);

// At most four decimals, no trailing zeros, the locale's decimal mark.
QString formatFontSize(double points, const QLocale &locale);

// A colour as the record holds it (0x00BBGGRR) and back.
quint32 colourToRecord(const QColor &colour);
QColor colourFromRecord(quint32 value);
