#pragma once
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <string>

#include "qt_app_fixture.h"

namespace zelk::test {

// An Xvfb of our own on a free display, ended with the test.
class PrivateXServer {
public:
    PrivateXServer() {
        qtApp();
        const QString xvfb = QStandardPaths::findExecutable("Xvfb");
        if (xvfb.isEmpty()) return;
        installed_ = true;
        // -displayfd 1: the server picks a free number and writes it to stdout.
        // -noreset: a client that connects while the last one leaves would find the server
        // resetting and be refused.
        process_.start(xvfb, {"-displayfd", "1", "-screen", "0", "640x480x24", "-nolisten", "tcp",
                              "-noreset"});
        if (!process_.waitForStarted(5000)) return;
        processEventsUntil([this] { return process_.canReadLine(); }, 10000);
        const QString n = QString::fromUtf8(process_.readLine()).trimmed();
        if (!n.isEmpty()) display_ = ":" + n.toStdString();
    }
    ~PrivateXServer() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool installed() const { return installed_; }
    const std::string& display() const { return display_; }

    // Runs xdotool against this server; true when it succeeded.
    bool xdotool(const QStringList& args) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", QString::fromStdString(display_));
        p.setProcessEnvironment(env);
        p.start("xdotool", args);
        return p.waitForFinished(5000) && p.exitStatus() == QProcess::NormalExit &&
               p.exitCode() == 0;
    }

private:
    QProcess process_;
    std::string display_;
    bool installed_ = false;
};

} // namespace zelk::test
