#pragma once

#include <QPointer>
#include <QString>

class CJoyWnd;
class QWidget;

// The joystick foot switch of the main frame. The frame connects `CJoyWnd::CommandIssued` of `Wnd()` to
// its command handling; the four buttons send the four commands given here.
class CJoyButtons {
public:
    static constexpr const char* kDefaultDevice = "/dev/input/js0";

    // Errors of ProbeJoystick.
    static constexpr int kBadDevice = 2;
    static constexpr int kNoDriver = 6;
    static constexpr int kInvalidParameter = 11;
    static constexpr int kUnplugged = 167;

    // Without a window nothing is made. Otherwise the hidden window is made whether the device is there or
    // not: it takes the device whenever it appears.
    CJoyButtons(QWidget* window, int command1, int command2, int command3, int command4,
                const QString& devicePath = QString::fromLatin1(kDefaultDevice));
    virtual ~CJoyButtons();
    CJoyButtons(const CJoyButtons&) = delete;
    CJoyButtons& operator=(const CJoyButtons&) = delete;

    // 0 when the device can be read, else kBadDevice, kNoDriver, kInvalidParameter or kUnplugged.
    static int ProbeJoystick(const QString& devicePath);
    // The error of ProbeJoystick for an errno of opening the device.
    static int ErrorForErrno(int error);

    CJoyWnd* Wnd() const { return m_pWnd; }

private:
    QPointer<CJoyWnd> m_pWnd;
};
