#pragma once

// Hands a mailto: URL to the desktop's mail program through xdg-email, started without a shell with the
// URL as its only argument. The mail is handed over when xdg-email ends with 0, or is still running when
// the wait bound passes (a mail program it started in the foreground); it is not when xdg-email ends with
// another code, for example 3 when no mail program is set up. A running xdg-email is not killed when the
// hand-off is aborted or its owner goes: it is left to end by itself while Ladlewise runs.

#include <QObject>
#include <QString>
#include <QTimer>

class QProcess;

class DesktopMailHandOff : public QObject {
    Q_OBJECT

public:
    explicit DesktopMailHandOff(QObject* parent = nullptr);
    ~DesktopMailHandOff() override;

    // Starts xdg-email; false, with nothing started, when it is not installed.
    bool start(const QString& mailtoUrl, int waitMilliseconds);
    // Stops waiting without finished(); xdg-email goes on by itself.
    void abort();
    bool running() const { return process_ != nullptr; }

    // The text for an exit code of xdg-email other than 0.
    static QString failureText(int exitCode);

signals:
    // handedOver: the mail program has the mail; otherwise text says why it has not.
    void finished(bool handedOver, const QString& text);

private:
    void settle(bool handedOver, const QString& text);
    void release();

    QProcess* process_ = nullptr;
    QTimer timer_;
};
