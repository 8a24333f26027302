#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "JoyButtonReader.h"

class QFileSystemWatcher;
class QSocketNotifier;
class QTimer;

// The foot switch's hidden window: reads the joystick device on the user-interface thread and sends the
// command of the button pressed to its target. Without the device it waits quietly and takes the device as
// soon as it appears (a watch on its folder, and a look each second); a device that goes away is waited for
// again.
class CJoyWnd : public QWidget {
    Q_OBJECT
public:
    static constexpr int kReprobeMs = 1000;

    CJoyWnd(QWidget* parent, const QString& devicePath);
    ~CJoyWnd() override;

    void SetTarget(QWidget* target, int command1, int command2, int command3, int command4);

    bool IsDeviceOpen() const { return m_fd >= 0; }

    // The command of the button chosen for the held buttons (see JoyButtonReader), or 0.
    int CommandForButton(int button) const;

signals:
    // A foot-switch press: the command to carry out, sent at once to whoever connected.
    void CommandIssued(int command);

private:
    void TryOpen();
    void CloseDevice();
    void OnReadable();

    std::array<int, 4> m_commands{};
    QPointer<QWidget> m_target;
    QString m_devicePath;
    int m_fd = -1;
    JoyButtonReader m_reader;
    QSocketNotifier* m_notifier = nullptr;
    QFileSystemWatcher* m_watcher;
    QTimer* m_reprobe;
};
