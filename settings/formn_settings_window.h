#pragma once

#include "app/form_window.h"

#include <QPixmap>

class ReaderCalls;
class PictureBox;
class QComboBox;
class QLabel;

// The settings window: the typeface, the type size and the page colour of the reader, applied
// at once. A typeface or size change makes the reader lay the text out again from its first
// page; a colour change repaints the two pages and keeps the reader where it is.
// It stores nothing: the reader holds what was chosen. The standard colour and font
// choosers come from the platform.
class FormN final : public FormWindow {
    Q_OBJECT
public:
    explicit FormN(QWidget *parent = nullptr);

    void Form_Load() override; // Fills the lists and shows the reader's current type in the boxes.

    void Combo1_Click(int index); // A typeface picked from the list.
    void Combo2_Click(int index); // A size picked from the list.
    void Picture2_Click(); // Choose the page colour.
    void Picture3_Click(); // Choose typeface and size in the font chooser.

    bool reloadRequested() const override;
    void clearReloadMark() override;

    QComboBox *Combo1; // Typeface: the list, or a face chosen in the font chooser.
    QLabel *Label4; // Its caption is the reload mark, "Nov" while a reload waits for the reader.
    QComboBox *Combo2; // Size in whole points.
    PictureBox *Picture2; // Opens the colour chooser.
    PictureBox *Picture3; // Opens the font chooser.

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
