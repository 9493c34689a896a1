/*
 * Registers family substitutions for the whole process. Qt turns to them when the requested family
 * is not installed, so a real Courier New still wins.
 */
#include "app/font_substitutes.h"

#include <QFont>

void installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Courier"), QStringLiteral("Liberation Mono"));
    QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
}
