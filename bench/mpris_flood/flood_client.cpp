// Sends N transport calls that ask for no reply to the player on the session
// bus as fast as the bus takes them, then one call that does: the time from
// the last sent to that answer is how long the player's loop was held.
// usage: mpris_flood_client [N] [Method]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::atoi(argv[1]) : 10000;
    const QString method = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QStringLiteral("PlayPause");
    const QString service = QStringLiteral("org.mpris.MediaPlayer2.zelkmusic");
    const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
    const QString player = QStringLiteral("org.mpris.MediaPlayer2.Player");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "no session bus\n");
        return 1;
    }
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < count; ++i) {
        // send() marks a method call as wanting no reply.
        bus.send(QDBusMessage::createMethodCall(service, path, player, method));
    }
    const qint64 sent = clock.elapsed();
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << player << QStringLiteral("PlaybackStatus");
    const QDBusMessage answer = bus.call(get, QDBus::Block, 60000);
    const qint64 answered = clock.elapsed();
    if (answer.type() != QDBusMessage::ReplyMessage) {
        std::fprintf(stderr, "no answer: %s\n", qPrintable(answer.errorMessage()));
        return 1;
    }
    std::printf("%d %s calls sent in %lld ms; the next call answered %lld ms after the last\n",
                count, qPrintable(method), static_cast<long long>(sent),
                static_cast<long long>(answered - sent));
    return 0;
}
