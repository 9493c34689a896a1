#include "reader/book_layout.h"

#include "assets/picture_sizes.h"

#include <QtGlobal>
#include <cmath>

namespace {

constexpr int Margin = 400; // around the book, and from each page to the spine
constexpr int Gap = 2 * Margin; // between the pages
constexpr int NumberDrop = 120; // page-number buttons below the pages

// The working view's top is never set by the layout; it stands level with the pages, off screen.
constexpr int WorkingViewTop = Margin;

constexpr TwipSize PageNumberButton { 615, 255 };

constexpr TwipSize GLPicture = toTwips(assets::ReaderTopLeftBarSize);
constexpr TwipSize GDPicture = toTwips(assets::ReaderTopRightBarSize);
constexpr TwipSize DDPicture = toTwips(assets::ReaderBottomRightBarSize);
constexpr TwipSize GSPicture = toTwips(assets::ReaderSpineSize);
constexpr TwipSize DSPicture = toTwips(assets::ReaderSpineFootSize);
constexpr TwipSize PravaPicture = toTwips(assets::ReaderTopBarSegmentSize);
constexpr TwipSize RoundButtonPicture = toTwips(assets::ReaderWideButtonSize); // B1 to B4
constexpr TwipSize SmallButtonPicture = toTwips(assets::ReaderSmallButtonSize); // B7, B6
// These two are boxes of fixed size, larger than their pictures.
constexpr TwipSize DLBox { 14415, 470 };
constexpr TwipSize SideBarBox { 470, 16050 }; // L and D

// The window's positions are single-precision reals, and a real stored as a whole twip is rounded
// to the nearest whole number, a tie to the even neighbour (as the FPU's default mode rounds).
// Written out here so that no floating-point mode set elsewhere can change a layout. Only halving
// an odd page width ever yields a tie.
int wholeTwips(float value)
{
    const float below = std::floor(value);
    const float fraction = value - below;
    if (fraction < 0.5f)
        return static_cast<int>(below);
    if (fraction > 0.5f)
        return static_cast<int>(below) + 1;
    const int even = static_cast<int>(below);
    return even % 2 == 0 ? even : even + 1;
}

// A sum of positions, added as reals from left to right, then stored as whole twips.
template <typename... Terms> int sum(Terms... terms) { return wholeTwips((... + static_cast<float>(terms))); }

TwipRect at(int left, int top, TwipSize size) { return { left, top, size.width, size.height }; }

TwipSize supportedScreen(TwipSize screen)
{
    using namespace bookLayout;
    return { qBound(SmallestScreen.width, screen.width, LargestScreenSide),
        qBound(SmallestScreen.height, screen.height, LargestScreenSide) };
}

// What the window places while it loads.
void layOutPages(BookLayout &book, TwipSize screen)
{
    book.window = { 0, 0, screen.width, screen.height };

    const int pageHeight = sum(book.window.height, -Gap);
    // Integer arithmetic: the width (already whole twips) halved with the remainder dropped, so an
    // odd screen width gives the page width of the even one a twip narrower.
    const int pageWidth = book.window.width / 2 - Gap;

    book.R1 = { 0, WorkingViewTop, pageWidth, pageHeight };
    book.l2 = { Margin, Margin, pageWidth, pageHeight };
    book.l1 = { sum(book.l2.width, book.l2.left, Gap), Margin, pageWidth, pageHeight };
    // Ends exactly at the screen's left edge: never seen, but laid out like a page.
    book.R1.left = -book.R1.width;

    const int sw = book.window.width;
    const int sh = book.window.height;
    const int xr2 = sum(book.l2.left, book.l2.width);
    const int xs = sum(xr2, Margin); // the spine
    const int xl1 = book.l1.left;
    const int xr1 = sum(book.l1.left, book.l1.width);
    const int yt = Margin;
    const int yb = sum(book.l2.top, book.l2.height);
    book.lines = { {
        { { 0, 0 }, { Margin, yt } },
        { { xr2, yt }, { xs, 0 } },
        { { xs, 0 }, { xs, sh } },
        { { xs, 0 }, { xl1, yt } },
        { { xr1, yt }, { sw, 0 } },
        { { 0, sh }, { Margin, yb } },
        { { xr2, yb }, { xs, sh } },
        { { xs, sh }, { xl1, yb } },
        { { xr1, yb }, { sw, sh } },
    } };

    // The halving is real: an odd page width puts the button's left edge on a half twip.
    const auto numberButton = [](const TwipRect &page) {
        return at(wholeTwips(static_cast<float>(page.left) + static_cast<float>(page.width) / 2.0f),
            sum(page.top, page.height, NumberDrop), PageNumberButton);
    };
    book.S1 = numberButton(book.l2);
    book.S2 = numberButton(book.l1);
}

// What the window places on its first timer tick, from the pages already laid out.
void layOutFrame(BookLayout &book)
{
    BookFrame &f = book.frame;
    const int pagesBottom = sum(book.l2.top, book.l2.height);

    f.GL = at(0, 0, GLPicture);
    f.DL = at(0, pagesBottom, DLBox);
    f.L = at(0, 0, SideBarBox);
    f.D = at(sum(book.l1.left, book.l1.width), 0, SideBarBox);
    // Pushed 35 twips past the screen's right edge, so that its bevel meets the corner.
    f.GD = at(sum(book.window.width, -GDPicture.width, 35), 0, GDPicture);
    f.DD = at(sum(f.GD.left, 100), f.DL.top, DDPicture);
    // Spans the gap and reaches 30 twips into the right page.
    f.GS = at(sum(book.l1.left, -GSPicture.width, 30), 0, GSPicture);
    f.DS = at(f.GS.left, f.DD.top, DSPicture);
    f.Prava = at(f.L.width, 0, PravaPicture);

    f.B1 = at(0, 0, RoundButtonPicture);
    f.B2 = at(960, 0, RoundButtonPicture);
    f.B3 = at(1920, 0, RoundButtonPicture);
    f.B4 = at(2880, 0, RoundButtonPicture);
    f.B7 = at(9600, 0, SmallButtonPicture);
    f.B6 = at(10080, 0, SmallButtonPicture);

    const int width = book.window.width;
    const int height = book.window.height;
    // Each run is as thick as the box of the piece whose picture it repeats.
    f.topRun = { 0, 0, width, f.GL.height };
    f.bottomRun = { 0, f.DL.top, width, f.DL.height };
    f.leftRun = { f.L.left, 0, f.L.width, height };
    f.rightRun = { f.D.left, 0, f.D.width, height };
    f.spineRun = { f.GS.left, 0, f.GS.width, height };
}

} // namespace

BookLayout layoutBook(TwipSize screen)
{
    BookLayout book;
    layOutPages(book, supportedScreen(screen));
    layOutFrame(book);
    return book;
}
