/*
 * Runs one xdg-email process at a time and reports its outcome at most once through finished().
 * The end of the process, a failed start and the timer all lead to settle(), which acts only while
 * process_ is set. release() is the one place that lets go of a process and decides who deletes
 * it.
 */
#include "DesktopMailHandOff.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <utility>

DesktopMailHandOff::DesktopMailHandOff(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    // A process that outlasts the wait counts as success, with no text.
    connect(&timer_, &QTimer::timeout, this, [this] { settle(true, QString()); });
}

DesktopMailHandOff::~DesktopMailHandOff() {
    abort();
}

bool DesktopMailHandOff::start(const QString& mailtoUrl, int waitMilliseconds) {
    // An earlier hand-off still being waited for is dropped without a finished() signal.
    abort();
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (program.isEmpty()) {
        return false;
    }
    // Has no parent, so destroying this object does not destroy, and thereby kill, a running
    // process.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({mailtoUrl});
    // Nothing is read from it: a mail program left running must never block on a full pipe.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    connect(process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        if (status == QProcess::CrashExit) {
            settle(false, QStringLiteral("The mail was not handed to a mail program: xdg-email stopped "
                                         "unexpectedly."));
        } else {
            settle(exitCode == 0, exitCode == 0 ? QString() : failureText(exitCode));
        }
    });
    // QProcess sends no finished() after a failed start, so this case is settled here; a crash is
    // left to the handler above.
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            settle(false, QStringLiteral("The mail was not handed to a mail program: xdg-email could not "
                                         "be started."));
        }
    });
    // Set before start(), because a failed start can be signalled from inside that call, and
    // settle() ignores events while process_ is null. finished() can therefore arrive before this
    // method returns true.
    process_ = process;
    timer_.start(waitMilliseconds);
    process->start();
    return true;
}

QString DesktopMailHandOff::failureText(int exitCode) {
    if (exitCode == 3) {
        return QStringLiteral(
            "The mail was not handed to a mail program: this computer has no mail program set up for "
            "writing mail.\n\nSet one up, or send from an account with an SMTP server.");
    }
    return QStringLiteral("The mail was not handed to a mail program: xdg-email ended with code %1.")
        .arg(exitCode);
}

void DesktopMailHandOff::abort() {
    timer_.stop();
    release();
}

void DesktopMailHandOff::settle(bool handedOver, const QString& text) {
    if (!process_) {
        return;
    }
    timer_.stop();
    // Released before the signal, so a slot sees running() as false and may call start() again.
    release();
    emit finished(handedOver, text);
}

void DesktopMailHandOff::release() {
    QProcess* process = std::exchange(process_, nullptr);
    if (!process) {
        return;
    }
    // Cuts the handlers that capture this object, so a process left running cannot call into it
    // later.
    process->disconnect(this);
    if (process->state() == QProcess::NotRunning) {
        // This may run inside one of the process's own signals.
        process->deleteLater();
    } else {
        // Kept by the application until it ends; xdg-email, a wrapper, may end only with the mail program.
        process->setParent(QCoreApplication::instance());
        // The process is its own context here, so the deletion still happens after this object is
        // gone.
        connect(process, &QProcess::finished, process, &QObject::deleteLater);
    }
}
