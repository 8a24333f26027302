/*
 * Ties the foot switch's hidden window to the widget that owns it, and offers a one-shot test of
 * the device that leaves nothing open.
 */
#include "CJoyButtons.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "CJoyWnd.h"

CJoyButtons::CJoyButtons(QWidget* window, int command1, int command2, int command3, int command4,
                         const QString& devicePath) {
    if (!window) {
        return;
    }
    m_pWnd = new CJoyWnd(window, devicePath);
    m_pWnd->SetTarget(window, command1, command2, command3, command4);
}

CJoyButtons::~CJoyButtons() {
    // The window is also a child of the widget given, which may have deleted it already; the
    // pointer is then null and this does nothing.
    delete m_pWnd.data();
}

int CJoyButtons::ErrorForErrno(int error) {
    switch (error) {
        case EACCES:
        case EPERM:
            return kBadDevice;
        case ENOTTY:
        case ENOTDIR:
            return kNoDriver;
        case EINVAL:
            return kInvalidParameter;
        default:
            // A missing device node (ENOENT) ends here too, so it counts as unplugged, 167.
            return kUnplugged;
    }
}

int CJoyButtons::ProbeJoystick(const QString& devicePath) {
    const int fd = ::open(devicePath.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return ErrorForErrno(errno);
    }
    ::close(fd);
    return 0;
}
