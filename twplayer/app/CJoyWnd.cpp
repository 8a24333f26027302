/*
 * Keeps a joystick device open while it is there and turns its button records into commands.
 * TryOpen runs at construction, on changes in the folder and on timer ticks until an open
 * succeeds; the notifier then calls OnReadable, which drains the device through the reader. When
 * the device ends or fails, CloseDevice and the timer lead back to waiting.
 */
#include "CJoyWnd.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>

Q_LOGGING_CATEGORY(lcFootSwitch, "twplayer.footswitch", QtWarningMsg)

CJoyWnd::CJoyWnd(QWidget* parent, const QString& devicePath)
    : QWidget(parent),
      m_devicePath(devicePath),
      m_watcher(new QFileSystemWatcher(this)),
      m_reprobe(new QTimer(this)) {
    setObjectName(QStringLiteral("CJoyWnd"));
    setGeometry(0, 0, 0, 0);
    hide();
    const QString folder = QFileInfo(devicePath).absolutePath();
    if (QFileInfo(folder).isDir()) {
        m_watcher->addPath(folder);
    }
    connect(m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { TryOpen(); });
    m_reprobe->setInterval(kReprobeMs);
    connect(m_reprobe, &QTimer::timeout, this, [this] { TryOpen(); });
    TryOpen();
}

CJoyWnd::~CJoyWnd() {
    CloseDevice();
}

void CJoyWnd::SetTarget(QWidget* target, int command1, int command2, int command3, int command4) {
    m_target = target;
    m_commands = {command1, command2, command3, command4};
}

int CJoyWnd::CommandForButton(int button) const {
    // Button 1 gives m_commands[0] and button 4 gives m_commands[3]; a number outside 1 to 4 gives
    // 0, which OnReadable takes as nothing to send.
    return button >= 1 && button <= 4 ? m_commands[button - 1] : 0;
}

void CJoyWnd::TryOpen() {
    // The folder watch and the timer both call this, so a device already open is left as it is.
    if (m_fd >= 0) {
        return;
    }
    m_fd = ::open(m_devicePath.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        if (!m_reprobe->isActive()) {
            m_reprobe->start();
        }
        return;
    }
    m_reprobe->stop();
    m_reader.Reset();
    m_notifier = new QSocketNotifier(m_fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { OnReadable(); });
    qCDebug(lcFootSwitch) << "foot switch on" << m_devicePath;
}

void CJoyWnd::CloseDevice() {
    if (m_fd < 0) {
        return;
    }
    // The notifier goes before the descriptor is closed, so that it does not watch a number that
    // is closed or already used for something else.
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_fd);
    m_fd = -1;
    m_reader.Reset();
}

void CJoyWnd::OnReadable() {
    uint8_t buffer[64 * JoyButtonReader::kRecordSize];
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            const int command = CommandForButton(m_reader.Feed(buffer, static_cast<size_t>(n)));
            if (command != 0) {
                emit CommandIssued(command);
                // The slots run inside the emit. If one of them runs an event loop, a nested
                // OnReadable may close the device, and reading on would then use descriptor -1.
                if (m_fd < 0) {
                    return;
                }
            }
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;
        }
        // End of file or an error such as ENODEV: the device is gone; wait for it to come back.
        qCDebug(lcFootSwitch) << "foot switch gone from" << m_devicePath;
        CloseDevice();
        m_reprobe->start();
        return;
    }
}
