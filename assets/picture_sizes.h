#pragma once

#include <QSize>

#include <array>

// The size in pixels of every picture, icon and mouse cursor of the two programs, and how many
// author portraits there are. This is the one place for these facts: the reader's layout, the
// windows, the drawing tool (tools/draw_assets) and the tests all read them here, and tst_assets
// checks that each committed picture has its size.
// It needs nothing but QtCore, so the pure layout code can use it; the resource paths are in
// asset_paths.h.
namespace assets {

constexpr QSize SplashSize { 629, 401 };
constexpr QSize ProgramIconSize { 64, 64 };

// The reader's frame: grey metal bars 30 pixels thick.
constexpr int ReaderBarThickness = 30;
constexpr QSize ReaderTopBarSegmentSize { 313, ReaderBarThickness }; // Prava
constexpr QSize ReaderTopLeftBarSize { 962, ReaderBarThickness }; // GL
constexpr QSize ReaderTopRightBarSize { 736, ReaderBarThickness }; // GD
constexpr QSize ReaderBottomLeftBarSize { 962, ReaderBarThickness }; // DL
constexpr QSize ReaderBottomRightBarSize { 729, ReaderBarThickness }; // DD
constexpr QSize ReaderSideBarSize { ReaderBarThickness, 1024 }; // L and D
constexpr QSize ReaderSpineSize { 59, 1024 }; // GS
constexpr QSize ReaderSpineFootSize { 59, 27 }; // DS
constexpr QSize ReaderWideButtonSize { 56, 29 }; // B1 to B4
constexpr QSize ReaderSmallButtonSize { 29, 29 }; // B7 and B6
constexpr QSize CursorSize { 32, 32 }; // l1 and l2

constexpr QSize CatalogueFrameSize { 629, 401 };
constexpr QSize CatalogueIconSize { 32, 32 }; // the window's icon and those of Command3, Dobavi, Iztrii
constexpr QSize CatalogueStepIconSize { 24, 24 }; // Nazad and B_Napred
constexpr QSize CatalogueHideIconSize { 19, 35 }; // Command2

constexpr QSize SettingsPanelSize { 472, 375 };
constexpr QSize SettingsButtonSize { 67, 26 }; // Picture2 and Picture3

constexpr QSize RevoNoticeSize { 358, 160 };

// The 16-colour icons of the settings window and of REVO come in these two sizes.
constexpr QSize LargeIconSize { 32, 32 };
constexpr QSize SmallIconSize { 16, 16 };

// The author portraits P0 to P23, one for each row of the catalogue's author table.
constexpr int PortraitCount = 24;
constexpr std::array<QSize, PortraitCount> PortraitSizes { {
    { 150, 229 },
    { 151, 198 },
    { 150, 229 },
    { 150, 215 },
    { 150, 229 },
    { 150, 224 },
    { 152, 198 },
    { 150, 227 },
    { 150, 227 },
    { 142, 198 },
    { 142, 219 },
    { 113, 126 },
    { 150, 220 },
    { 135, 198 },
    { 150, 229 },
    { 150, 215 },
    { 206, 259 },
    { 161, 198 },
    { 150, 214 },
    { 150, 220 },
    { 145, 198 },
    { 141, 198 },
    { 146, 203 },
    { 124, 129 },
} };

} // namespace assets
