#include "settings/style_names.h"

#include <QCoreApplication>
#include <QStringList>
#include <optional>

namespace stylenames {

namespace {

    // Qt's word for a style word, or nothing where its translations have none. The regular face
    // goes by many names, and Qt calls it "Normal".
    std::optional<QString> qtWord(const QString &word)
    {
        static const QStringList regular
            = { QStringLiteral("Regular"), QStringLiteral("Book"), QStringLiteral("Roman") };
        const QString source = regular.contains(word, Qt::CaseInsensitive) ? QStringLiteral("Normal") : word;
        const QString translated = QCoreApplication::translate("QFontDatabase", source.toUtf8().constData());
        if (translated == source)
            return std::nullopt;
        return translated;
    }

} // namespace

QString shown(const QString &faceStyle)
{
    if (const auto whole = qtWord(faceStyle))
        return *whole;
    // Two-word names such as "Demi Bold" are translated whole before their words are.
    const QStringList words = faceStyle.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList result;
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (i + 1 < words.size()) {
            if (const auto pair = qtWord(words[i] + QLatin1Char(' ') + words[i + 1])) {
                result << *pair;
                ++i;
                continue;
            }
        }
        result << qtWord(words[i]).value_or(words[i]);
    }
    return result.join(QLatin1Char(' '));
}

} // namespace stylenames
