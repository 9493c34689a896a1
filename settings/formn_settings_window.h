#pragma once

#include "app/form_window.h"

#include <QPixmap>

class ReaderCalls;
class PictureBox;
class QCheckBox;
class QComboBox;
class QLabel;

// The settings window: the typeface, the type size, the page colour and book typography of the
// reader, applied at once. A typeface, size or typography change makes the reader lay the text out
// again from its first page; a colour change repaints the two pages and keeps the reader where it is.
// The reader holds what was chosen; only the typography is also kept for the user's next start,
// through the platform, and the user is told when it cannot be. The standard colour and font
// choosers come from the platform.
class FormN final : public FormWindow {
    Q_OBJECT
public:
    explicit FormN(QWidget *parent = nullptr);

    // Fills the lists and shows the reader's current type and typography in the boxes.
    void Form_Load() override;

    void Combo1_Click(int index); // A typeface picked from the list.
    void Combo2_Click(int index); // A size picked from the list.
    void Picture2_Click(); // Choose the page colour.
    void Picture3_Click(); // Choose typeface and size in the font chooser.
    void BookTypography_Click(); // Book typography turned on or off (mouse or Space).

    bool reloadRequested() const override;
    void clearReloadMark() override;

    QComboBox *Combo1; // Typeface: the list, or a face chosen in the font chooser.
    QLabel *Label4; // Its caption is the reload mark, "Nov" while a reload waits for the reader.
    QComboBox *Combo2; // Size in whole points.
    PictureBox *Picture2; // Opens the colour chooser.
    PictureBox *Picture3; // Opens the font chooser.
    QCheckBox *BookTypography; // Justified, hyphenated pages; below the other controls.

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void createControls();
    void placeControls();
    void connectHandlers();

    static ReaderCalls *reader();
    void requestReload(ReaderCalls &reader);

    QPixmap m_panel;
};
