#pragma once

#include "assets/picture_sizes.h"

#include <QLatin1String>
#include <QPoint>
#include <QString>

// Where each picture, icon and mouse cursor of the two programs lives among the Qt resources and,
// for a cursor, its hotspot; their sizes are in picture_sizes.h.
// It does not load anything: windows pass the paths to QPixmap, QIcon or QCursor. The committed
// PNG files in assets/ are compiled in by assets/CMakeLists.txt: VELARION gets them by linking
// velarion_windows, REVO by linking revo_assets (only the last group below).
namespace assets {

// The splash window frmSplash: three raised words on a grey bevelled frame. Its last two rows fall
// below the window.
constexpr QLatin1String Splash { ":/assets/splash.png" };

// The program's icon, used by the reader Form1 and by the taskbar window Form2 (24-bit, opaque).
constexpr QLatin1String ProgramIcon { ":/assets/program_icon.png" };
constexpr QLatin1String TaskbarIcon = ProgramIcon;

// The reader's frame pieces: grey metal bars, mitred where two bars meet.
constexpr QLatin1String ReaderTopBarSegment { ":/assets/reader_top_bar_segment.png" }; // Prava
constexpr QLatin1String ReaderTopLeftBar { ":/assets/reader_top_left_bar.png" }; // GL
constexpr QLatin1String ReaderTopRightBar { ":/assets/reader_top_right_bar.png" }; // GD
constexpr QLatin1String ReaderBottomLeftBar { ":/assets/reader_bottom_left_bar.png" }; // DL
constexpr QLatin1String ReaderBottomRightBar { ":/assets/reader_bottom_right_bar.png" }; // DD
constexpr QLatin1String ReaderLeftBar { ":/assets/reader_left_bar.png" }; // L
constexpr QLatin1String ReaderRightBar { ":/assets/reader_right_bar.png" }; // D
// The spine GS and its foot DS, mitred into the top and bottom bars.
constexpr QLatin1String ReaderSpine { ":/assets/reader_spine.png" }; // GS
constexpr QLatin1String ReaderSpineFoot { ":/assets/reader_spine_foot.png" }; // DS

// The reader's round glass buttons. The wide ones sit on Prava, the small ones on GD; each is drawn
// over the bar it sits on, so it needs no transparency. B1 shows a blue triangle, B2 a blue eject
// mark, B3 a red one, B4 a red square, B7 a red bar and B6 a red cross.
constexpr QLatin1String ReaderCatalogueButton { ":/assets/reader_catalogue_button.png" }; // B1
constexpr QLatin1String ReaderOpenTextButton { ":/assets/reader_open_text_button.png" }; // B2
constexpr QLatin1String ReaderOpenDocumentButton { ":/assets/reader_open_document_button.png" }; // B3
constexpr QLatin1String ReaderSettingsButton { ":/assets/reader_settings_button.png" }; // B4
constexpr QLatin1String ReaderMinimiseButton { ":/assets/reader_minimise_button.png" }; // B7
constexpr QLatin1String ReaderCloseButton { ":/assets/reader_close_button.png" }; // B6

// The display panes' mouse cursors: a grey arrow that shows which way a click turns the page.
constexpr QLatin1String ForwardCursor { ":/assets/cursor_forward.png" }; // l1, points right
constexpr QPoint ForwardCursorHotspot { 28, 15 };
constexpr QLatin1String BackCursor { ":/assets/cursor_back.png" }; // l2, points left
constexpr QPoint BackCursorHotspot { 3, 15 };

// The catalogue window FormB: the frame drawn over its whole surface, its icon and its buttons' icons.
constexpr QLatin1String CatalogueFrame { ":/assets/catalogue_frame.png" };
// The page of the frame has a ruled border, two lines whose inner one is column 65; text on the
// page starts right of this column.
constexpr int CatalogueFrameInnerLeft = 66;
constexpr QLatin1String CatalogueIcon { ":/assets/catalogue_icon.png" };
constexpr QLatin1String CatalogueAddIcon { ":/assets/catalogue_add.png" }; // Command3, above "Добавяне"
constexpr QLatin1String CatalogueConfirmIcon { ":/assets/catalogue_confirm.png" }; // Dobavi, above "Потвърди"
constexpr QLatin1String CatalogueDeleteIcon { ":/assets/catalogue_delete.png" }; // Iztrii, above "Изтриване"
// Nazad and B_Napred are 41 x 33 pixel buttons with no caption, so their icons are smaller.
constexpr QLatin1String CatalogueBackIcon { ":/assets/catalogue_back.png" }; // Nazad
constexpr QLatin1String CatalogueLastIcon { ":/assets/catalogue_last.png" }; // B_Napred
// Command2 is a 25 x 41 pixel button; its icon fills it inside a 3-pixel edge.
constexpr QLatin1String CatalogueHideIcon { ":/assets/catalogue_hide.png" };

// The author portraits P0 to P23 (row k of the author table shows portrait k). A k outside that
// range gives an empty path, which loads as a null picture.
inline QString portrait(int k)
{
    if (k < 0 || k >= PortraitCount)
        return {};
    return QStringLiteral(":/assets/portrait_%1.png").arg(k, 2, 10, QLatin1Char('0'));
}

// The settings window FormN: its panel picture (only the top-left 242 x 197 pixels show), the
// colour and font picture buttons Picture2 and Picture3, and its 16-colour icon in two sizes.
constexpr QLatin1String SettingsPanel { ":/assets/settings_panel.png" };
constexpr QLatin1String SettingsColourButton { ":/assets/settings_colour_button.png" }; // Picture2
constexpr QLatin1String SettingsFontButton { ":/assets/settings_font_button.png" }; // Picture3
constexpr QLatin1String SettingsIcon32 { ":/assets/settings_icon_32.png" };
constexpr QLatin1String SettingsIcon16 { ":/assets/settings_icon_16.png" };

// REVO's notice (its last five columns and rows fall outside the window) and 16-colour icon.
// Only these are in revo_assets, the resource library that REVO links.
constexpr QLatin1String RevoNotice { ":/assets/revo_notice.png" };
constexpr QLatin1String RevoIcon32 { ":/assets/revo_icon_32.png" };
constexpr QLatin1String RevoIcon16 { ":/assets/revo_icon_16.png" };

} // namespace assets
