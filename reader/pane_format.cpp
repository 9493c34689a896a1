#include "reader/pane_format.h"

#include <QTextDocument>

QFont PaneFormat::font() const
{
    QFont font(fontFamily);
    font.setPointSizeF(fontPointSize);
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    font.setUnderline(false);
    font.setOverline(false);
    font.setStrikeOut(false);
    font.setStretch(QFont::Unstretched);
    font.setLetterSpacing(QFont::PercentageSpacing, 100);
    font.setWordSpacing(0);
    font.setCapitalization(QFont::MixedCase);
    font.setKerning(true);
    font.setFixedPitch(false);
    font.setHintingPreference(QFont::PreferDefaultHinting);
    font.setStyleStrategy(QFont::PreferDefault);
    return font;
}

QTextOption PaneFormat::textOption() const
{
    QTextOption option;
    option.setWrapMode(wrapMode);
    option.setTabStopDistance(tabStopDistance);
    return option;
}

void PaneFormat::applyTo(QTextDocument &document) const
{
    document.setDefaultFont(font());
    document.setDefaultTextOption(textOption());
    document.setDocumentMargin(documentMargin);
    document.setTextWidth(paneSize.width());
}

bool operator==(const PaneFormat &a, const PaneFormat &b)
{
    return a.fontFamily == b.fontFamily && a.fontPointSize == b.fontPointSize && a.paneSize == b.paneSize
        && a.documentMargin == b.documentMargin && a.wrapMode == b.wrapMode
        && a.tabStopDistance == b.tabStopDistance;
}

QColor paneTextColour(const QColor &paneColour)
{
    // Perceived brightness (ITU-R BT.601 weights) is what decides whether black text reads well.
    const QColor rgb = paneColour.toRgb();
    const int brightness = (299 * rgb.red() + 587 * rgb.green() + 114 * rgb.blue()) / 1000;
    return brightness >= 128 ? QColor(Qt::black) : QColor(0xf0, 0xf0, 0xf0);
}
