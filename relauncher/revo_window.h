#pragma once

#include <QPixmap>
#include <QString>
#include <QWidget>

class QTimer;

// REVO's one window: a borderless notice in the middle of the screen that, three seconds after it
// was created, starts VELARION from REVO's own folder without arguments and closes, which ends REVO.
// It does not wait for or look for a VELARION that may still run: the delay is all the hand-over.
// When VELARION is missing or cannot be started, the window shows why in place of the notice and
// closes by itself after a while; nothing is started then and REVO ends with exit code 1.
class REVO final : public QWidget {
    Q_OBJECT
public:
    explicit REVO(QWidget *parent = nullptr);

    // How REVO ends: 0 once VELARION has been started or when the notice is closed before that,
    // 1 when VELARION could not be started.
    enum ExitCode { Started = 0, StartFailed = 1 };

    QTimer *Timer1; // 3000 ms, on at creation: starts VELARION, once.
    void Timer1_Timer(); // Starts VELARION, then closes the window (or says why it could not).

signals:
    void ended(int exitCode); // The window has closed; REVO has nothing more to do.

protected:
    void paintEvent(QPaintEvent *event) override;
    // Keeps the notice out of the taskbar, like the program's other tool windows.
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls();
    void placeWindow();
    void connectHandlers();
    void showStartFailure(const QString &path);
    void centreOnScreen();

    QPixmap m_notice;
    QString m_failureTitle; // Empty while the notice is on show.
    QString m_failureText;
    QTimer *m_failureTimer; // Closes the window once the failure has been on show long enough to read.
    int m_exitCode = Started;
};
