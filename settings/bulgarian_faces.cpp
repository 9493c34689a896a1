#include "settings/bulgarian_faces.h"

#include <QFontDatabase>
#include <QRawFont>

namespace bulgarianfaces {

QString alphabet()
{
    const QString capitals = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЬЮЯЍ");
    return capitals + capitals.toLower();
}

QString sample() { return QStringLiteral("Ах, чудна българска земьо, полюшвай цъфтящи жита."); }

bool drawsAlphabet(const QRawFont &face)
{
    if (!face.isValid())
        return false;
    const QString letters = alphabet();
    return std::all_of(
        letters.begin(), letters.end(), [&face](QChar letter) { return face.supportsCharacter(letter); });
}

QStringList families()
{
    QStringList found;
    for (const QString &family : QFontDatabase::families(QFontDatabase::Cyrillic)) {
        // The face Qt would draw Cyrillic in for this family: another family's when this one has
        // none, which does not count.
        const QRawFont face = QRawFont::fromFont(QFont(family), QFontDatabase::Cyrillic);
        if (face.familyName() == family && drawsAlphabet(face))
            found << family;
    }
    return found;
}

} // namespace bulgarianfaces
